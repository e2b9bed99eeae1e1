/*
 * Checks the navigation in a running app, from gamepad input to the focus, the queued actions and
 * the Escape key. Buttons are placed at fixed spots, and after building a screen the tests run two
 * frames: one to lay it out, one for the navigation to find it. Longer runs stand for time, at 60
 * frames a second; 30 frames are enough for a lost focus to be given up.
 */
#include "base/pause_menu.hpp"
#include "ui/pad/navigation.hpp"
#include "ui/pad/tests/pad_app.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gmock/gmock.h>

namespace halvoria {
namespace {

using enum GamepadButton;
using testing::ElementsAre;
using testing::IsEmpty;

class PadNavigation : public PadApp {
protected:
    // Runs the search for candidates once more on the world as it stands and returns its verdict
    // on each button, as "action=verdict". Layout must have run before.
    std::vector<std::string> candidate_trace() {
        std::vector<std::string> trace;
        pad_candidates(world.query<Entity, const Action, const ComputedNode, Has<Primary>, Has<Preferred>>(),
                       world.resource<UiStack>(), world.query<const ChildOf>(), world.query<Entity, With<Aside>>(),
                       &trace);
        return trace;
    }

    // The change of phase is only requested here; the frame carries it out.
    void enter(Phase phase) {
        world.edit_resource<NextState<Phase>>().set(phase);
        frame();
    }

