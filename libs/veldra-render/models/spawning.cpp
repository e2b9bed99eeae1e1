#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/scene/name.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/model_assets.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/skinned_pieces.hpp"

#include <fmt/format.h>

namespace veldra::render {
namespace {

using formats::M2Bone;

/// The bone of the body that stands for bone `index` of a piece: by name, else by role, else by position.
std::uint16_t matching_bone(std::span<const M2Bone> body, const M2Bone& bone, std::size_t index) {
    auto match = body.end();
    if (bone.name_hash != 0) match = std::ranges::find(body, bone.name_hash, &M2Bone::name_hash);
    if (match == body.end() && bone.key_bone_id >= 0) {
        match = std::ranges::find(body, bone.key_bone_id, &M2Bone::key_bone_id);
    }
    if (match == body.end()) return static_cast<std::uint16_t>(std::min(index, body.size() - 1));
    return static_cast<std::uint16_t>(match - body.begin());
}

PaletteSlot allocate_slot(BonePalette& palette, const PreparedModel& prepared) {
    PaletteSlot slot{prepared.inverse_binds};
    slot.offset = palette.alloc_block(slot.size());
    return slot;
}

/// `slot` is null for a baked model. A skinned batch is culled in runs that follow its bones, where its weights bound
/// where they move its vertices and the slot holds every bone that it reads.
void spawn_batches(EntityCommands root, const PreparedModel& prepared, const Aabb& bounds, const PaletteSlot* slot,
                   const std::shared_ptr<const M2Data>& part = {}) {
    const std::optional<MeshTag> tag = slot ? std::optional(MeshTag{slot->offset}) : std::nullopt;
    for (const PreparedBatch& batch : prepared.batches) {
        M2Batch description = batch.description;
        description.part = part;
        const bool in_runs = slot && batch.skinned_runs && batch.skinned_runs->entry_count <= slot->size();
        // The projection has no far plane: the device draws every run in front of the camera however far, as it drew
        // the whole batch.
        root.spawn_child(MeshInstance{batch.mesh}, MeshMaterial{batch.description.material}, std::move(description),
                         MeshBounds{bounds, true}, RestBounds{batch.rest_bounds}, tag,
                         batch.casts_shadow ? std::nullopt : std::optional(NotShadowCaster{}),
                         in_runs ? std::optional(SkinnedPieces{.runs = batch.skinned_runs}) : std::nullopt,
                         in_runs ? std::optional(MeshPieces{.pieces = {}, .culls_beyond_far_plane = false})
                                 : std::nullopt);
    }
}

/// Spawns a piece that is drawn on the body's skeleton, and returns the slot that the body's animator must fill.
PaletteSlot spawn_part(EntityCommands root, const ModelAssets& assets, const M2Model& body,
                       const std::shared_ptr<const M2Data>& part) {
    const auto prepared = prepared_model(assets, part);
    PaletteSlot slot = allocate_slot(assets.palette, *prepared);
    for (std::size_t index = 0; index < part->bones.size(); ++index) {
        slot.bone_map.push_back(matching_bone(body.data->bones, part->bones[index], index));
    }
    Aabb bounds = body.prepared->bounds;
    bounds.extend(prepared->bounds);
    if (!prepared->is_static) spawn_batches(root, *prepared, bounds, &slot, part);
    return slot;
}

} // namespace

EntityCommands spawn_m2_model(Commands commands, const ModelAssets& assets, std::shared_ptr<const M2Data> model,
                              const Transform& transform) {
    const Name name{model->path ? *model->path : fmt::format("model {}", model->file_id)};
    const EntityCommands root = commands.spawn(transform, Visibility::Inherited, name);
    const M2Model instance{model, prepared_model(assets, model)};
    const PreparedModel& prepared = *instance.prepared;

    const bool skinned = !prepared.is_static && !model->bones.empty();
    std::vector<PaletteSlot> slots;
    if (skinned) {
        slots.push_back(allocate_slot(assets.palette, prepared));
        spawn_batches(root, prepared, prepared.bounds, &slots.front());
        for (const auto& part : model->extras) {
            slots.push_back(spawn_part(root, assets, instance, part));
        }
    } else {
        spawn_batches(root, prepared, prepared.bounds, nullptr);
    }

    if (prepared.collider) root.insert(Collider{prepared.collider});
    return root.insert(M2Animator(std::move(model), skinned, std::move(slots)), instance);
}

} // namespace veldra::render
