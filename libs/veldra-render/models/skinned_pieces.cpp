#include "veldra-render/models/skinned_pieces.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/core_plugin.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-render/materials/bone_palette.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/steps.hpp"

#include <algorithm>
#include <cmath>

namespace veldra::render {
namespace {

/// The device adds up the weighted matrices in another order than these boxes are worked out in; its rounding stays
/// far below this share of the largest coordinate, plus this many world units.
constexpr float rounding_share = 1.0f / 65536;
constexpr float rounding_units = 1.0f / 4096;

bool has_usable_weights(const Mesh& mesh) {
    const auto is_usable = [](const Vec4& weights) {
        for (int k = 0; k < 4; ++k) {
            if (!std::isfinite(weights[k]) || weights[k] < 0.0f) return false;
        }
        return true;
    };
    return !mesh.positions.empty() && mesh.bones.size() == mesh.positions.size() &&
           mesh.weights.size() == mesh.positions.size() && std::ranges::all_of(mesh.weights, is_usable);
}

/// The box of `moved` for every sum of weights from `least` to `most`: a sum scales each bound away from the world's
/// origin or towards it.
Aabb scaled(const Aabb& moved, float least, float most) {
    return {glm::min(moved.min * least, moved.min * most), glm::max(moved.max * least, moved.max * most)};
}

Aabb with_rounding(const Aabb& box) {
    const Vec3 reach = glm::max(glm::abs(box.min), glm::abs(box.max));
    return box.inflated(std::max({reach.x, reach.y, reach.z}) * rounding_share + rounding_units);
}

/// Makes the batch one piece around its drawable's box, which is drawn whole wherever that box is.
void place_whole(const SkinnedRuns& runs, const Aabb& box, MeshPieces& placed) {
    placed.pieces.clear();
    placed.parts.clear();
    const Aabb around = with_rounding(box);
    placed.pieces.push_back(
        {.center = around.center(), .half_extents = around.half_extents(), .index_count = runs.index_count});
}

using Cameras = Query<const Camera, const Frustum>;

bool is_seen(const Cameras& cameras, const Aabb& box) {
    for (auto [camera, frustum] : cameras) {
        if (camera.is_active && camera.draws_meshes && frustum.intersects_box(box.center(), box.half_extents()))
            return true;
    }
    return false;
}

/// A batch's runs move only with its skeleton's pose, which the device reads from the palette, and with its
/// transform. A batch that no camera sees is drawn at most into a shadow, which spares too little to pay for placing
/// its runs: it is drawn whole until a camera sees it. Pieces are read only by the device's culling, so a run that
/// shows nothing leaves them as spawned.
void place_skinned_pieces(
    Query<const ChildOf, const MeshTag, const MeshBounds, const GlobalTransform, SkinnedPieces, MeshPieces> batches,
    Query<const M2Animator> animators, Cameras cameras, const BonePalette& palette, const NothingShown* unseen) {
    if (unseen) return;
    const std::span<const Mat4> entries = palette.items();
    for (auto [child_of, tag, bounds, place, skinned, pieces] : batches) {
        const Aabb box = bounds.box.transformed(place.matrix());
        if (!is_seen(cameras, box)) {
            if (!skinned.is_whole || skinned.placed_from != place.matrix()) place_whole(*skinned.runs, box, pieces);
            skinned.placed_pose.reset();
            skinned.placed_from = place.matrix();
            skinned.is_whole = true;
            continue;
        }
        const M2Animator* animator = animators.get(child_of.parent);
        // A block that was never posed holds identities, as the stamp of no pose says.
        const std::uint64_t pose = animator ? animator->pose_stamp : 0;
        if (skinned.placed_pose == pose && skinned.placed_from == place.matrix()) continue;
        const std::size_t start = std::min<std::size_t>(tag.value, entries.size());
        place_skinned_runs(
            *skinned.runs,
            entries.subspan(start, std::min<std::size_t>(skinned.runs->entry_count, entries.size() - start)),
            place.matrix(), pieces);
        skinned.placed_pose = pose;
        skinned.placed_from = place.matrix();
        skinned.is_whole = false;
    }
}

} // namespace

std::shared_ptr<const SkinnedRuns> SkinnedRuns::of(const Mesh& mesh, std::uint32_t indices) {
    if (indices == 0 || !has_usable_weights(mesh)) return nullptr;
    auto made = std::make_shared<SkinnedRuns>();
    made->index_count = static_cast<std::uint32_t>(mesh.indices.size());
    std::vector<Influence> found;
    for (std::size_t first = 0; first < mesh.indices.size(); first += indices) {
        const auto run =
            std::span(mesh.indices).subspan(first, std::min<std::size_t>(indices, mesh.indices.size() - first));
        found.clear();
        Run made_run{.first_index = static_cast<std::uint32_t>(first),
                     .index_count = static_cast<std::uint32_t>(run.size()),
                     .least_weight_sum = infinity,
                     .most_weight_sum = -infinity};
        for (const std::uint32_t index : run) {
            if (index >= mesh.positions.size()) continue;
            const Vec4& weights = mesh.weights[index];
            const float sum = weights.x + weights.y + weights.z + weights.w;
            made_run.least_weight_sum = std::min(made_run.least_weight_sum, sum);
            made_run.most_weight_sum = std::max(made_run.most_weight_sum, sum);
            // A bone of no weight adds nothing to the vertex.
            for (int k = 0; k < 4; ++k) {
                if (weights[k] == 0.0f) continue;
                const std::uint32_t entry = mesh.bones[index][static_cast<std::size_t>(k)];
                auto influence = std::ranges::find(found, entry, &Influence::entry);
                if (influence == found.end()) influence = found.insert(found.end(), {.entry = entry});
                influence->box.extend(mesh.positions[index]);
                made->entry_count = std::max(made->entry_count, entry + 1);
            }
        }
        if (made_run.least_weight_sum > made_run.most_weight_sum) continue;
        made_run.first_influence = static_cast<std::uint32_t>(made->influences.size());
        made_run.influence_count = static_cast<std::uint32_t>(found.size());
        made->influences.insert(made->influences.end(), found.begin(), found.end());
        made->runs.push_back(made_run);
    }
    return made;
}

void place_skinned_runs(const SkinnedRuns& runs, std::span<const Mat4> block, const Mat4& world_from_local,
                        MeshPieces& placed) {
    placed.pieces.clear();
    placed.parts.clear();
    for (const SkinnedRuns::Run& run : runs.runs) {
        // The device weighs the whole transform, its move included, so the sum of weights scales about the world's
        // origin, and vertices whose weights are all nought sit there.
        Aabb moved;
        for (const SkinnedRuns::Influence& influence :
             std::span(runs.influences).subspan(run.first_influence, run.influence_count)) {
            if (influence.entry < block.size())
                moved.extend(influence.box.transformed(world_from_local * block[influence.entry]));
        }
        if (moved.empty()) moved = {Vec3(0.0f), Vec3(0.0f)};
        const Aabb box = with_rounding(scaled(moved, run.least_weight_sum, run.most_weight_sum));
        placed.pieces.push_back({.center = box.center(),
                                 .half_extents = box.half_extents(),
                                 .first_index = run.first_index,
                                 .index_count = run.index_count});
    }
}

void SkinnedPiecesPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    app.add(PostUpdate, group(place_skinned_pieces).in_set(RenderStep::AfterPropagation).after(RenderSet::Frusta));
}

} // namespace veldra::render
