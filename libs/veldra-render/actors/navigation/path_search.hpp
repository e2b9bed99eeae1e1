#pragma once

#include "veldra-render/actors/navigation/nav_grid.hpp"

#include <string_view>
#include <vector>

namespace veldra::render {

using Waypoints = std::vector<Vec3>;

struct WalkOutcome {
    Vec3 reached;
    /// For a developer: why the walk ended early, if it did.
    std::optional<std::string_view> obstacle{};
};

/// Tries the straight way between two points.
WalkOutcome walk_test(const Ground& ground, Vec3 from, Vec3 to);

/// The corners of a way from `start`, which is not among them, to `goal`, or as near to that as one can get.
/// Nothing when that is where one stands, or when there is no ground under either. Safe from any thread.
std::optional<Waypoints> find_path(const Ground& ground, const NavGrid& grid, Vec3 start, Vec3 goal);

} // namespace veldra::render
