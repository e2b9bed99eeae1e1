#pragma once

#include "base/prelude.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstdint>
#include <optional>

// Abilities that land on a spot of the course: the grapple hook and the leap.
namespace halvoria::combat {

/// No slot is being aimed.
inline constexpr std::uint8_t not_aiming = 255;

/// Resource: the spot that the player is choosing with the mouse.
struct Aiming {
    /// The course under the cursor.
    std::optional<Vec3> point{};
    /// That point, when it is a valid landing spot.
    std::optional<Vec3> spot{};
    std::uint8_t slot = not_aiming;

    bool aiming() const { return slot != not_aiming; }

    bool operator==(const Aiming&) const = default;
};

/// Component of a racer that a grapple hook pulls towards its spot.
struct Hooked {
    /// The flying hook, the rope from the hand, and the anchor at the spot once the hook has caught.
    std::optional<Entity> head{};
    std::optional<Entity> rope{};
    std::optional<Entity> anchor{};
    Vec3 target{0.0f};
    /// Seconds since the throw, that the hook needs to reach the spot, and that the pull may last after that.
    float elapsed = 0.0f;
    float flight = 0.0f;
    float pull_limit = 0.0f;
    /// The racer's translation in the previous frame.
    Vec3 last{0.0f};
};

} // namespace halvoria::combat

namespace halvoria::hud {

/// A text of the race display, filled by the aiming of the race.
struct AimHint {};

} // namespace halvoria::hud
