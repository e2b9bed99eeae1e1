#pragma once

#include "course/piece.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

// Whether a racer can make a move, found by playing it through over the pieces' shapes.
namespace halvoria::course {

/// Yards per second, on the ground and in the air.
inline constexpr float run_speed = 7.0f;
/// Yards per second upwards at take-off.
inline constexpr float jump_speed = 7.96f;
/// Yards per second squared.
inline constexpr float gravity = 19.29f;
/// The highest ledge that a racer walks up.
inline constexpr float probe_height = 0.55f;
inline constexpr float body_height = 1.6f;

/// How far a jump carries that lands `rise` above its take-off; nothing when no jump gets that high.
std::optional<float> jump_reach(float rise);

struct JumpOutcome {
    enum class Kind : std::uint8_t {
        Landed,
        /// Ran into a piece, or came down where there is no room to stand.
        Blocked,
        /// Fell past everything.
        Missed,
    };

    Kind kind = Kind::Missed;
    /// The piece and the point on its top, when landed.
    std::size_t piece = 0;
    Vec3 landing{0.0f};

    [[nodiscard]] bool landed() const { return kind == Kind::Landed; }
    [[nodiscard]] bool landed_on(std::size_t index) const { return landed() && piece == index; }
};

/// The indices, ascending, of the pieces whose footprint's circle comes within `margin` of (x, z).
std::vector<std::size_t> pieces_near(Pieces pieces, float x, float z, float margin);

/// Flies a running jump from the feet at `start`. An upward part of `direction` adds to the take-off speed.
JumpOutcome jump_sim(Pieces pieces, Vec3 start, Vec3 direction);

/// Walks the straight line between two points. The error says, for a developer, what was in the way.
std::expected<void, std::string> walk_check(Pieces pieces, Vec3 from, Vec3 to);

} // namespace halvoria::course
