#pragma once

#include "base/race_stats.hpp"
#include "base/racer.hpp"
#include "combat/abilities.hpp"
#include "combat/ability.hpp"
#include "combat/combat.hpp"
#include "combat/loadout.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstdint>
#include <vector>

// What one run of the casting system collects, and what one cast knows, for the effects of both kinds.
namespace halvoria::combat {

/// A racer where it stood when the run began.
struct RacerSpot {
    Entity entity;
    Vec3 position{0.0f};
};

/// A throw of a racer, in metres per second.
struct Knock {
    Entity target;
    Vec3 velocity{0.0f};
    Entity caster;
};

struct Held {
    Entity target;
    Status status;
    Entity caster;
};

/// Everything that the casts of one run do to others. States are applied stuns first, then polymorphs, then roots,
/// and knocks after all of them.
struct CastEffects {
    std::vector<RacerSpot> racers{};
    std::vector<Knock> knocks{};
    std::vector<Held> stuns{};
    std::vector<Held> polymorphs{};
    std::vector<Held> roots{};
};

/// One cast, while its effect is carried out.
struct Cast {
    Entity caster;
    Vec3 position{0.0f};
    /// Across the ground, of unit length, or zero.
    Vec3 facing{0.0f};
    const AbilityDef* ability = nullptr;
    const Intent* intent = nullptr;
    bool by_player = false;
    /// The spell whose visual shows first, and at whom the visuals aim.
    std::uint32_t visual_spell = 0;
    Entity visual_target;
    float cooldown = 0.0f;
    /// Hits that no knock counts.
    std::uint32_t extra_hits = 0;
};

/// Half the racers' gravity, for throws that land where they should: metres per second squared.
inline constexpr float half_gravity = 9.645f;

/// Carries out an effect that acts on rivals. False gives the cast up.
bool cast_attack(const effect::Shove& shove, Cast& cast, CastEffects& effects, race::RaceStats& stats);
bool cast_attack(const effect::Blast& blast, Cast& cast, CastEffects& effects);
bool cast_attack(const effect::Pull& pull, Cast& cast, CastEffects& effects, race::RaceStats& stats);
bool cast_attack(const effect::Bolt& bolt, Cast& cast, const CastEffects& effects, const Spells& spells, Bolts& bolts);
bool cast_attack(const effect::Stun& stun, Cast& cast, CastEffects& effects);
bool cast_attack(const effect::Root& root, Cast& cast, CastEffects& effects);
bool cast_attack(const effect::Polymorph& polymorph, Cast& cast, CastEffects& effects);

} // namespace halvoria::combat
