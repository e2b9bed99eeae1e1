#pragma once

#include "course/course.hpp"
#include "course/layout/builder.hpp"
#include "course/site.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halvoria::course {

/// All traps for a course's pieces and route, ordered by node: random ones that get harder over `section_count`
/// sections, and those that make its set pieces work. Set pieces that lie outside the route are skipped.
std::vector<CourseTrap> lay_course_traps(const Course& course, const SetPieces& set_pieces, std::size_t section_count,
                                         const GroundQuery& ground, const Site& site, std::uint64_t seed);

/// The set pieces that a list of traps stands for.
SetPieces set_pieces_of(std::span<const CourseTrap> traps);

} // namespace halvoria::course
