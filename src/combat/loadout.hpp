#pragma once

#include "base/prelude.hpp"
#include "base/race_choice.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// What every racer carries of its abilities: what is equipped, what cools down, what runs on it and what it wants.
namespace halvoria::combat {

/// Component: an ability index for each slot. Nothing checks that an ability belongs to its slot.
struct Loadout {
    std::array<std::size_t, slot_count> slots{};

    bool operator==(const Loadout&) const = default;
};

/// Component: seconds until the ability of each slot can be used again; 0 is ready.
struct Cooldowns {
    std::array<float, slot_count> seconds{};

    bool ready(std::size_t slot) const { return slot < seconds.size() && seconds[slot] <= 0.0f; }

    bool operator==(const Cooldowns&) const = default;
};

/// A Demonic Circle that stands: where the caster stood, and at which route node.
struct CircleSpot {
    Entity entity{};
    Vec3 position{0.0f};
    std::optional<std::size_t> node{};

    bool operator==(const CircleSpot&) const = default;
};

/// Component: the effects running on a racer. Each lasts while its seconds are above 0.
struct Buffs {
    std::optional<CircleSpot> circle{};
    float sprint = 0.0f;
    /// On the run speed.
    float sprint_factor = 1.0f;
    float slow_fall = 0.0f;
    /// Metres per second.
    float max_fall = 0.0f;
    /// No walking or running.
    float root = 0.0f;
    /// No walking, running, jumping or casting.
    float stun = 0.0f;
    float slow = 0.0f;
    /// On the walk and run speeds.
    float slow_factor = 1.0f;

    bool operator==(const Buffs&) const = default;
};

/// Component: what the racer wants to cast. The casting system takes it every frame, so a wish lasts one frame.
struct Intent {
    /// Where a grapple or a leap is aimed.
    std::optional<Vec3> spot{};
    /// The rival picked as target.
    std::optional<Entity> target{};
    /// Place a new circle even though one stands.
    bool new_circle = false;
    std::optional<std::uint8_t> slot{};

    bool operator==(const Intent&) const = default;
};

/// Component of a circle's entity: the racer that owns it.
struct CircleOf {
    Entity owner{};
};

/// Component: a spell visual to play where the racer next lands.
struct LandVisual {
    std::uint32_t spell = 0;
    /// Seconds in which the racer must leave the ground.
    float time_left = 4.0f;
    bool airborne_seen = false;
};

} // namespace halvoria::combat
