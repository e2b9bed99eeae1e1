// What a laid-out course must hold, whichever shapes it was laid out from.
#pragma once

#include "course/build_job.hpp"
#include "course/course.hpp"
#include "course/layout/fit.hpp"

#include <cstddef>
#include <set>
#include <vector>

namespace halvoria::course {

/// The route nodes whose jump to the next one, simulated again, does not land. A walk does not jump, nor does a node
/// that a pad throws or a ride carries.
inline std::vector<std::size_t> jumps_that_miss(const Course& course) {
    std::set<std::size_t> carried;
    for (const CourseTrap& trap : course.traps) {
        if (trap.kind == TrapKind::Pad) carried.insert(trap.node);
        if (trap.kind == TrapKind::Ride) carried.insert(trap.node + 1);
    }
    std::vector<std::size_t> missed;
    for (std::size_t node = 0; node + 1 < course.route.size(); ++node) {
        if (course.route[node].walk || carried.contains(node)) continue;
        if (!jump_lands_at(course.pieces, course.route[node], course.route[node + 1])) missed.push_back(node);
    }
    return missed;
}

/// Whether the layout came up to its plan. Kueste has one flat section, which seldom has room for all three set
/// pieces.
inline bool meets_plan(const Course& course) {
    const LayoutGrade grade = grade_layout(course);
    if (course.site != SiteId::Kueste) return grade.good_enough();
    return grade.high_enough() && grade.full_sections == grade.wanted_sections;
}

} // namespace halvoria::course
