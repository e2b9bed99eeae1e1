#pragma once

#include "course/piece.hpp"
#include "course/route.hpp"
#include "course/trap.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether a racer gets from one route point to the next: on foot, by a running jump, by a jump pad's throw or from
// the end of a ride. The texts are translated; their numbers have a decimal point in every language.
namespace halvoria::editor {

/// Why a move fails.
enum class MoveProblem : std::uint8_t { Far, High, Blocked, LandsEarly, Close, Missing };

/// The verdict on one move.
struct MoveCheck {
    /// A problem: `text` says why; otherwise it says how the move is made.
    bool bad = false;
    std::string text;
    MoveProblem problem = MoveProblem::Far;
    /// Where the move begins.
    Vec3 takeoff{0.0f};
    bool walk = false;

    bool operator==(const MoveCheck&) const = default;
};

/// The greatest rise that a jump makes.
inline constexpr float highest_jump = 1.25f;

/// Which pieces a check looks at: those near the move, or all of them, which gives the same verdicts more slowly.
enum class Search : std::uint8_t { Near, Everywhere };

/// Whether the site's own scenery (its buildings, rock and models, not the course's pieces) stands across the segment.
/// Empty where the world is not known: then only the pieces can be in the way.
using SceneryHit = std::function<bool(Vec3 from, Vec3 to)>;

/// From `from` to `to_position` on piece `to_piece`.
MoveCheck check_move(course::Pieces pieces, const course::RouteNode& from, std::size_t to_piece, Vec3 to_position,
                     Search search = Search::Near, const SceneryHit& scenery = {});

/// The throw of a jump pad on `from`.
MoveCheck check_pad_throw(course::Pieces pieces, const course::RouteNode& from, const course::RouteNode& to,
                          Search search = Search::Near, const SceneryHit& scenery = {});

/// The ride from whose far end the move from route point `point` is made: the ride that carries the point, unless a
/// jump pad throws from it. Null for any other move.
const course::CourseTrap* ride_end_move(std::span<const course::CourseTrap> traps, std::size_t point);

/// The moves into points `first` to `end` - 1, each from the point before. Needs 1 <= first and end <= points.
std::vector<MoveCheck> check_route(course::Pieces pieces, course::Route route,
                                   std::span<const course::CourseTrap> traps, std::size_t first, std::size_t end,
                                   Search search = Search::Near, const SceneryHit& scenery = {});

/// Whether the piece may make a difference to the move from `from` to `to`, as `Search::Near` sees it.
bool may_touch_move(const course::PlacedPiece& piece, Vec3 from, Vec3 to);

/// The player's short text for a failed move.
std::string plain_problem(const MoveCheck& verdict);

/// "Too high: at most 1.2 m above the piece before."
std::string plain_too_high();

/// A verdict as the status line shows it: capitalised, and a good move's numbers in the language's own form.
std::string signed_metres(bool bad, std::string_view text);

/// The first character in upper case.
std::string capitalise_first(std::string_view text);

} // namespace halvoria::editor
