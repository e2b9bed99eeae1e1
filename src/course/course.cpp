/*
 * Finds a piece's current offset by a linear search, and the section starts in one pass over the
 * route.
 */
#include "course/course.hpp"

#include <algorithm>

namespace halvoria::course {

Vec3 Course::offset_of(std::size_t piece) const {
    const auto found = std::ranges::find(moving_offsets, piece, &MovingOffset::piece);
    return found == moving_offsets.end() ? Vec3(0.0f) : found->offset;
}

std::vector<std::size_t> section_starts_of(Route route, std::size_t section_count) {
    std::vector<std::size_t> starts;
    std::size_t node = 0;
    for (std::size_t section = 1; section <= section_count; ++section) {
        // `node` carries over between sections: nodes in sections 1, 1, 3 give starts 0, 2, 2. An
        // empty route gives zeros.
        while (node + 1 < route.size() && route[node].section < section)
            ++node;
        starts.push_back(node);
    }
    return starts;
}

} // namespace halvoria::course
