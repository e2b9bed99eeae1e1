#pragma once

#include "course/route.hpp"
#include "course/theme.hpp"
#include "course/trap.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halvoria::course {

/// What the trap placement needs to know about the course around a route.
class TrapSurvey {
public:
    virtual ~TrapSurvey() = default;

    /// From 0, which keeps a section free of traps, to 1.
    virtual float section_difficulty(std::size_t section) const = 0;
    virtual const Theme& section_theme(std::size_t section) const = 0;
    /// Whether a totem may hover at the point.
    virtual bool open_below(Vec3 point) const = 0;
    /// Yards to the end of the piece's walkable top.
    virtual float edge_distance(std::size_t piece, Vec3 origin, Vec3 direction) const = 0;
    /// Yards that the piece could travel, downwards or sideways.
    virtual float clear_run(std::size_t piece, Vec3 origin, Vec3 direction) const = 0;
};

/// Chooses traps along a route from a seed, ordered by node. None lies at or next to a reserved node.
std::vector<CourseTrap> lay_traps(Route route, std::span<const std::size_t> reserved, const TrapSurvey& survey,
                                  std::uint64_t seed);

} // namespace halvoria::course
