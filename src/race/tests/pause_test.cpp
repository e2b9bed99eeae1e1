/*
 * Drives toggle_pause, pause_actions and spectate_next in a small world and checks what keys and
 * menu actions do to the pause menu, the game clock, the player's control and the phase. A Paused
 * fixture starts in Phase::Racing, key() or a push to UiActions brings the input, and the tests
 * read the world after the frames that follow. A change of phase is looked for one frame after the
 * action that asks for it.
 */
#include "race/race_systems.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

struct Paused {
    Paused() {
        world.insert_resource(PauseMenu{});
        world.insert_resource(UiActions{});
        world.insert_resource(RaceClock{});
        world.insert_resource(Racers{});
        world.insert_resource(editor::EditorRun{});
        app.init_state(Phase::Racing);
        // The chain fixes the order within a frame, and the condition stops all three systems once
        // the phase is no longer Racing.
        app.add(Update, chain(toggle_pause, pause_actions, spectate_next).run_if(in_state(Phase::Racing)));
        app.update();
    }

    void key(KeyCode code) {
        // Press and release take a frame each, so one call runs two frames and the next call
        // counts as a new press.
        world.send(KeyboardInput{.code = code});
        app.update();
        world.send(KeyboardInput{.code = code, .pressed = false});
        app.update();
    }

    App app;
    // Refers into app and has to stay declared below it, since members are initialised in the
    // order of declaration.
    World& world = app.world();
};

TEST(Pause, EscapeOpensAndClosesTheOverlayAndStopsTheClockMeanwhile) {
    Paused race;
    race.key(KeyCode::Escape);
    EXPECT_TRUE(race.world.resource<PauseMenu>().open);
    EXPECT_TRUE(race.world.resource<GameClock>().is_paused());
    race.app.update(3);
    EXPECT_TRUE(race.world.resource<PauseMenu>().open) << "holding the key toggles once";
    race.key(KeyCode::Escape);
    EXPECT_FALSE(race.world.resource<PauseMenu>().open);
    EXPECT_FALSE(race.world.resource<GameClock>().is_paused());
}

TEST(Pause, AGroupRaceGoesOnAndOnlyThePlayersControlWaits) {
    Paused race;
    race.world.insert_resource(online::NetRace{.active = true});
    render::Unit walking;
    walking.state = render::UnitState::Walking;
    const Entity player = race.world.spawn(Racer{.is_player = true}, PlayerRacer{}, render::PlayerControl{}, walking);
    race.key(KeyCode::Escape);
    EXPECT_FALSE(race.world.resource<GameClock>().is_paused());
    EXPECT_FALSE(race.world.get<render::PlayerControl>(player));
    // HeldControl stands in for the removed PlayerControl until the menu closes, and the walking
    // unit is set to Standing as it no longer takes input.
    EXPECT_TRUE(race.world.get<HeldControl>(player));
    EXPECT_EQ(race.world.get<render::Unit>(player)->state, render::UnitState::Standing);

    race.world.edit_resource<UiActions>().push(Action::Resume);
    race.app.update();
    EXPECT_TRUE(race.world.get<render::PlayerControl>(player));
    EXPECT_FALSE(race.world.get<HeldControl>(player));
    EXPECT_FALSE(race.world.resource<PauseMenu>().open);
}

TEST(Pause, GivingUpEndsTheRaceAndOtherActionsWait) {
    Paused race;
    race.key(KeyCode::Escape);
    race.world.edit_resource<UiActions>().push(Action::Settings);
    race.world.edit_resource<UiActions>().push(Action::GiveUp);
    race.app.update();
    EXPECT_TRUE(race.world.has_resource<GaveUp>());
    EXPECT_FALSE(race.world.resource<GameClock>().is_paused());
    // Settings was queued first and yet stays in the list: pause_actions takes out what it handles
    // and leaves the rest for others.
    EXPECT_EQ(race.world.resource<UiActions>().list, std::vector<Action>{Action::Settings});
    race.app.update();
    EXPECT_EQ(race.world.resource<State<Phase>>(), Phase::Results);
}

TEST(Pause, TheMenuLeadsBackToWhereTheRaceCameFrom) {
    for (const bool editor : {false, true}) {
        Paused race;
        race.world.insert_resource(editor::EditorRun{editor});
        race.world.edit_resource<UiActions>().push(Action::Menu);
        race.app.update(2);
        EXPECT_EQ(race.world.resource<State<Phase>>(), editor ? Phase::Editor : Phase::Title);
    }
}

TEST(Spectate, TabShowsTheNextRacerOnlyAfterTheSummit) {
    Paused race;
    const Entity camera = race.world.spawn(render::OrbitCamera{});
    const Entity a = race.world.spawn(Transform{});
    const Entity b = race.world.spawn(Transform{});
    race.world.insert_resource(Racers{{a, b}});
    race.key(KeyCode::Tab);
    EXPECT_FALSE(race.world.get<render::OrbitCamera>(camera)->target);
    race.world.edit_resource<RaceClock>().summit = 10.0f;
    // With no target yet the first Tab lands on index 1, which is b, and the second wraps round
    // from the last entry to a.
    race.key(KeyCode::Tab);
    EXPECT_EQ(race.world.get<render::OrbitCamera>(camera)->target, b);
    race.key(KeyCode::Tab);
    EXPECT_EQ(race.world.get<render::OrbitCamera>(camera)->target, a);
}

} // namespace
} // namespace halvoria::race
