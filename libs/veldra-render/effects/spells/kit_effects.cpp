/*
 * Takes a `KitEffect` from load to end. An effect without state gets a load task; once its state
 * exists, `advance` runs on it in each pass, shows the kit when the task delivers it, spawns
 * delayed models and counts the duration down, during the load too. `KitEffectState` keeps the
 * spawned entities, so the end can despawn them.
 */
#include "veldra-render/effects/spells/kit_effects.hpp"

namespace veldra::render::spells {
namespace {

/// Seconds. A positioner divides by its effect's length.
constexpr float shortest_positioner = 0.1f;

data::DataResult<data::SpellVisualKitInfo> load_spell_kit(const data::GameData& tables, std::uint32_t id,
                                                          const std::vector<KitModel>& extra_models) {
    // Id 0 gives an empty kit, so an effect can consist of its extra models alone; a failed lookup
    // drops those as well.
    auto kit = id != 0 ? tables.spell_visual_kit(id) : data::SpellVisualKitInfo{};
    if (kit) kit->models.insert(kit->models.end(), extra_models.begin(), extra_models.end());
    return kit;
}

void show_kit(const data::SpellVisualKitInfo& kit, const KitOwner& owner, KitEffectState& state, KitSpawner& spawner) {
    state.parts = spawner.spawn_models(kit, owner.target, owner, state.pending);
    for (const std::uint32_t sound : kit.sound_kits)
        state.parts.push_back(spawner.spawn_kit_sound(sound, owner.target));
    spawner.play_kit_anims(kit.anims, owner.target);
}

void advance(Entity entity, KitEffect& effect, KitEffectState& state, KitSpawner& spawner, float delta) {
    // A late model gets only the time left: of 3 s, a model delayed by 1 s has about 2 s for its
    // states.
    const KitOwner owner{entity, effect.target, effect.target, std::max(effect.duration, shortest_positioner)};
    const bool has_target = spawner.exists(effect.target);
    if (const auto kit = state.task.poll()) {
        if (!*kit) logger.warn("visual kit {}: {}", effect.kit, kit->error().text());
        if (*kit && has_target) show_kit(**kit, owner, state, spawner);
    }
    std::ranges::copy(spawner.spawn_due_models(state.pending, owner, delta), std::back_inserter(state.parts));

    effect.duration -= delta;
    // A vanished target ends the effect at once, but a spent duration waits for the task.
    if (has_target && (effect.duration > 0.0f || state.task)) return;
    for (const Entity part : state.parts)
        spawner.commands.despawn(part);
    spawner.commands.despawn(entity);
}

} // namespace

void play_kit_effects(Query<Entity, KitEffect, KitEffectState*> effects, KitSpawner spawner, const Install* install,
                      const GameClock& clock) {
    for (auto [entity, effect, state] : effects) {
        if (state) {
            advance(entity, effect, *state, spawner, clock.delta());
        } else if (install) {
            // The id and models are copied because the component may be gone before the task runs.
            auto task = spawn_task([tables = install->data, id = effect.kit, models = effect.models] {
                return load_spell_kit(*tables, id, models);
            });
            spawner.commands.entity(entity).insert(KitEffectState{std::move(task)});
        }
    }
}

} // namespace veldra::render::spells
