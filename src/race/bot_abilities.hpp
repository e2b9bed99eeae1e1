#pragma once

#include "combat/ability.hpp"
#include "combat/loadout.hpp"
#include "race/bot_steering.hpp"

#include <span>

// How bots use their four abilities. They only ever write a wish into their `Intent`; the casting decides.
namespace halvoria::race {

/// Where another racer is, as a bot sees it.
struct Rival {
    Entity entity;
    Vec3 position{0.0f};
    std::size_t best = 0;
};

/// What a bot knows of its abilities in this frame.
struct BotKit {
    const combat::AbilityList& abilities;
    const combat::Loadout& loadout;
    const combat::Cooldowns& cooldowns;
    const combat::Buffs& buffs;
    combat::Intent& intent;
    float aggression = 1.0f;
    /// Race time in seconds.
    float elapsed = 0.0f;

    /// Null when the slot holds no ability.
    const combat::AbilityDef* ability(std::size_t slot) const { return abilities.at(loadout.slots[slot]); }
};

/// A peaceful bot neither pushes nor attacks.
bool is_peaceful(const Bot& bot, float aggression);

/// Shoves a rival that crowds it, and attacks one ahead.
void push_and_attack(const BotBody& body, const BotKit& kit, std::span<const Rival> rivals);

/// In the air, below `goal`: a rescue, once a flight, or a slow fall.
void rescue_in_air(const BotBody& body, const BotKit& kit, Vec3 goal, Vec3& facing);

/// On the ground: places a teleport circle to fall back to.
void place_circle(const BotBody& body, const BotKit& kit);

} // namespace halvoria::race
