#pragma once

#include "base/site_id.hpp"
#include "course/piece.hpp"
#include "course/piece_grid.hpp"
#include "course/route.hpp"
#include "course/trap.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace halvoria::course {

/// How far a trap has carried a piece from its place.
struct MovingOffset {
    std::size_t piece = 0;
    Vec3 offset{0.0f};

    bool operator==(const MovingOffset&) const = default;
};

/// A course that can be raced, in engine coordinates. The questions to ask of it are in queries.hpp.
struct Course {
    std::string name;
    std::vector<PlacedPiece> pieces;
    /// From the start to the summit. Every node names an existing piece.
    std::vector<RouteNode> route;
    /// For each of `sections`, the route node where it begins.
    std::vector<std::size_t> section_starts;
    std::vector<std::string> sections;
    std::vector<CourseTrap> traps;
    /// Kept up to date by the trap systems. A piece that is not listed is at its place.
    std::vector<MovingOffset> moving_offsets;
    float water_level = 0.0f;
    /// The position of the last route node.
    Vec3 end{0.0f};
    /// The point, at the water level, that the course winds around.
    Vec3 axis{0.0f};
    SiteId site = SiteId::Fennhalde;
    /// Filled for the course that is raced, once it is in place; `piece_under` walks all pieces without it.
    PieceGridSlot piece_grid;

    /// The summit's height above the water.
    [[nodiscard]] float climb() const { return end.y - water_level; }

    /// The piece's entry of `moving_offsets`, or zero.
    [[nodiscard]] Vec3 offset_of(std::size_t piece) const;

    bool operator==(const Course&) const = default;
};

/// For sections 1 to `section_count`, the first node that is at least that far; the last node when none is.
std::vector<std::size_t> section_starts_of(Route route, std::size_t section_count);

} // namespace halvoria::course
