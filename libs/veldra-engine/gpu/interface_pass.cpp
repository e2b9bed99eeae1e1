#include "veldra-engine/gpu/interface_pass.hpp"

#include "veldra-engine/ui/draw_list.hpp"

namespace veldra::gpu {
namespace {

const VertexInput& quad_input() {
    static const VertexInput input = [] {
        VertexInput quads{.bindings = {{0, sizeof(UiQuad), VK_VERTEX_INPUT_RATE_INSTANCE}}};
        for (std::uint32_t location = 0; location < ui_quad_attributes; ++location) {
            quads.attributes.push_back(
                {location, 0, VK_FORMAT_R32G32B32A32_SFLOAT, location * std::uint32_t{sizeof(Vec4)}});
        }
        return quads;
    }();
    return input;
}

/// An interface with parts missing would be worse than a late one, so these pipelines are never left to compile.
VkPipeline pipeline_for(Context& context, UiShading shading, const PassFormat& format) {
    return context.pipelines.require({.vertex_shader = engine_shader("ui.vert"),
                                      .fragment_shader = engine_shader("ui.frag"),
                                      .constants = {std::to_underlying(shading)},
                                      .layout = context.layouts.texture().pipeline,
                                      .input = &quad_input(),
                                      .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP,
                                      .pass = format,
                                      .blending = Blending::Premultiplied});
}

const DescriptorSet& set_of(Context& context, GpuImage& image) {
    if (!image.own_set.handle) {
        image.own_set = context.layouts.texture().set.make_set({{image.binding()}});
        ++context.stats.descriptor_writes;
    }
    ++context.stats.descriptor_binds;
    return image.own_set;
}

} // namespace

void record_interface(Context& context, GpuImages& images, const UiDrawList& list, const Texture& target,
                      const PassFormat& format) {
    if (list.quads.empty()) return;
    const VkCommandBuffer commands = context.commands();
    const VkPipelineLayout layout = context.layouts.texture().pipeline;
    const BufferSlice quads = context.frame->stage(raw_bytes(list.quads));
    vkCmdBindVertexBuffers(commands, 0, 1, &quads.buffer, &quads.offset);
    push_constant(commands, layout, Vec2(target.size()));

    std::array<VkPipeline, ui_shading_count> pipelines{};
    VkPipeline bound_pipeline = VK_NULL_HANDLE;
    const GpuImage* bound_image = nullptr;
    for (const UiBatch& batch : list.batches) {
        GpuImage* image = batch.texture ? images.find(batch.texture.id()) : &images.white();
        // A picture cannot be read while it is being painted.
        if (!image || &image->texture == &target) continue;

        VkPipeline& pipeline = pipelines[std::to_underlying(batch.shading)];
        if (!pipeline) pipeline = pipeline_for(context, batch.shading, format);
        if (std::exchange(bound_pipeline, pipeline) != pipeline) {
            vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
            ++context.stats.pipeline_binds;
        }
        if ((batch.texture || !bound_image) && std::exchange(bound_image, image) != image)
            set_of(context, *image).bind(commands, layout, 0);
        vkCmdDraw(commands, 4, batch.count, 0, batch.first);
        ++context.stats.draw_calls;
    }
}

} // namespace veldra::gpu
