#pragma once

#include "course/level_file.hpp"

#include <cstdint>

// What the share panel and the community's cards say of a level: its size and how hard it is.
namespace halvoria::editor {

/// Pieces, points, route length and climb of a level, in whole metres.
struct CourseSize {
    std::uint32_t pieces = 0;
    std::uint32_t points = 0;
    std::uint32_t length = 0;
    std::uint32_t height = 0;
};
CourseSize course_size(const course::LevelFile& level);

/// From 1 to 5, by traps and long jumps.
std::uint8_t track_hardness(const course::LevelFile& level);

} // namespace halvoria::editor
