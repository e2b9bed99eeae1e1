#pragma once

#include "veldra-engine/gpu/materials.hpp"
#include "veldra-engine/gpu/meshes.hpp"
#include "veldra-engine/gpu/view.hpp"
#include "veldra-engine/render/ground_cover.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"

namespace veldra::gpu {

/// A mesh whose pipeline was asked for ahead of its first sight, for the pass format that it was asked for.
struct Rehearsal {
    Entity entity;
    PassFormat pass;
};

/// The draws of one pass: culled, sorted, and recorded with equal neighbours as instances of one draw.
/// It is filled anew for each pass, and keeps its memory.
class DrawQueue {
public:
    DrawQueue(Context& context, GpuMeshes& meshes, GpuMaterials& materials)
        : context_(context), meshes_(meshes), materials_(materials) {}

    /// Fills the queue with what the view sees: opaque meshes roughly front to back, then transparent ones back to
    /// front. Given the size of the pass's targets, the draws `DrawnAboveCover` are limited to what the camera's
    /// `GroundCover` leaves open.
    void collect_visible(const View& view, const PassFormat& pass, std::optional<UVec2> area = std::nullopt);

    /// Fills the queue with what casts a shadow into one cascade.
    void collect_casters(const View& view, const Frustum& casters);

    /// Gets a mesh ready for the day that it comes into this view, which may be null. True when it asked for the
    /// mesh's pipeline.
    bool warm_up(const Drawable& drawable, const View* view, const PassFormat& pass);

    /// A software device builds the shader code of a pipeline only at its first draw, once for each set of formats and
    /// samplers of the textures bound and of the targets, and that held a frame for up to a quarter of a second when an
    /// effect first showed. So each of `rehearsals` that this view sees the layers of, in a pass of its format, whose
    /// pipeline is compiled and whose material reads the picture behind it just when `readers` does, is drawn here with
    /// its own material, geometry and pipeline, one triangle under a scissor of no area, and taken off the list, as are
    /// those that have gone. A pair of pipeline and material is drawn so once. Needs the view's set bound; `area` is
    /// the pass's.
    void rehearse(std::vector<Rehearsal>& rehearsals, const View& view, const PassFormat& pass, bool readers,
                  UVec2 area);

    /// Rehearses so the draws that the queue holds, those whose material reads the picture behind it just when
    /// `readers` does: the first draws of what a covered view sees, which is then shown without a wait.
    void rehearse_queued(bool readers, UVec2 area);

    std::size_t size() const { return draws_.size(); }

    /// The positions of the draws before which the picture is copied, rising: the first of each of at most `copies`
    /// runs of draws that read the picture behind them, of as equal a count of readers as can be.
    std::vector<std::size_t> scene_copy_points(std::uint32_t copies) const;

    /// The triangles of the draws from `begin` up to `end`.
    std::uint64_t triangles(std::size_t begin, std::size_t end) const;

    /// The position of the first transparent draw, or the size when there is none.
    std::size_t opaque_end() const;

    /// Records the draws from `begin` up to `end` into a pass that has the view's set bound, handing the device each of
    /// `parts` runs of about equal triangles as it ends (`Frame::hand_over`). Instances of one draw stay together.
    /// Draws that `count_kept` count their samples as kept (`Frame::start_counting`).
    void record(std::size_t begin, std::size_t end, std::uint32_t parts = 1, bool count_kept = false);

private:
    struct Draw {
        const GpuMesh* mesh;
        const GpuMaterial* material;
        const Pipeline* pipeline;
        const Drawable* drawable;
        const Mat4* transform;
        PointLightMask lights;
        /// For a mesh of pieces, the ranges in `pieces_` of those in view; there may be none.
        std::uint32_t first_piece = 0;
        std::uint32_t piece_count = 0;
        bool has_pieces = false;
        Entity entity{};
        /// Where it may write; everywhere when unset.
        std::optional<PixelRect> scissor{};

        bool can_join(const Draw& first) const;
        std::uint64_t triangles(std::span<const VkMultiDrawIndexedInfoEXT> pieces) const;
    };

