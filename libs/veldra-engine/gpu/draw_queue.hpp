#pragma once

#include "veldra-engine/gpu/materials.hpp"
#include "veldra-engine/gpu/meshes.hpp"
#include "veldra-engine/gpu/view.hpp"

namespace veldra::gpu {

/// The draws of one pass: culled, sorted, and recorded with equal neighbours as instances of one draw.
/// It is filled anew for each pass, and keeps its memory.
class DrawQueue {
public:
    DrawQueue(Context& context, GpuMeshes& meshes, GpuMaterials& materials)
        : context_(context), meshes_(meshes), materials_(materials) {}

    /// Fills the queue with what the view sees: opaque meshes roughly front to back, then transparent ones back to
    /// front.
    void collect_visible(const View& view, const PassFormat& pass);

    /// Fills the queue with what casts a shadow into one cascade.
    void collect_casters(const View& view, const Frustum& casters);

    /// Gets a mesh ready for the day that it comes into this view, which may be null.
    void warm_up(const Drawable& drawable, const View* view, const PassFormat& pass);

    std::size_t size() const { return draws_.size(); }

    /// The positions of the draws before which the picture is copied, rising: the first of each of at most `copies`
    /// runs of draws that read the picture behind them, of as equal a count of readers as can be.
    std::vector<std::size_t> scene_copy_points(std::uint32_t copies) const;

    /// Records the draws from `begin` up to `end` into a pass that has the view's set bound.
    void record(std::size_t begin, std::size_t end);

private:
    struct Draw {
        const GpuMesh* mesh;
        const GpuMaterial* material;
        const Pipeline* pipeline;
        const Drawable* drawable;
        const Mat4* transform;
        PointLightMask lights;

        bool can_join(const Draw& first) const;
    };

    /// A drawable that the queue looks at, in the order of the world's query.
    struct Candidate {
        Entity entity;
        const Drawable* drawable;
        const GlobalTransform* place;
    };

    /// Draws go in rising order of (major, minor).
    struct Rank {
        std::uint64_t major;
        std::uint64_t minor;
        std::uint32_t draw;
    };

    Variant variant_for(const Drawable& drawable, const GpuMesh& mesh, const View& view, const PassFormat& pass,
                        bool has_lights) const;
    const Pipeline* usable_pipeline(GpuMaterial& material, const Variant& variant);
    void clear();
    void sort();
    BufferSlice stage_instances(std::span<const Rank> ranks);

    Context& context_;
    GpuMeshes& meshes_;
    GpuMaterials& materials_;
    std::vector<Candidate> candidates_;
    std::vector<Draw> draws_;
    std::vector<Rank> order_;
};

} // namespace veldra::gpu
