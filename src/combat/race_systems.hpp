#pragma once

#include "base/net_log.hpp"
#include "base/net_race.hpp"
#include "base/race_stats.hpp"
#include "base/racer.hpp"
#include "combat/abilities.hpp"
#include "combat/aiming.hpp"
#include "combat/combat.hpp"
#include "combat/loadout.hpp"
#include "combat/traps.hpp"
#include "course/course.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/models/model_request.hpp"

#include <map>

// The systems of abilities, combat and traps that the race runs in its own order, and the course films in theirs.
namespace halvoria::combat {

/// Turns every racer's wish into its ability's effect, and applies the states and throws that the casts collect.
void cast_abilities(
    Commands commands, const AbilityList& abilities, const Spells& spells, const course::Course* course,
    race::RaceStats& stats, AbilityLog& log, NetLog* net, Bolts& bolts,
    Query<Entity, const Loadout, Intent, Cooldowns, Buffs, Transform, race::Racer, render::Unit> racers);

/// Moves the bolts towards their targets, and knocks, slows and unpolymorphs those that they reach.
void fly_bolts(const GameClock& clock, Commands commands, Bolts& bolts, NetLog* net,
               Query<const Transform, render::Unit, race::Racer, Buffs, Polymorphed*> racers);

/// Shows polymorphed racers as their creature, holds them stunned, and ends the polymorph in time.
void polymorph_racers(const GameClock& clock, Commands commands,
                      Query<Entity, Polymorphed, Buffs, const render::ModelSpawned*> polymorphed,
                      Query<Mut<Visibility>> visibilities);

/// Strikes racers with the saws, spikes, fireballs, gusts and barrels that catch them.
void trap_strikes(Commands commands, const course::Course* course, const TrapTime& time, TrapLog& log,
                  Local<std::map<Entity, float>> last_hits,
                  Query<Entity, const race::Racer, const Transform, render::Unit> racers);

/// Throws racers who stand on a jump pad onto the next route node.
void bounce_pads(Commands commands, const course::Course* course, const GameClock& clock,
                 Local<std::map<Entity, float>> launched,
                 Query<Entity, const Transform, render::Unit, With<race::Racer>, Without<online::RemoteRacer>> racers);

} // namespace halvoria::combat