    /// A drawable that the queue looks at, in the order of the world's query.
    struct Candidate {
        Entity entity;
        const Drawable* drawable;
        const GlobalTransform* place;
    };

    /// What culling reads of a candidate, copied into one dense array beside `candidates_`. Thousands of drawables
    /// lie scattered over the pages of all entities and few of them are seen, so the walk tests these and reads only
    /// the drawables that pass. A copy is taken again when its drawable may have changed since.
    struct Bounds {
        Vec3 center;
        Vec3 half_extents;
        /// Zero for a drawable without a material, which is never drawn.
        std::uint64_t layers;
        const Drawable* source;
        bool is_cullable;
        bool casts_shadows;

        bool is_in_view(RenderLayers view, const Frustum& frustum) const {
            return (layers & view.mask) != 0 && (!is_cullable || frustum.intersects_box(center, half_extents));
        }
    };

    /// Draws go in rising order of (major, minor).
    struct Rank {
        std::uint64_t major;
        std::uint64_t minor;
        std::uint32_t draw;
    };

    Variant variant_for(const Drawable& drawable, const GpuMesh& mesh, const View& view, const PassFormat& pass,
                        bool has_lights) const;
    /// Notes that `camera` draws with what it gives.
    const Pipeline* usable_pipeline(GpuMaterial& material, const Variant& variant, const View& view);
    /// Takes the candidates from the world, with their bounds up to date.
    void gather_candidates();
    /// For an entity with `MeshPieces`: adds the index ranges of its pieces in the frustum to `pieces_`, neighbours
    /// joined, and names them in the draw. False when none is in it, unless `keeps_place` and one is shown: then the
    /// draw draws nothing and keeps only its place in the order. In a view's pass (`is_view`), neighbours are joined
    /// only if both reach out of the frustum or neither does.
    bool cull_pieces(Entity entity, const Frustum& frustum, bool keeps_place, bool is_view, Draw& draw);
    void record_pieces(VkCommandBuffer commands, const Draw& draw, std::uint32_t instance);
    /// Limits the draws `DrawnAboveCover` to the part of the picture that the camera's `GroundCover` leaves open, if
    /// it holds in this pass: the camera stands where the cover was made for, and each surface that it counts on is
    /// drawn in the pass or lies wholly out of view.
    void limit_to_cover(const View& view, UVec2 area);
    bool holds(const GroundCover& cover, const View& view) const;
    void set_scissor(VkCommandBuffer commands, const std::optional<PixelRect>& scissor) const;
    /// Whether the rehearsal is done with: drawn, or gone. `is_scissored` says whether the scissor of no area is set.
    bool rehearse_one(const Rehearsal& rehearsal, const View& view, const PassFormat& pass, bool readers,
                      bool& is_scissored);
    /// Draws one triangle of the draw under the scissor of no area, unless its pair was rehearsed before.
    void record_rehearsal(const Draw& draw, bool& is_scissored);
    void clear();
    void sort();
    BufferSlice stage_instances(std::span<const Rank> ranks);

    Context& context_;
    GpuMeshes& meshes_;
    GpuMaterials& materials_;
    std::vector<Candidate> candidates_;
    std::vector<Bounds> bounds_;
    /// The positions in `candidates_` of those in view.
    std::vector<std::uint32_t> seen_;
    /// The mesh and material of each of `seen_` that has both, looked up ahead of the rest of its draw.
    struct Found {
        std::uint32_t candidate;
        const GpuMesh* mesh;
        GpuMaterial* material;
    };
    std::vector<Found> found_;
    /// Those of `seen_` left out for want of a mesh, a material or a pipeline.
    std::vector<Entity> unready_;
    /// The size of the targets of the pass that was collected for; zero when unknown.
    UVec2 area_{0u};
    /// The newest change mark of the drawables when `bounds_` was last brought up to date.
    ecs::Tick bounds_checked_ = 0;
    std::vector<Draw> draws_;
    std::vector<Rank> order_;
    std::vector<VkMultiDrawIndexedInfoEXT> pieces_;
    /// The pipeline's number in the high half, the material's in the low, of each pair rehearsed.
    HashSet<std::uint64_t> rehearsed_;
};

} // namespace veldra::gpu
