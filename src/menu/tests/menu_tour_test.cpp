/*
 * Checks two scripted picture runs, the menu tour and the flicker capture, by feeding their move
 * functions made-up times instead of running an app. A state object carries each run from call to
 * call, and the returned move says what is due in that frame: begin a step, send an action, take a
 * picture or exit.
 */
#include "menu/input/menu_tour.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

TEST(MenuTour, AFilterKeepsItsStepsInBothLanguages) {
    const auto steps = tour_steps("solo,eigene");
    // The filtered steps run through once in German and then again in English, so steps[2] is the
    // English "solo". Without a filter there are 7 for each language.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(tour_picture_name(steps[0]), "de-solo.png");
    EXPECT_EQ(tour_picture_name(steps[1]), "de-eigene.png");
    EXPECT_EQ(tour_picture_name(steps[3]), "en-eigene.png");
    EXPECT_EQ(tour_steps(std::nullopt).size(), 14u);
    EXPECT_TRUE(tour_steps("nichts").empty());
}

TEST(MenuTour, EachStepShowsFourSecondsAndIsPhotographedOnce) {
    TourState state;
    EXPECT_FALSE(next_tour_move(state, 10.0f, 4).begin) << "the start waits 20 s";
    std::vector<std::size_t> begun;
    std::vector<std::size_t> shot;
    float exit_at = 0.0f;
    // Steps of 0.25 are exact in a float, so the clock does not drift. The tour begins at 30 s, 20
    // s after the first call; 47.5 s does not yet count as past the end, so the exit comes at
    // 47.75. Until then exit_at stays 0 and keeps the loop going.
    for (float now = 10.0f; now < 60.0f && exit_at == 0.0f; now += 0.25f) {
        const TourMove move = next_tour_move(state, now, 4);
        if (move.begin) begun.push_back(*move.begin);
        if (move.shoot) shot.push_back(*move.shoot);
        if (move.exit) exit_at = now;
    }
    EXPECT_EQ(begun, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(shot, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(exit_at, 30.0f + 17.75f) << "17.5 s after the start, at the next frame";
}

TEST(MenuTour, StepsSetPageAndPicker) {
    // Mode, page and picker all start with values the community step must not leave, so each of
    // them has to be written.
    RaceChoice choice{.mode = Mode::Endlos};
    MenuScreen page = MenuScreen::Modes;
    MenuPicker picker = MenuPicker::Hero;
    const std::vector<course::OwnTrack> own{{.name = "Berg", .path = "berg.toml"}};
    apply_tour_step("community", choice, page, picker, own);
    EXPECT_EQ(page, MenuScreen::Own);
    EXPECT_EQ(picker, MenuPicker::Community);
    EXPECT_EQ(choice.mode, Mode::Solo);
    EXPECT_EQ(choice.own_course, own[0]);
    apply_tour_step("woche", choice, page, picker, own);
    EXPECT_EQ(page, MenuScreen::Setup);
    EXPECT_EQ(picker, MenuPicker::None);
    // Leaving the own page also drops the course that the step before had chosen.
    EXPECT_FALSE(choice.own_course);
}

TEST(FlickerCapture, FivePicturesAroundEachAction) {
    FlickerState state;
    std::vector<std::string> pictures;
    std::vector<Action> sent;
    std::size_t sent_with_picture = 0;
    bool exited = false;
    for (float now = 19.0f; now < 80.0f && !exited; now += 1.0f / 30.0f) {
        const FlickerMove move = next_flicker_move(state, now);
        if (move.shoot) pictures.push_back(flicker_picture_name(move.shoot->first, move.shoot->second));
        if (move.send) {
            sent.push_back(*move.send);
            sent_with_picture += move.shoot && move.shoot->second == 1 ? 1 : 0;
        }
        exited = move.exit;
    }
    EXPECT_TRUE(exited);
    EXPECT_EQ(pictures.size(), 50u);
    EXPECT_EQ(pictures[0], "00-0.png");
    // With five pictures for each action, index 16 is 3 * 5 + 1: the second picture of the fourth
    // action.
    EXPECT_EQ(pictures[16], "03-1.png");
    EXPECT_EQ(sent, std::vector<Action>(flicker_actions.begin(), flicker_actions.end()));
    EXPECT_EQ(sent_with_picture, 10u) << "frame 1 is photographed in the frame that queues the action";
}

} // namespace
} // namespace halvoria::menu
