#include "veldra-engine/gpu/scene_painter.hpp"

#include "veldra-engine/gpu/interface_pass.hpp"
#include "veldra-engine/render/auto_exposure.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/gizmos.hpp"

namespace veldra::gpu {
namespace {

/// Entities warmed up in one frame. A terrain chunk takes about 25 microseconds.
constexpr std::size_t warm_up_batch = 48;
/// Once a frame has staged this much, it warms up no more: a building's meshes or a model's large images take about
/// 0.6 ms a mebibyte to stage, and 48 of them held a streaming frame for over 10 ms. The first entity of a frame is
/// warmed up whatever its size, so the list always moves.
constexpr VkDeviceSize warm_up_bytes = 4 << 20;

constexpr std::uint32_t display_features = ToneMapping | Dither;

/// A software device sets up a pass's draws on one thread, and its other threads rasterise them only once they are
/// handed over, else when the pass is done with. Handed over in parts, one part is rasterised while the next is set
/// up, and only the last part's rasterising is left to wait for. Each part costs the rasterising threads a meeting
/// and the setting-up thread the draws' state again.
constexpr std::uint32_t software_parts = 4;
/// Fewer triangles than this in a part set up too quickly to hide much rasterising behind them.
constexpr std::uint64_t part_triangles = 4096;

/// What the readers of an 8-bit picture see of it on a software device: its bytes, undecoded. Such a device filters
/// these much faster than sRGB texels, and the shader decodes what it has filtered (`scene_is_encoded`).
constexpr VkFormat encoded_copy_format = VK_FORMAT_B8G8R8A8_UNORM;

TextureShape shadow_map_shape(std::uint32_t side, std::uint32_t layers) {
    return {.size = UVec2(side),
            .format = depth_format,
            .usage = VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
            .array_layers = layers};
}

const VertexInput& segment_input() {
    static const VertexInput input{{{0, sizeof(Gizmos::Segment), VK_VERTEX_INPUT_RATE_INSTANCE}},
                                   {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
                                    {1, 0, VK_FORMAT_R32G32B32_SFLOAT, sizeof(Vec3)},
                                    {2, 0, VK_FORMAT_R32G32B32A32_SFLOAT, 2 * sizeof(Vec3)}}};
    return input;
}

} // namespace

ScenePainter::ScenePainter(Context& context, GpuImages& images)
    : context_(context),
      images_(images),
      meshes_(context),
      materials_(context, images),
      queue_(context, meshes_, materials_),
      meter_(context),
      shadow_sampler_(context.device, vkCreateSampler, vkDestroySampler,
                      VkSamplerCreateInfo{.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
                                          .magFilter = VK_FILTER_LINEAR,
                                          .minFilter = VK_FILTER_LINEAR,
                                          .addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                          .addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
                                          .compareEnable = VK_TRUE,
                                          .compareOp = VK_COMPARE_OP_GREATER_OR_EQUAL}) {}

void ScenePainter::refresh() {
    meshes_.refresh();
    materials_.refresh();
    if (no_shadows_) return;
    no_shadows_.emplace(context_.device, shadow_map_shape(1, 1));
    {
        const Pass clearing(context_.device, context_.commands(), {.depth = &*no_shadows_, .depth_layer = 0});
    }
    no_shadows_->prepare(context_.commands(), ImageUse::Sampled);
}

std::optional<PassFormat> ScenePainter::paint(Entity camera, Texture& target, std::optional<Vec4> clear_color,
                                              bool leaves_pass_open) {
    const View view = view_of(camera);
    const PassFormat format = pass_format(camera);
    if (format.color == target_format) {
        const bool is_open = paint_meshes(view, format, target, clear_color, leaves_pass_open);
        return is_open ? std::optional(format) : std::nullopt;
    }

    Texture& picture = context_.scratch.get({.size = target.size(), .format = hdr_format, .usage = target_usage});
    if (!clear_color) picture.copy_from(context_.commands(), target);
    paint_meshes(view, format, picture, clear_color, false);

    const float exposure = meter_.expose(camera, picture);
    const Camera& settings = *context_.world.get<Camera>(camera);
    picture.prepare(context_.commands(), ImageUse::Sampled);
    // The interface may follow in this pass.
    const PassFormat shown = interface_format;
    PassTargets targets{.color = &target};
    add_interface_depth(context_, targets);
    pass_.emplace(context_.device, context_.commands(), targets);
    record_transfer(picture, shown,
                    feature_if(settings.tone_mapping, ToneMapping) | feature_if(settings.dithering, Dither), exposure);
    if (!leaves_pass_open) pass_.reset();
    context_.mark_pass("exposure");
    return leaves_pass_open ? std::optional(shown) : std::nullopt;
}

void ScenePainter::warm_up(std::deque<Entity>& entities, std::span<const Entity> cameras) {
    if (entities.empty()) return;
    std::vector<View> views;
    for (const Entity camera : cameras)
        views.push_back(view_of(camera));

    const auto has_room = [&](std::size_t done) {
        return done == 0 || (done < warm_up_batch && context_.frame->staged_bytes() < warm_up_bytes);
    };
    for (std::size_t done = 0; has_room(done) && !entities.empty(); entities.pop_front()) {
        const Drawable* drawable = context_.world.get<Drawable>(entities.front());
        if (!drawable) continue;
        ++done;
        const RenderLayers layers = context_.world.get<InheritedVisibility>(entities.front())->layers;
        const auto view =
            std::ranges::find_if(views, [&](const View& candidate) { return candidate.layers.intersects(layers); });
        if (view == views.end()) {
            queue_.warm_up(*drawable, nullptr, {});
            continue;
        }
        const PassFormat pass = pass_format(cameras[static_cast<std::size_t>(view - views.begin())]);
        if (queue_.warm_up(*drawable, &*view, pass) && context_.device.is_software())
            rehearsals_.push_back({entities.front(), pass});
    }
}

void ScenePainter::rehearse_covered(Entity camera, Texture& target) {
    const View view = view_of(camera);
    const PassFormat format = pass_format(camera);
    const bool rehearses = context_.device.is_software();
    for (const ShadowView& cascade : view.shadow_views) {
        // Asks for the pipelines of all that casts a shadow into it.
        queue_.collect_casters(view, cascade.casters);
        if (!rehearses) continue;
        const Pass pass(context_.device, context_.commands(),
                        {.depth = &context_.scratch.get(shadow_map_shape(shadow_map_side, count_of(view.shadow_views))),
                         .depth_layer = 0});
        bind_view(view.uniforms, *no_shadows_, images_.white().texture);
        queue_.rehearse_queued(false, UVec2(shadow_map_side));
    }
    queue_.collect_visible(view, format);
    if (!rehearses) return;

    // Into the targets that the view's own pass would have, as far as they are its own, which keep their pixels.
    const UVec2 size = target.size();
    const auto attachment = [&](VkFormat texels, VkImageUsageFlags usage) {
        return &context_.scratch.get({.size = size, .format = texels, .usage = usage, .samples = format.samples});
    };
    const bool is_multisampled = format.samples != VK_SAMPLE_COUNT_1_BIT;
    Texture* color = &target;
    if (format.color != target.shape().format || is_multisampled)
        color = attachment(format.color, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
    const PassTargets targets{.color = color,
                              .depth = attachment(depth_format, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT)};
    {
        const Pass pass(context_.device, context_.commands(), targets);
        bind_view(view.uniforms, *no_shadows_, images_.white().texture);
        queue_.rehearse_queued(false, size);
        queue_.rehearse(rehearsals_, view, format, false, size);
    }
    if (view.scene_copies == 0) return;
    // The copy's size counts too, where it is not a power of two.
    const VkFormat copied = copies_bytes(format.color) ? encoded_copy_format : format.color;
    Texture& copy = context_.scratch.get(
        {.size = size, .format = copied, .usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT});
    // Its layout changes by a barrier, which no pass may hold.
    copy.prepare(context_.commands(), ImageUse::Sampled);
    const Pass pass(context_.device, context_.commands(), targets);
    bind_view(view.uniforms, *no_shadows_, copy);
    queue_.rehearse_queued(true, size);
    queue_.rehearse(rehearsals_, view, format, true, size);
}

PassFormat ScenePainter::pass_format(Entity camera) const {
    return {.color = context_.world.has<AutoExposure>(camera) ? hdr_format : target_format,
            .depth = depth_format,
            .samples =
                context_.world.get<Camera>(camera)->multisampling ? VK_SAMPLE_COUNT_4_BIT : VK_SAMPLE_COUNT_1_BIT};
}

View ScenePainter::view_of(Entity camera) const {
    View view(context_.world, camera);
    // In high dynamic range these wait for the exposure pass; otherwise each fragment does them, which saves a pass.
    if (pass_format(camera).color == hdr_format) view.features &= ~display_features;
    view.uniforms.scene_is_encoded = copies_bytes(pass_format(camera).color) ? 1 : 0;
    if (view.uniforms.scene_taps != 0) {
        view.features |= SceneCopied | feature_if(view.uniforms.scene_is_encoded != 0, SceneEncoded);
    }
    return view;
}

Texture& ScenePainter::paint_shadows(const View& view) {
    if (view.shadow_views.empty()) return *no_shadows_;
    Texture& maps = context_.scratch.get(shadow_map_shape(shadow_map_side, count_of(view.shadow_views)));
    ViewUniforms uniforms = view.uniforms;
    for (std::uint32_t layer = 0; const ShadowView& cascade : view.shadow_views) {
        queue_.collect_casters(view, cascade.casters);
        uniforms.clip_from_world = cascade.clip_from_world;
        const Pass pass(context_.device, context_.commands(), {.depth = &maps, .depth_layer = layer++});
        bind_view(uniforms, *no_shadows_, images_.white().texture);
        queue_.record(0, queue_.size());
    }
    maps.prepare(context_.commands(), ImageUse::Sampled);
    context_.mark_pass("shadows");
    return maps;
}

bool ScenePainter::paint_meshes(const View& view, const PassFormat& format, Texture& picture,
                                std::optional<Vec4> clear_color, bool leaves_pass_open) {
    const Texture& shadow_maps = paint_shadows(view);
    queue_.collect_visible(view, format, picture.size());

    const auto attachment = [&](VkFormat texels, VkImageUsageFlags usage) {
        return &context_.scratch.get(
            {.size = picture.size(), .format = texels, .usage = usage, .samples = format.samples});
    };
    const bool is_multisampled = format.samples != VK_SAMPLE_COUNT_1_BIT;
    PassTargets targets{.color =
                            is_multisampled ? attachment(format.color, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT) : &picture,
                        .resolve = is_multisampled ? &picture : nullptr,
                        .depth = attachment(depth_format, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT),
                        .clear_color = clear_color};
    // Samples cannot be copied into, so what earlier cameras left in the picture has to be drawn into them.
    const Texture* backdrop = is_multisampled && !clear_color ? &copy_of(picture) : nullptr;

    const std::vector<std::size_t> copy_points = queue_.scene_copy_points(view.scene_copies);
    std::optional<Pass>& pass = pass_;
    pass.emplace(context_.device, context_.commands(), targets);
    if (backdrop) record_transfer(*backdrop, format, 0, 1);
    bind_view(view.uniforms, shadow_maps, images_.white().texture);
    queue_.rehearse(rehearsals_, view, format, false, picture.size());
    const std::size_t scene_end = copy_points.empty() ? queue_.size() : copy_points.front();
    if (context_.frame->counts_kept()) {
        // Before the transparent draws, which write no depth and would be drawn over.
        const std::size_t opaque_end = queue_.opaque_end();
        queue_.record(0, opaque_end, parts_of(0, opaque_end));
        count_kept_samples();
        queue_.record(opaque_end, scene_end, parts_of(opaque_end, scene_end));
    } else {
        queue_.record(0, scene_end, parts_of(0, scene_end));
    }

    for (std::size_t point = 0; point < copy_points.size(); ++point) {
        pass.reset();
        context_.mark_pass(point == 0 ? "scene" : "readers");
        const Texture& scene_copy = scene_copy_of(picture);
        context_.mark_pass("copy");
        targets.clear_color = std::nullopt;
        targets.clears_depth = false;
        pass.emplace(context_.device, context_.commands(), targets);
        bind_view(view.uniforms, shadow_maps, scene_copy);
        if (point == 0) queue_.rehearse(rehearsals_, view, format, true, picture.size());
        const std::size_t end = point + 1 < copy_points.size() ? copy_points[point + 1] : queue_.size();
        queue_.record(copy_points[point], end, parts_of(copy_points[point], end));
    }
    record_gizmos(view, format);
    const bool stays_open = leaves_pass_open && !is_multisampled;
    if (!stays_open) pass.reset();
    context_.mark_pass(copy_points.empty() ? "scene" : "readers");
    return stays_open;
}

void ScenePainter::count_kept_samples() {
    // Opaque draws pass the depth test on equal: drawn once more over the finished depth, each passes only where the
    // picture shows it, and writes what it wrote there before.
    queue_.record(0, queue_.opaque_end(), 1, true);
}

std::uint32_t ScenePainter::parts_of(std::size_t begin, std::size_t end) const {
    // A graphics processor works through the draws as they arrive: a hand-over would only cost it a timestamp.
    if (!context_.device.is_software()) return 1;
    return static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(queue_.triangles(begin, end) / part_triangles, 1, software_parts));
}

Texture& ScenePainter::copy_of(Texture& picture) {
    Texture& copy = context_.scratch.get({.size = picture.size(),
                                          .format = picture.shape().format,
                                          .usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT});
    copy.copy_from(context_.commands(), picture);
    copy.prepare(context_.commands(), ImageUse::Sampled);
    return copy;
}

bool ScenePainter::copies_bytes(VkFormat picture) const {
    return picture == target_format && context_.device.is_software();
}

Texture& ScenePainter::scene_copy_of(Texture& picture) {
    if (!copies_bytes(picture.shape().format)) return copy_of(picture);
    Texture& copy = context_.scratch.get({.size = picture.size(),
                                          .format = encoded_copy_format,
                                          .usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT});
    copy.copy_bytes_from(context_.commands(), picture);
    copy.prepare(context_.commands(), ImageUse::Sampled);
    return copy;
}

void ScenePainter::bind_view(const ViewUniforms& uniforms, const Texture& shadow_maps, const Texture& scene_copy) {
    const Descriptor descriptors[] = {
        context_.frame->stage(raw_bytes(std::span(&uniforms, 1))), TextureBinding{shadow_maps.view(), shadow_sampler_},
        TextureBinding{scene_copy.view(), images_.sampler({.mip_filter = Filter::Nearest})}};
    ShaderLayouts::Layout& layout = context_.layouts.view();
    layout.set.make_set(descriptors).bind(context_.commands(), layout.pipeline, 0);
    ++context_.stats.descriptor_writes;
    ++context_.stats.descriptor_binds;
}

void ScenePainter::record_gizmos(const View& view, const PassFormat& format) {
    const auto segments = context_.world.resource<Gizmos>().segments();
    if (segments.empty() || !view.layers.intersects(RenderLayers{})) return;
    const VkPipeline pipeline = context_.pipelines.require({.vertex_shader = engine_shader("line.vert"),
                                                            .fragment_shader = engine_shader("line.frag"),
                                                            .layout = context_.layouts.view().pipeline,
                                                            .input = &segment_input(),
                                                            .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP,
                                                            .pass = format,
                                                            .blending = Blending::Straight,
                                                            .tests_depth = true});
    const VkCommandBuffer commands = context_.commands();
    const BufferSlice instances = context_.frame->stage(raw_bytes(segments));
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    ++context_.stats.pipeline_binds;
    vkCmdSetCullMode(commands, VK_CULL_MODE_NONE);
    vkCmdBindVertexBuffers(commands, 0, 1, &instances.buffer, &instances.offset);
    vkCmdDraw(commands, 4, count_of(segments), 0, 0);
    ++context_.stats.draw_calls;
}

void ScenePainter::record_transfer(const Texture& source, const PassFormat& format, std::uint32_t features,
                                   float exposure) {
    ShaderLayouts::Layout& layout = context_.layouts.texture();
    const VkPipeline pipeline = context_.pipelines.require({.vertex_shader = engine_shader("fullscreen.vert"),
                                                            .fragment_shader = engine_shader("transfer.frag"),
                                                            .constants = {features},
                                                            .layout = layout.pipeline,
                                                            .pass = format});
    const VkCommandBuffer commands = context_.commands();
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    layout.set.make_set({{TextureBinding{source.view(), images_.white().sampler}}}).bind(commands, layout.pipeline, 0);
    ++context_.stats.pipeline_binds;
    ++context_.stats.descriptor_writes;
    ++context_.stats.descriptor_binds;
    push_constant(commands, layout.pipeline, exposure);
    vkCmdDraw(commands, 3, 1, 0, 0);
    ++context_.stats.draw_calls;
}

} // namespace veldra::gpu
