/*
 * Runs lay_traps over a long row of equal stones and checks which trap kinds appear and where.
 * OpenSky answers the survey's questions with fixed values that leave room for traps, so the
 * section, the reserved nodes and the distance between traps are what limits them. The seed is
 * fixed, which makes the result repeatable.
 */
#include "course/layout/trap_placement.hpp"

#include <set>

#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

/// Small stones with room all around. Section 1 is as hard as can be.
class OpenSky final : public TrapSurvey {
public:
    // Section 0 has difficulty 0 and section 1 has 1.
    float section_difficulty(std::size_t section) const override { return static_cast<float>(section); }
    // Frost has an ice weight above zero, unlike the other themes, and the test expects Ice among
    // the kinds.
    const Theme& section_theme(std::size_t) const override { return frost_theme; }
    bool open_below(Vec3) const override { return true; }
    float edge_distance(std::size_t, Vec3, Vec3) const override { return 1.2f; }
    float clear_run(std::size_t, Vec3, Vec3) const override { return 8.0f; }
};

TEST(TrapPlacement, SteppingStonesGetEveryJumpTrapButOnlyWhereAllowed) {
    std::vector<RouteNode> route;
    // The first 20 nodes are in the easy section and must stay free of traps other than ice.
    for (std::size_t node = 0; node < 400; ++node) {
        const Vec3 position(5.5f * static_cast<float>(node), 0.0f, 0.0f);
        route.push_back(
            {.piece = node, .section = node < 20 ? 0u : 1u, .position = position, .takeoff = position + axis_x});
    }
    std::vector<std::size_t> reserved;
    // Every third node is enough to close the whole stretch, because the neighbours of a reserved
    // node are barred too: 101 lies next to 100, and 102 next to 103. That is why the check below
    // leaves out 99 to 131.
    for (std::size_t node = 100; node <= 130; node += 3)
        reserved.push_back(node);

    std::set<TrapKind> kinds;
    std::set<bool> senses;
    std::size_t previous = 0;
    for (const CourseTrap& trap : lay_traps(route, reserved, OpenSky(), 42)) {
        kinds.insert(trap.kind);
        if (trap.kind == TrapKind::Spin) senses.insert(trap.reach > 0.0f);
        EXPECT_TRUE((trap.node >= 20 && trap.node < 99) || (trap.node > 131 && trap.node <= 396) ||
                    trap.kind == TrapKind::Ice)
            << trap.node;
        // Traps come in route order with at least one free node before each, except that ice may
        // follow directly.
        EXPECT_GE(trap.node, previous + (trap.kind == TrapKind::Ice ? 1 : 2));
        previous = trap.node;
    }
    using enum TrapKind;
    EXPECT_EQ(kinds, (std::set{SawPad, Fire, Crumble, Float, Slide, Ice, Wind, Spin}));
    EXPECT_EQ(senses.size(), 2u);
    // Eight nodes are too short a route for a trap, even in the hard section.
    EXPECT_TRUE(lay_traps(Route(route).last(8), {}, OpenSky(), 42).empty());
}

} // namespace
} // namespace halvoria::course