    bool escape_held() const { return world.resource<Keyboard>().pressed(KeyCode::Escape); }
};

TEST_F(PadNavigation, ReachesOnlyButtonsInFrontAtTheirCentre) {
    const auto buttons = screen();
    button_at(buttons, Action::Start, {100, 100});
    button_at(buttons, Action::Quit, {300, 100});
    button_at(buttons, Action::Feedback, {500, 100}).with(Visibility::Hidden);
    // Takes in (150, 120), the centre of Start. The centre alone decides, so Start is out of reach
    // although its sides still show.
    const Entity cover = root({.left = 120, .top = 90, .width = 60, .height = 60, .z = 10});
    root({.left = 280, .top = 90, .width = 60, .height = 60, .z = 10, .pick = Pick::Ignore});
    // Round: its box takes in the centre of the button at its corner, but its shape does not.
    root({.left = 700, .top = 300, .width = 100, .height = 100, .radius = fully_round, .z = 10});
    // Its centre (710, 310) is about 57 pixels from the centre of the round node, (750, 350),
    // whose radius is 50.
    button_at(buttons, Action::Settings, {700, 300}, {20, 20});
    frame();
    EXPECT_THAT(candidate_trace(),
                ElementsAre(fmt::format("Start=under {}", cover), "Quit=ok", "Feedback=hidden", "Settings=ok"));
}

TEST_F(PadNavigation, ClipRegionsAndTheirCornersHideButtons) {
    const auto list = root({.left = 100,
                            .top = 100,
                            .width = 200,
                            .height = 100,
                            .radius = 50,
                            .overflow = Overflow::Clip,
                            .pick = Pick::Ignore});
    // Lies in the list's box, but its centre (110, 110) is about 57 pixels from the centre of the
    // rounding, (150, 150), with a radius of 50. So nothing is found there.
    button_at(list, {Action::PickOwn, 0}, {0, 0}, {20, 20});
    button_at(list, {Action::PickOwn, 1}, {90, 40}, {20, 20});
    // Starts at 240, below the list's lower edge at 200, so it is clipped away whole and counts as
    // hidden.
    button_at(list, {Action::PickOwn, 2}, {90, 140});
    frame();
    EXPECT_THAT(candidate_trace(), ElementsAre("PickOwn(0)=nothing", "PickOwn(1)=ok", "PickOwn(2)=hidden"));
}

TEST_F(PadNavigation, MovesAndPressesTheFocus) {
    const auto buttons = screen();
    const Entity left = button_at(buttons, {Action::PickSite, 0}, {100, 100});
    const Entity right = button_at(buttons, {Action::PickSite, 1}, {300, 100});
    frame(2);
    EXPECT_EQ(focused(), left);
    EXPECT_FALSE(nav().active) << "a focus is placed, but shown only once the gamepad is used";

    tap(DPadRight);
    EXPECT_TRUE(nav().active);
    EXPECT_EQ(focused(), right);
    EXPECT_EQ(nav().ring, rect(right));
    EXPECT_THAT(sounds(), ElementsAre(1115u));
    tap(DPadRight);
    EXPECT_EQ(focused(), right) << "nothing further right";

    tap(South);
    EXPECT_THAT(take_actions(), ElementsAre(Action(Action::PickSite, 1)));
}

TEST_F(PadNavigation, BIsEscapeWhereverEscapeMeansBack) {
    hold(East);
    frame();
    EXPECT_TRUE(escape_held());
    EXPECT_FALSE(world.get<Gamepad>(pad)->just_pressed(East)) << "later systems see Escape, not B";
    hold(East, false);
    frame();
    EXPECT_FALSE(escape_held());

    enter(Phase::Racing);
    tap(East);
    // The tap ends with the frame after B went down, in which an Escape sent for it would be let
    // go; that trace is looked for here.
    EXPECT_FALSE(world.resource<Keyboard>().just_released(KeyCode::Escape)) << "in a race, B is the race's own";
    world.insert_resource(race::PauseMenu{.open = true});
    hold(East);
    frame();
    EXPECT_TRUE(escape_held()) << "the pause overlay is a menu";
    hold(East, false);
    frame();

    // Closed again, so that Escape in the editor cannot come from the overlay still being open.
    world.insert_resource(race::PauseMenu{});
    enter(Phase::Editor);
    hold(East);
    frame();
    EXPECT_TRUE(escape_held());
}

TEST_F(PadNavigation, TheDeviceLastUsedIsActive) {
    tap(South);
    ASSERT_TRUE(nav().active);
    world.send(MouseMoved{{3.0f, 0.0f}});
    frame();
    EXPECT_TRUE(nav().active) << "a nudge of the mouse";
    // About 3.16 long, enough to hand over to the mouse, where the 3.0 before was not.
    world.send(MouseMoved{{3.0f, 1.0f}});
    frame();
    EXPECT_FALSE(nav().active);

    hold(South);
    world.send(MouseButtonInput{MouseButton::Left, true});
    frame();
    EXPECT_TRUE(nav().active) << "within one frame the gamepad wins";
    // South is still held down. Only its press counted as use of the gamepad, so holding it does
    // not keep the keyboard from taking over.
    press_key(KeyCode::KeyA);
    EXPECT_FALSE(nav().active);
}

TEST_F(PadNavigation, WordingFollowsThePadLastPressed) {
    EXPECT_FALSE(nav().playstation);
    const Entity sony = connect(0x054C);
    tap(South, sony);
    EXPECT_TRUE(nav().playstation);
    tap(North);
    EXPECT_FALSE(nav().playstation);
}

TEST_F(PadNavigation, AHeldDirectionRepeatsAfterADelay) {
    const auto row = screen();
    constexpr int columns = 12;
    std::vector<Entity> buttons;
    buttons.reserve(columns);
    for (int column = 0; column < columns; ++column)
        buttons.push_back(button_at(row, {Action::PickHero, column}, {10.0f + 150.0f * column, 100}));
    frame(2);
    // The column of the focused button. It needs a focus to be there, hence the frames before its
    // first use.
    const auto place = [&] { return std::ranges::find(buttons, *focused()) - buttons.begin(); };

    hold(DPadRight);
    frame();
    EXPECT_EQ(place(), 1);
    // The first step was made at once. 22 frames are 0.367 s and 23 are 0.383 s, so the first
    // repeat falls on the 23rd; after that 6 frames, 0.1 s, are too few and 7, 0.117 s, are
    // enough.
    frame(22);
    EXPECT_EQ(place(), 1) << "0.37 s";
    frame();
    EXPECT_EQ(place(), 2) << "0.38 s";
    frame(6);
    EXPECT_EQ(place(), 2);
    frame();
    EXPECT_EQ(place(), 3) << "0.11 s later";
    // Release and new direction arrive in one frame, and the wait of the old direction must not
    // hold up the new one.
    hold(DPadRight, false);
    hold(DPadLeft);
    frame();
    EXPECT_EQ(place(), 2) << "a new direction moves at once";
}

TEST_F(PadNavigation, ARebuiltScreenKeepsTheFocusAndAPressWaitsForIt) {
    const auto page = screen();
    // Each call makes new entities, so only the action can tell that a button is the one from
    // before.
    const auto build = [&](float shift) {
        UiBuilder(page).clear();
        button_at(page, Action::HeroPrev, {100 + shift, 100});
        return button_at(page, Action::HeroNext, {300 + shift, 100});
    };
    build(0);
    frame(2);
    tap(DPadRight);
    // Rebuilt a little further on, with a frame in which neither button is there.
    UiBuilder(page).clear();
    frame();
    // Pressed once and not again: the action taken at the end comes from this press, remembered
    // until the button is back.
    hold(South);
    frame();
    EXPECT_THAT(take_actions(), IsEmpty()) << "the press waits for its button";
    const Entity again = build(20);
    frame(2);
    EXPECT_EQ(focused(), again);
    EXPECT_THAT(take_actions(), ElementsAre(Action(Action::HeroNext)));
}

TEST_F(PadNavigation, ClosingADialogReturnsTheFocusToWhereItWas) {
    const auto page = screen();
    button_at(page, Action::Start, {100, 100});
    button_at(page, Action::Friends, {300, 100});
    frame(2);
    tap(DPadRight);

    const auto dialog = root(overlay({.z = 50}));
    button_at(dialog, Action::CloseFriends, {600, 400});
    // Long enough for the covered Friends button to be given up and the focus to move into the
    // dialog.
    frame(30);
    EXPECT_EQ(*world.get<Action>(*focused()), Action(Action::CloseFriends)) << "the dialog covers the page";

    world.commands().despawn(dialog);
    // Start would be the choice on a fresh screen, being further left, so Friends shows that the
    // earlier focus was remembered.
    frame(2);
    EXPECT_EQ(*world.get<Action>(*focused()), Action(Action::Friends));
}

TEST_F(PadNavigation, PickingALobbyLeadsOnToItsJoinButton) {
    const auto page = screen();
    for (int row = 0; row < 4; ++row)
        button_at(page, {Action::LobbyPick, row}, {100, 100 + 60.0f * row});
    frame(2);
    for (int step = 0; step < 3; ++step)
        tap(DPadDown);
    tap(South);
    EXPECT_THAT(take_actions(), ElementsAre(Action(Action::LobbyPick, 3)));

    // The join button may come late, as when a lobby's details have to arrive first; the wish for
    // it has to last at least this half second.
    frame(30);
    const Entity join = button_at(page, {Action::JoinLobby, 3}, {400, 400});
    // A join button for another lobby, and higher up, so that neither the kind of action nor the
    // position alone leads to the right one.
    button_at(page, {Action::JoinLobby, 2}, {400, 300});
    frame(2);
    EXPECT_EQ(focused(), join);
}

TEST_F(PadNavigation, TracesItsFocusForTheDeveloper) {
    const ScopedEnv pad_script("HALVORIA_DEV_PAD", "");
    const ScopedEnv trace("HALVORIA_DEV_PAD_TRACE", "1");
    const LogCapture log;
    button_at(screen(), {Action::PickHero, 3}, {100, 100});
    frame(2);
    EXPECT_TRUE(log.contains("pad candidates: PickHero(3)=ok"));
    // The place is the button's centre, (100 + 50, 100 + 20). The text stops before the time,
    // whose value is left open.
    EXPECT_TRUE(log.contains("pad focus: PickHero(3) at Vec2(150.0, 120.0) (want None, before [], t "));
}

} // namespace
} // namespace halvoria
