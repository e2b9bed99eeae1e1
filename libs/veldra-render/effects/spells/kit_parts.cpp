/*
 * Spawns kit models and sounds, and sees to what follows. A model without delay is spawned at
 * once, another waits in the caller's `pending` list until `spawn_due_models` has counted its
 * delay down. The spawned model carries a `KitAnim` until `start_kit_anims` finds its animator,
 * and an `EffectPart` by which `clean_up_effect_parts` removes it after its owner.
 */
#include "veldra-render/effects/spells/kit_parts.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-render/audio/play_sound.hpp"
#include "veldra-render/effects/spells/positioner.hpp"

namespace veldra::render::spells {
namespace {

ModelRequest request_for(const KitModel& model) {
    return model.texture != 0 ? ModelRequest::item_model(model.model, model.texture) : ModelRequest::m2(model.model);
}

Transform seat_of(const KitModel& model) {
    return {wow_to_engine(model.offset), rotation_yxz(model.yaw, -model.pitch, -model.roll), Vec3(model.scale)};
}

// Ids outside 0 to 65535 are turned away before the cast, which would make 65535 out of -1, the
// value for no animation.
std::optional<std::size_t> entry_of(const M2Animator& animator, std::int32_t animation_id) {
    if (!std::in_range<std::uint16_t>(animation_id)) return std::nullopt;
    return find_sequence_by_id(*animator.model, static_cast<std::uint16_t>(animation_id));
}

} // namespace

Entity KitSpawner::spawn_kit_model(const KitModel& model, Entity anchor, const KitOwner& owner) {
    const Transform seat = seat_of(model);
    auto part = commands.spawn(request_for(model), seat, EffectPart{owner.entity});
    // A positioned model has no parent, since its states give world coordinates. It stays hidden
    // until `advance_positioned` has placed it.
    if (model.positioner) {
        part.insert(Visibility::Hidden, Positioned{.base = seat,
                                                   .states = model.positioner->states,
                                                   .caster = owner.caster,
                                                   .target = owner.target,
                                                   .duration = owner.duration});
    } else {
        part.set_parent(anchor);
        if (model.attachment >= 0) part.insert(AttachedTo{anchor, static_cast<std::uint32_t>(model.attachment)});
    }
    if (model.start_anim >= 0 || model.anim >= 0) part.insert(KitAnim{model.start_anim, model.anim});
    return part;
}

Entity KitSpawner::spawn_kit_sound(std::uint32_t sound_kit, Entity anchor) {
    return commands.entity(anchor).spawn_child(PlaySound{.kit = sound_kit, .spatial = true});
}

void KitSpawner::play_kit_anims(const std::vector<std::uint16_t>& anims, Entity anchor) {
    if (anims.empty()) return;
    // Only the first animation is played, and an anchor without a `Unit` plays none.
    if (Unit* unit = units.get(anchor)) unit->play_emote({anims.front()});
}

std::vector<Entity> KitSpawner::spawn_models(const data::SpellVisualKitInfo& kit, Entity anchor, const KitOwner& owner,
                                             std::vector<PendingModel>& pending) {
    std::vector<Entity> spawned;
    for (const KitModel& model : kit.models) {
        if (model.start_delay > 0.0f) {
            // Holds a copy of the model, as the kit itself need not outlive this call.
            pending.push_back({anchor, model.start_delay, model});
        } else {
            spawned.push_back(spawn_kit_model(model, anchor, owner));
        }
    }
    return spawned;
}

std::vector<Entity> KitSpawner::spawn_due_models(std::vector<PendingModel>& pending, const KitOwner& owner,
                                                 float delta) {
    std::vector<Entity> spawned;
    // The references change the stored delays: 0.05 s at 0.02 s a frame leaves 0.03, 0.01 and
    // -0.01, so the model spawns in the third.
    for (auto& [anchor, delay, model] : pending) {
        delay -= delta;
        // A model that falls due after its anchor has gone is dropped, as the erase below goes by
        // the delay alone.
        if (delay <= 0.0f && exists(anchor)) spawned.push_back(spawn_kit_model(model, anchor, owner));
    }
    std::erase_if(pending, [](const PendingModel& waiting) { return waiting.delay <= 0.0f; });
    return spawned;
}

void start_kit_anims(Commands commands, Query<Entity, const KitAnim, const ModelSpawned> parts,
                     Query<M2Animator> animators) {
    for (auto [entity, wanted, spawned] : parts) {
        M2Animator* animator = animators.get(spawned.root);
        // Without an animator `KitAnim` stays on the part, so the next pass tries again.
        if (!animator) continue;
        const auto opening = entry_of(*animator, wanted.start_anim);
        const auto lasting = entry_of(*animator, wanted.anim);
        if (opening) {
            animator->blend_to(*opening, lasting ? PlayMode::then(*lasting) : PlayMode::once());
        } else if (lasting) {
            animator->blend_to(*lasting, PlayMode::loop());
        } else {
            logger.debug("kit model: no sequence {} / {}", wanted.start_anim, wanted.anim);
        }
        // Taken off even when neither sequence was found, or the search and the message would
        // repeat in each frame.
        commands.entity(entity).remove<KitAnim>();
    }
}

void clean_up_effect_parts(Commands commands, Query<Entity, const EffectPart> parts,
                           Query<Entity, WithAny<SpellEffect, KitEffect>> owners) {
    for (auto [entity, part] : parts) {
        if (!owners.contains(part.owner)) commands.despawn(entity);
    }
}

} // namespace veldra::render::spells
