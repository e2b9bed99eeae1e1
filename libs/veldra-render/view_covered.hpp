#pragma once

#include <cstddef>

// Whether what streams in can be seen yet.
namespace veldra::render {

/// Resource: present while a screen covers the whole view, as a loading screen does. What streams in meanwhile is not
/// seen, so the budgets that spread its hand-over across frames to keep them smooth before the player's eyes are
/// raised: a start then waits for the loading threads, not for a count of frames.
struct ViewCovered {};

/// How many times a frame's hand-over budget grows while the view is covered. Higher, and the covering screen's own
/// frames, which still move, stutter while a site arrives.
inline constexpr std::size_t covered_budget_factor = 4;

/// `budget`, raised while the view is covered.
constexpr std::size_t hand_over_budget(std::size_t budget, const ViewCovered* covered) {
    return covered ? budget * covered_budget_factor : budget;
}

} // namespace veldra::render
