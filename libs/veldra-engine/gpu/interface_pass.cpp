#include "veldra-engine/gpu/interface_pass.hpp"

#include "veldra-engine/ui/draw_list.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace veldra::gpu {
namespace {

/// A quad is two triangles of a list, their corners in the order in which a software device takes them from a strip of
/// four with the first vertex leading, so that it sets up the same triangles. Drawn as instances of one strip, each
/// quad went through the device's vertex stage as a draw of its own: the thousand glyphs and boxes of a racing frame's
/// interface then cost its one setting-up thread about 0.2 ms more.
constexpr std::array<std::uint32_t, 6> quad_corners{0, 1, 2, 1, 3, 2};
constexpr std::uint32_t quad_indices = quad_corners.size();

const VertexInput& quad_input() {
    static const VertexInput input = [] {
        VertexInput quads{.bindings = {{0, sizeof(UiQuad), VK_VERTEX_INPUT_RATE_VERTEX}}};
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
                                      .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST,
                                      .pass = format,
                                      .blending = Blending::Premultiplied});
}

/// Each quad four times, once for each corner, which the vertex stage tells apart by the low bits of its index.
BufferSlice stage_corners(Context& context, std::span<const UiQuad> quads) {
    constexpr std::size_t corners = 4;
    const BufferSlice slice = context.frame->allocate(quads.size() * corners * sizeof(UiQuad));
    std::uint8_t* out = slice.mapped;
    for (const UiQuad& quad : quads) {
        const ByteView bytes = raw_bytes(std::span(&quad, 1));
        // GCC 12's `ranges::copy` would move these one byte at a time.
        for (std::size_t corner = 0; corner < corners; ++corner)
            out = std::copy(bytes.begin(), bytes.end(), out);
    }
    return slice;
}

BufferSlice stage_corner_indices(Context& context, std::uint32_t quads) {
    const BufferSlice slice = context.frame->allocate(std::size_t{quads} * sizeof(quad_corners));
    std::uint8_t* out = slice.mapped;
    for (std::uint32_t quad = 0; quad < quads; ++quad) {
        for (const std::uint32_t corner : quad_corners) {
            const std::uint32_t index = 4 * quad + corner;
            std::memcpy(out, &index, sizeof(index));
            out += sizeof(index);
        }
    }
    return slice;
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

void add_interface_depth(Context& context, PassTargets& targets) {
    targets.depth = &context.scratch.get({.size = targets.color->size(),
                                          .format = interface_format.depth,
                                          .usage = VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT});
    // Nothing reads it, and a software device would clear every pixel of it.
    targets.clears_depth = false;
}

void record_interface(Context& context, GpuImages& images, const UiDrawList& list, const Texture& target,
                      const PassFormat& format) {
    if (list.quads.empty()) return;
    const VkCommandBuffer commands = context.commands();
    const VkPipelineLayout layout = context.layouts.texture().pipeline;
    const BufferSlice quads = stage_corners(context, list.quads);
    const BufferSlice indices = stage_corner_indices(context, count_of(list.quads));
    vkCmdBindVertexBuffers(commands, 0, 1, &quads.buffer, &quads.offset);
    vkCmdBindIndexBuffer(commands, indices.buffer, indices.offset, VK_INDEX_TYPE_UINT32);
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
        vkCmdDrawIndexed(commands, quad_indices * batch.count, 1, quad_indices * batch.first, 0, 0);
        ++context.stats.draw_calls;
    }
}

} // namespace veldra::gpu
