/*
 * Checks the rules that choose a focus, without an app: candidates are made by hand and passed to
 * plain functions. They cover where the focus starts, where a direction leads, which button may
 * stand in for a lost one, how a stick becomes a direction and how many earlier focuses are
 * remembered. Results are indices into the list of candidates, so the order in which a test builds
 * its list matters.
 */
#include "ui/pad/focus_rules.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace halvoria {
namespace {

PadCandidate at(Vec2 corner, Action action, Vec2 size = {100, 40}) {
    // Counts on across the tests, so that no two calls give the same node, even for equal places
    // and actions.
    static std::uint32_t next_node = 1;
    return {.rect = Rect::from_size(corner, size), .action = action, .node = {next_node++, 1}};
}

TEST(FirstFocus, PrefersPrimaryThenPreferredThenTheTopLeftOfTheFrontLayer) {
    std::vector<PadCandidate> screen{at({300, 100}, Action::Quit), at({100, 105}, Action::Feedback),
                                     at({500, 300}, Action::Start), at({20, 300}, Action::Settings)};
    // Tops at 100 and 105 are in one row of 24 pixels, so the left one is first.
    EXPECT_EQ(first_focus(screen), 1u);
    // Each mark is added while the weaker one stays, so the result shows which of them wins:
    // preferred beats position, and primary beats preferred.
    screen[3].preferred = true;
    EXPECT_EQ(first_focus(screen), 3u);
    screen[2].primary = true;
    EXPECT_EQ(first_focus(screen), 2u);

    screen.push_back(at({600, 500}, Action::CloseSettings));
    // The layer is compared before the marks: this button has none, yet it wins over the primary
    // one on layer 0.
    screen.back().layer = 50;
    EXPECT_EQ(first_focus(screen), 4u) << "a window over the screen takes the focus";
    EXPECT_FALSE(first_focus({}));
}

TEST(FirstFocus, PassesOverNoticesAsideUnlessThereIsNothingElse) {
    std::vector<PadCandidate> screen{at({100, 100}, Action::NewsUnfold), at({300, 400}, Action::Quit),
                                     at({100, 500}, {Action::OpenMode, 0})};
    screen[0].layer = 45;
    screen[0].aside = true;
    screen[2].preferred = true;
    EXPECT_EQ(first_focus(screen), 2u)
        << "the screen's own choice, though the notice stands higher and is stacked over";
    screen[2].preferred = false;
    // With no marks left, position decides among the buttons that are not aside: Quit's top is
    // 400, OpenMode's 500.
    EXPECT_EQ(first_focus(screen), 1u);

    screen.push_back(at({600, 500}, Action::CloseSettings));
    // Below the notice's 45 on purpose, as a notice aside does not count even against a lower
    // window.
    screen.back().layer = 30;
    EXPECT_EQ(first_focus(screen), 3u) << "a window over the screen still takes the focus";
    EXPECT_EQ(first_focus(std::span(screen).first(1)), 0u) << "a notice alone";

    screen.pop_back();
    // Being primary lifts the notice back into the ordinary comparison, where its layer 45 beats
    // the other primary button on layer 0.
    screen[0].primary = true;
    screen[2].primary = true;
    EXPECT_EQ(first_focus(screen), 0u) << "a notice with a primary answer of its own asks first";
}

TEST(NextInDirection, GoesToTheNearestButtonInLine) {
    // Three buttons in a row, the fourth below the gap between the first two, and the fifth far
    // below the first.
    const std::vector<PadCandidate> grid{
        at({100, 100}, {Action::PickHero, 0}), at({220, 100}, {Action::PickHero, 1}),
        at({340, 100}, {Action::PickHero, 2}), at({160, 160}, {Action::PickHero, 3}),
        at({100, 400}, {Action::PickHero, 4}),
    };
    struct Case {
        std::size_t from;
        IVec2 direction;
        std::optional<std::size_t> to;
    };
    // From 0 down, button 3 is only partly in line but 20 pixels away, while 4 is exactly in line
    // and 260 away; the near one wins. From 3 up, 0 and 1 are equally far, their centres 60 to
    // either side, and the earlier one is taken. At the end of the row there is no wrapping round.
    for (const auto& [from, direction, to] : {
             Case{0, {1, 0}, 1},
             Case{1, {1, 0}, 2},
             Case{2, {1, 0}, std::nullopt},
             Case{1, {-1, 0}, 0},
             Case{0, {0, 1}, 3},
             Case{1, {0, 1}, 3},
             Case{3, {0, 1}, 4},
             Case{4, {0, -1}, 3},
             Case{3, {0, -1}, 0},
         }) {
        EXPECT_EQ(next_in_direction(grid, grid[from], direction), to)
            << from << " towards " << direction.x << ',' << direction.y;
    }
}

TEST(NextInDirection, AllowsHalfTheSmallerSizeOfOverlap) {
    const std::vector<PadCandidate> row{at({100, 100}, Action::Start, {100, 40}),
                                        at({160, 100}, Action::Quit, {100, 40}),
                                        at({130, 100}, Action::Feedback, {100, 40})};
    EXPECT_EQ(next_in_direction(row, row[0], {1, 0}), 1u) << "overlaps by 40, less than half of 100";
    EXPECT_EQ(next_in_direction(std::span(row).first(1), row[0], {1, 0}), std::nullopt);
    const std::vector<PadCandidate> deep{row[0], row[2]};
    EXPECT_EQ(next_in_direction(deep, deep[0], {1, 0}), std::nullopt) << "overlaps by 70";
}

TEST(LookAlike, IsTheSameButtonWithAnotherAction) {
    const FocusSlot lost{Action::ToggleGhost, Rect::from_size({100, 100}, {100, 40}), 0};
    // The second is 8 and 4 pixels off with the same size. The third has the very same centre as
    // the lost button, (150, 120), and fails on its width alone.
    const std::vector<PadCandidate> screen{at({300, 100}, Action::Start), at({108, 104}, Action::ToggleWeather),
                                           at({80, 100}, Action::ToggleAttacks, {140, 40})};
    EXPECT_EQ(look_alike(screen, lost), 1u);
    EXPECT_FALSE(look_alike(std::span(screen).last(1), lost)) << "40 wider is more than 0.3 of 100";
    FocusSlot other_layer = lost;
    other_layer.layer = 5;
    EXPECT_FALSE(look_alike(screen, other_layer));
}

TEST(StickDirection, CountsBeyondTheThresholdAndDiagonalsAsVertical) {
    EXPECT_EQ(stick_direction({0.7f, 0.1f}), IVec2(1, 0));
    EXPECT_EQ(stick_direction({0.0f, 0.8f}), IVec2(0, -1));
    // Neither axis is beyond 0.5, yet the stick is about 0.71 from its centre, which counts, while
    // 0.5 along one axis does not. The stick's y points up and the screen's down, hence the
    // changed sign.
    EXPECT_EQ(stick_direction({0.5f, -0.5f}), IVec2(0, 1));
    EXPECT_FALSE(stick_direction({0.5f, 0.0f}));
}

TEST(FocusHistory, KeepsTheNewestEight) {
    std::vector<std::pair<Action, Vec2>> history;
    // Ten are remembered, 0 to 9, so 0 and 1 have to drop out at the front.
    for (int site = 0; site < 10; ++site)
        remember(history, {Action(Action::PickSite, site), Rect::from_size({0, 0}, {10, 10}), 0});
    ASSERT_EQ(history.size(), history_length);
    EXPECT_EQ(history.front().first, Action(Action::PickSite, 2));
    EXPECT_EQ(history.back().second, Vec2(5, 5));
}

} // namespace
} // namespace halvoria
