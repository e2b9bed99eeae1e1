#pragma once

#include "veldra-engine/gpu/draw_queue.hpp"
#include "veldra-engine/gpu/exposure_meter.hpp"
#include "veldra-engine/gpu/pass.hpp"

#include <deque>

namespace veldra::gpu {

/// Draws the world as one camera sees it: shadows, meshes, gizmos and exposure.
class ScenePainter {
public:
    ScenePainter(Context& context, GpuImages& images);

    /// Once a frame, after the images' `refresh` and before any painting.
    void refresh();

    /// `clear_color` is as in `PassTargets`. With `leaves_pass_open`, a last pass that draws into `target` itself
    /// without multisampling stays open for an interface to be drawn over it, until `end_pass`: its format is returned.
    std::optional<PassFormat> paint(Entity camera, Texture& target, std::optional<Vec4> clear_color,
                                    bool leaves_pass_open = false);
    void end_pass() { pass_.reset(); }

    /// Uploads a few of these entities' assets and starts their pipelines, for the first of `cameras` that shares a
    /// layer with each, and takes them off the list; on a software device their first draws are then rehearsed.
    /// Turning towards them then costs nothing.
    void warm_up(std::deque<Entity>& entities, std::span<const Entity> cameras);

    /// For a camera whose target a screen covers, as a loading screen does: asks for the pipelines of what it sees and,
    /// on a software device, rehearses their first draws and those of the meshes warmed up for it, into the targets
    /// that it draws into, so that it shows them without a wait once uncovered. `target` is its own.
    void rehearse_covered(Entity camera, Texture& target);
    /// As `GpuMeshes::release_uploaded`.
    void release_uploaded_vertices(Assets<Mesh>& meshes) { meshes_.release_uploaded(meshes); }

private:
    PassFormat pass_format(Entity camera) const;
    View view_of(Entity camera) const;
    Texture& paint_shadows(const View& view);
    /// Leaves its last pass open if `leaves_pass_open` and that pass draws straight into `picture`, and says so.
    bool paint_meshes(const View& view, const PassFormat& format, Texture& picture, std::optional<Vec4> clear_color,
                      bool leaves_pass_open);
    /// The parts in which the draws from `begin` up to `end` are handed to the device.
    std::uint32_t parts_of(std::size_t begin, std::size_t end) const;
    /// Draws the queue's opaque draws once more, counting the samples that the picture keeps of each.
    void count_kept_samples();
    Texture& copy_of(Texture& picture);
    /// Whether the readers of a picture in this format get its bytes, to decode them themselves.
    bool copies_bytes(VkFormat picture) const;
    /// The copy of the picture that the materials which read the scene see.
    Texture& scene_copy_of(Texture& picture);
    void bind_view(const ViewUniforms& uniforms, const Texture& shadow_maps, const Texture& scene_copy);
    void record_gizmos(const View& view, const PassFormat& format);
    void record_transfer(const Texture& source, const PassFormat& format, std::uint32_t features, float exposure);

    Context& context_;
    GpuImages& images_;
    GpuMeshes meshes_;
    GpuMaterials materials_;
    DrawQueue queue_;
    ExposureMeter meter_;
    Owned<VkSampler> shadow_sampler_;
    /// One lit texel, bound where there are no shadow maps to read.
    std::optional<Texture> no_shadows_;
    /// Of the meshes warmed up, those whose first draw is still to be rehearsed (`DrawQueue::rehearse`).
    std::vector<Rehearsal> rehearsals_;
    /// The pass being recorded, or left open by `paint`.
    std::optional<Pass> pass_;
};

} // namespace veldra::gpu
