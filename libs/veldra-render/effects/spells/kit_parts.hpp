#pragma once

#include <cstdint>
#include <vector>

#include "veldra-base/log.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/effects/spell_effect.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/model_request.hpp"

// What spell visuals and single kits share: turning the entries of a kit into entities.
namespace veldra::render::spells {

inline constexpr Logger logger{"veldra_render::spells"};

/// Component of a kit model: it goes when its owner no longer carries a `SpellEffect` or `KitEffect`.
struct EffectPart {
    Entity owner;
};

/// Component of a kit model until its animations have been started. -1 is none.
struct KitAnim {
    std::int32_t start_anim = -1;
    std::int32_t anim = -1;
};

/// The effect that a kit model belongs to, as a positioner sees it.
struct KitOwner {
    Entity entity;
    Entity caster;
    Entity target;
    float duration = 0.0f;
};

/// A kit model that waits for its start delay.
struct PendingModel {
    Entity anchor;
    float delay = 0.0f;
    KitModel model;
};

/// System parameter: puts the parts of kits on actors.
struct KitSpawner {
    using Params = SystemParams<Commands, Query<Entity>, Query<Unit>>;

    [[nodiscard]] bool exists(Entity entity) const { return entities.contains(entity); }

    Entity spawn_kit_model(const KitModel& model, Entity anchor, const KitOwner& owner);
    Entity spawn_kit_sound(std::uint32_t sound_kit, Entity anchor);
    void play_kit_anims(const std::vector<std::uint16_t>& anims, Entity anchor);

    /// Spawns the kit's models that have no delay, and queues the others.
    std::vector<Entity> spawn_models(const data::SpellVisualKitInfo& kit, Entity anchor, const KitOwner& owner,
                                     std::vector<PendingModel>& pending);
    /// Counts the delays down, and spawns the models that are due and still have their anchor.
    std::vector<Entity> spawn_due_models(std::vector<PendingModel>& pending, const KitOwner& owner, float delta);

    Commands commands;
    Query<Entity> entities;
    Query<Unit> units;
};

void start_kit_anims(Commands commands, Query<Entity, const KitAnim, const ModelSpawned> parts,
                     Query<M2Animator> animators);

void clean_up_effect_parts(Commands commands, Query<Entity, const EffectPart> parts,
                           Query<Entity, WithAny<SpellEffect, KitEffect>> owners);

} // namespace veldra::render::spells
