/*
 * Drives the title menu's input with simulated keys, pad buttons and queued actions, and reads the
 * result from the resources it changes: page, picker, race choice, pending start and phase. A
 * start runs in stages: it files a wanted course and raises the curtain, then waits for the
 * course's pieces to answer, and only then asks for the countdown. The fixture registers the input
 * system by itself, without drawn pages, so tests spawn by hand whatever cards or course pieces
 * they need. The last test uses an app of its own to check the registration function instead.
 */
#include "base/spells.hpp"
#include "course/own_tracks.hpp"
#include "menu/input/menu_input.hpp"
#include "menu/input/menu_input_systems.hpp"
#include "menu/input/setup_switches.hpp"
#include "menu/input/start_gate.hpp"
#include "menu/tests/menu_app.hpp"
#include "online/net_race_plugin.hpp"
#include "online/net_version.hpp"
#include "ui/marks.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

using combat::AbilityDef;
using combat::Slot;
using course::SiteId;

/// The title menu with nothing but its input, on a fresh saves folder.
class MenuInput : public testing::Test {
protected:
    MenuInput() {
        // The tests count on this order: the movement abilities land at indices 1, 2 and 5, with
        // an attack and a rescue between the last two.
        combat::AbilityList abilities;
        for (const Slot slot :
             {Slot::Basic, Slot::Movement, Slot::Movement, Slot::Attack, Slot::Rescue, Slot::Movement})
            abilities.list.push_back(AbilityDef{.id = "faehigkeit", .slot = slot});
        app.init_state(Phase::Title);
        app.insert_resource(std::move(abilities));
        app.init_resource<RaceChoice, Settings, halvoria::profile::Profile, editor::EditorRun, course::PendingCourse,
                          Streamer, profile::ProfileView, lobby::LobbyBrowse, MenuScreen, MenuPicker, StartPending,
                          course::WantedCourse, UiActions, course::OwnTrackFiles>();
        app.add(First, group(course::watch_own_tracks));
        // The input runs in the title alone, so once the countdown has begun keys and actions no
        // longer reach it.
        app.add(Update, group(menu_input).run_if(in_state(Phase::Title)));
        app.update();
    }

    // Holds the key for one frame and lets go in the next, so that the same key can be pressed
    // again as a new press.
    void press(KeyCode key) {
        world.send(KeyboardInput{.code = key});
        app.update();
        world.send(KeyboardInput{.code = key, .pressed = false});
        app.update();
    }

    // Queues the action directly, as a button would, because this app draws no buttons; its effect
    // can be read after the one update.
    void click(Action action) {
        world.edit_resource<UiActions>().push(action);
        app.update();
    }

    const RaceChoice& choice() { return world.resource<RaceChoice>(); }
    MenuPicker picker() { return world.resource<MenuPicker>(); }
    // Empty while no start is pending, otherwise how far the wait for the course has come.
    std::optional<float> curtain() { return world.resource<StartPending>().progress; }
    Phase phase() { return world.resource<State<Phase>>().get(); }

    // The order of these members matters: the folder exists before the variable names it, and both
    // are there before the app runs its first systems. Destruction goes the other way, so the app
    // is gone before the variable and the folder are.
    const TempFolder saves;
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
    App app;
    World& world = app.world();
};

