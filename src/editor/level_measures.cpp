/*
 * Works out two figures from a saved level: its size, and a hardness from 1 to 5. Both functions
 * walk the route in order and compare neighbouring points, with index 2 of a position as the
 * height. They change nothing and keep no state.
 */
#include "editor/level_measures.hpp"

#include "course/level_conversion.hpp"
#include "editor/move_check.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvoria::editor {

CourseSize course_size(const course::LevelFile& level) {
    CourseSize size{.pieces = saturate_cast<std::uint32_t>(level.pieces.size()),
                    .points = saturate_cast<std::uint32_t>(level.route.size())};
    // Without a first point there is nothing to start low and high from, so length and height stay
    // 0.
    if (level.route.empty()) return size;
    float length = 0.0f;
    float low = level.route.front().at[2];
    float high = low;
    for (std::size_t i = 0; i < level.route.size(); ++i) {
        const auto& at = level.route[i].at;
        low = std::min(low, at[2]);
        high = std::max(high, at[2]);
        if (i > 0) {
            const auto& before = level.route[i - 1].at;
            // Only the ground distance counts: going from (0, 0, 0) to (3, 4, 10) adds 5, and the
            // 10 shows in the height alone.
            length += std::hypot(at[0] - before[0], at[1] - before[1]);
        }
    }
    size.length = round_to<std::uint32_t>(length);
    size.height = round_to<std::uint32_t>(std::max(high - low, 0.0f));
    return size;
}

std::uint8_t track_hardness(const course::LevelFile& level) {
    constexpr float long_jump = 6.0f;
    const float traps = static_cast<float>(level.traps.size());
    // At least 1, so that an empty route does not divide by zero below.
    const float points = static_cast<float>(std::max<std::size_t>(level.route.size(), 1));
    const std::vector<course::CourseTrap> course_traps = course::traps_from_level(level.traps);
    std::size_t jumps = 0;
    std::size_t long_jumps = 0;
    for (std::size_t i = 0; i + 1 < level.route.size(); ++i) {
        if (level.route[i].walk) continue;
        ++jumps;
        // The file keeps a ride's take-off with the platform at rest; the jump is made from its far end.
        const auto& takeoff = level.route[i].takeoff;
        Vec3 from(takeoff[0], takeoff[1], takeoff[2]);
        if (const course::CourseTrap* ride = ride_end_move(course_traps, i))
            from += engine_to_wow(ride->across * ride->reach);
        const auto& to = level.route[i + 1].at;
        if (std::hypot(to[0] - from.x, to[1] - from.y) > long_jump) ++long_jumps;
    }
    // With 20 points, 5 traps and 5 long jumps out of 10 this is 1 + 1.5 + 2 = 4.5, which the cast
    // below cuts to 4. Only a value of 5 or more gives 5.
    const float value = 1.0f + 6.0f * traps / points +
                        4.0f * static_cast<float>(long_jumps) / static_cast<float>(std::max<std::size_t>(jumps, 1));
    return static_cast<std::uint8_t>(std::clamp(value, 1.0f, 5.0f));
}

} // namespace halvoria::editor
