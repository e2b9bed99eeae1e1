#pragma once

#include <cstdint>
#include <vector>

#include "veldra-data/spell_visual.hpp"
#include "veldra-engine/ecs/entity.hpp"

namespace veldra {
class App;
}

namespace veldra::render {

/// One model of a visual kit, with its seat on the actor.
using KitModel = data::KitModelAttach;

/// Component of a bare entity: plays the whole picture of one cast, and then despawns the entity.
struct SpellEffect {
    Entity caster;
    /// May be the caster.
    Entity target;
    /// A `SpellVisual` row.
    std::uint32_t visual = 0;
    /// The spell is released at once. Without it only the wind-up shows, until the entity is despawned.
    bool cast = true;
};

/// Component of a bare entity: shows one kit on an actor for a time, and then despawns the entity.
struct KitEffect {
    /// Shown along with the kit's own.
    std::vector<KitModel> models{};
    Entity target;
    /// A `SpellVisualKit` row, or 0 for none.
    std::uint32_t kit = 0;
    /// Seconds left.
    float duration = 0.0f;
};

/// Plays every `SpellEffect` and `KitEffect`.
struct SpellEffectsPlugin {
    void build(App& app);
};

} // namespace veldra::render
