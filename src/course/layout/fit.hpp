#pragma once

#include "course/layout/builder.hpp"

#include <cstddef>
#include <optional>

namespace halvoria::course {

struct FitRules {
    /// A piece that the candidate is meant to touch.
    std::optional<std::size_t> excluded;
    /// The candidate continues the route's last walk, and so may stand at its end.
    bool skip_last_segment = false;
};

/// The first reason why a piece may not join the course, which is also counted; nothing when it may.
std::optional<Misfit> find_misfit(CourseBuilder& builder, const PlacedPiece& candidate, const FitRules& rules);

inline bool piece_fits(CourseBuilder& builder, const PlacedPiece& candidate, const FitRules& rules = {}) {
    return !find_misfit(builder, candidate, rules);
}

/// Whether two pieces touch, or leave no room for a racer between them.
bool pieces_collide(const PlacedPiece& one, const PlacedPiece& other);

/// Whether the jump from `from` comes down on the piece of `to`, and close to it.
bool jump_lands_at(Pieces pieces, const RouteNode& from, const RouteNode& to);

} // namespace halvoria::course
