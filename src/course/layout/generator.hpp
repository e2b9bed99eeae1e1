#pragma once

#include "course/course.hpp"
#include "course/ground.hpp"
#include "course/site.hpp"

#include <cstdint>
#include <functional>
#include <optional>

namespace halvoria::course {

/// Yards that each climbing section gains, before the site's `climb_scale`.
inline constexpr float section_climb = 12.0f;

/// Lays out a whole course: a dock, a stretch for each of the site's sections, a summit and the traps. The same
/// arguments always give the same course. It may fall short of the site's plan; the build job judges that.
/// Nothing only when `cancelled`, which is asked before every step, says so.
std::optional<Course> layout_course(const ShapeLookup& shapes, const GroundQuery& ground, const Site& site,
                                    std::uint64_t seed, const std::function<bool()>& cancelled = {});

} // namespace halvoria::course
