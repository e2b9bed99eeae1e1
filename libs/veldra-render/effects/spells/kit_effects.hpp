/*
 * Declares the system that plays `KitEffect`s and the state it keeps between frames.
 */
#pragma once

#include "veldra-data/game_data.hpp"
#include "veldra-render/effects/spells/kit_parts.hpp"
#include "veldra-render/models/install.hpp"

namespace veldra::render::spells {

/// Component beside a `KitEffect` that has begun.
struct KitEffectState {
    Task<data::DataResult<data::SpellVisualKitInfo>> task;
    // Despawned at the effect's end; models from `pending` join them once they spawn.
    std::vector<Entity> parts{};
    std::vector<PendingModel> pending{};
};

void play_kit_effects(Query<Entity, KitEffect, KitEffectState*> effects, KitSpawner spawner, const Install* install,
                      const GameClock& clock);

} // namespace veldra::render::spells
