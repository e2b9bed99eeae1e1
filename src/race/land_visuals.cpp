/*
 * Plays a spell's visual on a racer once it has been in the air and is back on the ground, then
 * drops the marker that asked for it.
 */
#include "base/net_log.hpp"
#include "combat/abilities.hpp"
#include "race/race_systems.hpp"

#include <algorithm>

namespace halvoria::race {

void play_land_visuals(Commands commands, Query<Entity, combat::LandVisual, const render::Unit> racers,
                       const combat::Spells* spells, NetLog* net, const GameClock& time) {
    for (auto [racer, visual, unit] : racers) {
        visual.time_left = std::max(visual.time_left - time.delta(), 0.0f);
        if (unit.airborne) {
            visual.airborne_seen = true;
            continue;
        }
        // Before the take-off was seen, the time left keeps the marker waiting; at 0 it goes
        // without a visual.
        if (!visual.airborne_seen) {
            if (visual.time_left <= 0.0f) commands.entity(racer).remove<combat::LandVisual>();
            continue;
        }
        const combat::SpellEntry* spell = spells ? spells->find(visual.spell) : nullptr;
        if (spell && spell->visual) {
            commands.spawn(render::SpellEffect{.caster = racer, .target = racer, .visual = *spell->visual});
            // Recorded as well, with the racer as both caster and target.
            if (net) net->casts.push_back({.caster = racer, .visual = *spell->visual, .target = racer});
        }
        commands.entity(racer).remove<combat::LandVisual>();
    }
}

} // namespace halvoria::race