TEST_F(MenuInput, ChoosesModeHeroAndAbilitiesAndStartsOnceTheCourseStands) {
    press(KeyCode::Digit2);
    EXPECT_EQ(world.resource<MenuScreen>(), MenuScreen::Setup);
    EXPECT_EQ(choice().mode, Mode::Solo);

    click(Action::HeroGrid);
    EXPECT_EQ(picker(), MenuPicker::Hero);
    press(KeyCode::ArrowRight);
    EXPECT_EQ(choice().hero, 1u);
    click({Action::PickHero, 5});
    EXPECT_EQ(choice().hero, 5u);
    EXPECT_EQ(picker(), MenuPicker::None);

    click({Action::SlotPicker, 1});
    EXPECT_EQ(picker(), MenuPicker::of_slot(1));
    press(KeyCode::Escape);
    EXPECT_EQ(picker(), MenuPicker::None) << "Escape closes the picker and leaves the page";
    EXPECT_EQ(world.resource<MenuScreen>(), MenuScreen::Setup);
    click({Action::SlotPicker, 1});
    click({Action::PickAbility, 1, 2});
    EXPECT_EQ(choice().loadout[1], 2u);
    // Digits depend on the page: Digit2 chose a mode on the mode page, while here Digit1 steps
    // slot 1 onwards from ability 2, past 3 and 4, which belong to other slots, to 5.
    press(KeyCode::Digit1);
    EXPECT_EQ(choice().loadout[1], 5u) << "the movement key steps to the slot's next ability";
    press(KeyCode::ArrowDown);
    EXPECT_EQ(choice().site, SiteId::Kristallsee);

    press(KeyCode::Enter);
    // No course stands yet, so Enter can only file the request and hold the curtain at its waiting
    // mark.
    EXPECT_EQ(curtain(), waiting_progress);
    EXPECT_EQ(world.resource<course::WantedCourse>().request, course::BuiltFrom::level(SiteId::Kristallsee));

    // These lines play the part of the course builder: the source matches the request, and two
    // pieces exist, of which only the first has its model.
    world.insert_resource(course::BuiltFrom::level(SiteId::Kristallsee));
    world.insert_resource(course::Course{});
    const Entity first = world.spawn(course::CoursePiece{}, render::ModelSpawned{});
    const Entity second = world.spawn(course::CoursePiece{});
    app.update();
    ASSERT_TRUE(curtain());
    // One of two pieces has answered, which puts the progress at 0.625; the second still holds the
    // phase back.
    EXPECT_FLOAT_EQ(*curtain(), 0.625f);
    EXPECT_EQ(phase(), Phase::Title);

    world.insert(second, render::ModelFailed{"missing"});
    app.update();
    // The change takes two frames: the first update only files the countdown as the next phase,
    // and the second enters it and leaves the curtain empty.
    EXPECT_EQ(world.resource<NextState<Phase>>().pending(), Phase::Countdown) << "a failed model counts as answered";
    app.update();
    EXPECT_EQ(phase(), Phase::Countdown);
    EXPECT_EQ(curtain(), std::nullopt);
    (void)first;
}

TEST_F(MenuInput, ThePadDrivesTheSameMenu) {
    // A pad is an entity that its events refer to, and it is announced as connected a frame before
    // its first button.
    const Entity pad = world.spawn();
    world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Connected{.name = "Pad"}});
    app.update();
    auto tap = [&](GamepadButton button) {
        world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Button{.button = button, .pressed = true}});
        app.update();
        world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Button{.button = button, .pressed = false}});
        app.update();
    };
    tap(GamepadButton::Start);
    EXPECT_EQ(world.resource<MenuScreen>(), MenuScreen::Setup) << "Start goes on with the current mode";
    tap(GamepadButton::LeftTrigger);
    EXPECT_EQ(choice().hero, 0u) << "the triggers are no hero keys";
    // One step back from hero 0 wraps round to the last index, 28.
    tap(GamepadButton::LeftShoulder);
    EXPECT_EQ(choice().hero, 28u);
    // The same button now starts the race, because the first press has already moved on from the
    // mode page.
    tap(GamepadButton::Start);
    EXPECT_EQ(curtain(), waiting_progress);
}

TEST_F(MenuInput, LeavingThePageCancelsTheStart) {
    click({Action::OpenMode, Mode::Wettkampf});
    click(Action::Start);
    EXPECT_TRUE(curtain());
    // Going back drops the pending start within the same update, so the curtain is empty again.
    click(Action::MenuBack);
    EXPECT_EQ(curtain(), std::nullopt);
    world.insert_resource(course::BuiltFrom::level(SiteId::Fennhalde));
    world.insert_resource(course::Course{});
    world.spawn(course::CoursePiece{}, render::ModelSpawned{});
    app.update();
    EXPECT_EQ(phase(), Phase::Title);
}

