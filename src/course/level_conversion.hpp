#pragma once

#include "course/course.hpp"
#include "course/level_file.hpp"

#include <optional>
#include <span>
#include <vector>

namespace halvoria::course {

/// Nothing when fewer than two route points stand on a piece. A model without a shape becomes a one-unit box.
std::optional<Course> course_from_level(const LevelFile& level, const ShapeLookup& shapes);

/// The site that a level names, or else the first one on its map.
SiteId site_of_level(const LevelFile& level);

std::vector<PlacedPiece> pieces_from_level(std::span<const PieceFile> records, const ShapeLookup& shapes);

/// Leaves out the points whose piece does not exist.
std::vector<RouteNode> valid_route_nodes(std::span<const NodeFile> records, Pieces pieces);

/// Raises periods to a second, and gives a platform without a reach the usual one of its kind.
std::vector<CourseTrap> traps_from_level(std::span<const TrapFile> records);

/// Rounds places to thousandths and trap values to hundredths, so that the text stays short and stable.
LevelFile level_file_of_course(const Course& course);

std::vector<PieceFile> pieces_to_level(Pieces pieces);
std::vector<NodeFile> route_to_level(Route route);
std::vector<TrapFile> traps_to_level(std::span<const CourseTrap> traps);

} // namespace halvoria::course