TEST_F(MenuInput, TheFriendsKeyReachesTheQueueInTheNextFrame) {
    // The key is sent by hand because press would run a second frame before the queue is looked
    // at.
    world.send(KeyboardInput{.code = KeyCode::Digit6});
    app.update();
    EXPECT_TRUE(world.resource<UiActions>().contains(Action::Friends));
}

/// A member who waits in the title when the leader starts: on the mode page with the pointer resting on a card, or
/// on the own tracks page without a track. Either way the race is the leader's.
TEST_F(MenuInput, AFollowedGroupStartRacesTheLeadersRaceWhereverTheMemberWaits) {
    // The fixture has neither the switches nor the net plugin, yet here the mode has to follow the
    // pointer and a NetStart has to be taken in.
    app.init_resource<HeroPreview, PadNav>();
    app.add(Update, group(setup_switches).run_if(in_state(Phase::Title)));
    app.add_plugin<online::NetRacePlugin>();
    go_online(world, Lobby::Member);
    // Takes the place of a drawn mode card with the pointer on it; index 3 is the Wochenturm, as
    // the check below shows.
    const Entity weekly = world.spawn(Style{.border = 1}, Hover{.over = true}, ModeCard{.index = 3});
    world.send(MouseMoved{{1.0f, 0.0f}});
    app.update(2);
    ASSERT_EQ(choice().mode, Mode::Wochenturm) << "on the mode page the mode follows the pointer";

    // The message names another mode than the hovered card, so the checks tell whose choice won.
    // Three frames give that card, still under the pointer in the first call, time to pull the
    // mode back if it could.
    const auto leader_starts = [&](double at) {
        world.send(online::NetStart{
            .setup = Value::Object{{"v", online::net_version()}, {"mode", "Wettkampf"}, {"site", "Kristallsee"}},
            .at = at});
        app.update(3);
        EXPECT_EQ(curtain(), waiting_progress);
        EXPECT_EQ(choice().mode, Mode::Wettkampf);
        EXPECT_EQ(world.resource<course::WantedCourse>().request, course::BuiltFrom::level(SiteId::Kristallsee));
    };
    leader_starts(1000.0);

    // That race is over when the member is back in the title.
    world.edit_resource<online::NetRace>().active = false;
    // The first start is still waiting for its course. It has to be dropped here, or its curtain
    // would still be up when the second start is checked.
    click(Action::MenuBack);
    world.despawn(weekly);
    click(Action::OpenOwn);
    ASSERT_EQ(world.resource<MenuScreen>(), MenuScreen::Own);
    click(Action::Start);
    ASSERT_EQ(curtain(), std::nullopt) << "the member's own start from there needs a track";
    leader_starts(2000.0);
}

TEST_F(MenuInput, QuitEndsTheApp) {
    click(Action::Quit);
    EXPECT_EQ(app.exit_status(), 0);
}

} // namespace
} // namespace halvoria::menu

namespace halvoria::menu {
namespace {

// The fixture would register menu_input itself, so this test builds a bare app. The first update
// has to bring one root and one music entity, and the queued action then shows that the input runs
// too.
TEST(MenuInputSystems, TheTitleGetsItsBackdropMusicAndInput) {
    const TempFolder saves;
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
    App app;
    app.init_state(Phase::Title);
    app.init_resource<RaceChoice, Settings, halvoria::profile::Profile, combat::AbilityList, combat::Spells,
                      profile::ProfileView, lobby::LobbyBrowse, MenuScreen, MenuPicker, course::WantedCourse, UiActions,
                      PadNav>();
    add_menu_input_systems(app);
    app.update();
    EXPECT_EQ(app.world().query<const MenuRoot>().count(), 1u);
    EXPECT_EQ(app.world().query<const MenuMusic>().count(), 1u);
    app.world().edit_resource<UiActions>().push({Action::OpenMode, Mode::Endlos});
    app.update();
    EXPECT_EQ(app.world().resource<MenuScreen>(), MenuScreen::Setup);
}

} // namespace
} // namespace halvoria::menu
