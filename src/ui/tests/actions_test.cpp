/*
 * Plays clicks, key presses and queued actions through the interface and checks which actions are
 * raised, which sound each requests and which phase follows. The click tests aim at fixed
 * positions, so they need a frame that lays out the buttons before the first click. The results
 * tests start in their own phase and push actions straight into `UiActions` where no button
 * matters.
 */
#include "base/editor_run.hpp"
#include "ui/tests/ui_app.hpp"
#include "veldra-base/testing/log_capture.hpp"

#include <gmock/gmock.h>

namespace halvoria {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Clicks : public UiApp {};

TEST_F(Clicks, AClickOnALabelRaisesItsButtonsActionOnce) {
    const LogCapture log;
    const auto screen = root({.padding = 100});
    // The padding puts the button at x 100 to 300 and y 100 to 140, so the click at (200, 120)
    // hits its centre.
    button(screen, "Weiter", {Action::Adjust, 2, -1}, {.width = 200, .height = 40});
    frame();
    // The right mouse button counts as well as the left. Press and release come in separate
    // frames, and the log count shows that the pair raises the action once.
    click_at({200, 120}, MouseButton::Right);
    EXPECT_THAT(take_actions(), ElementsAre(Action(Action::Adjust, 2, -1)));
    EXPECT_EQ(log.count("ui: Adjust(2, -1)"), 1);
    EXPECT_THAT(sounds(), ElementsAre(1115u));

    click_at({50, 50});
    EXPECT_THAT(take_actions(), IsEmpty()) << "the screen around the button raises nothing";
}

TEST_F(Clicks, OnlyTheInnermostButtonAnswers) {
    // The tile carries an action itself and also holds a button that starts at (50, 50). A click
    // at (350, 150) is inside the 400 by 200 tile but clear of the button, so the tile answers.
    const auto tile = root({.width = 400, .height = 200, .padding = 50}).with(Action(Action::OpenMode, 1));
    button(tile, "Start", Action::Start);
    frame();
    click_at({100, 70});
    EXPECT_THAT(take_actions(), ElementsAre(Action(Action::Start)));
    click_at({350, 150});
    EXPECT_THAT(take_actions(), ElementsAre(Action(Action::OpenMode, 1)));
}

TEST(InterfaceSound, FollowsWhatTheActionDoes) {
    // A bare app without plugins: the only sounds in this world are those that `push_action`
    // requests.
    App app;
    struct Case {
        Action action;
        std::optional<std::uint32_t> kit;
    };
    for (const auto& [action, kit] : {
             Case{Action::Settings, 850},
             Case{Action::ClosePicker, 851},
             Case{{Action::PickHero, 3}, 1115},
             Case{Action(CommunityAction{CommunityAction::Open, 2}), 1115},
             Case{Action(CommunityAction::Close), 852},
             Case{Action(SocialAction::Ready), 852},
             Case{Action(SocialAction::focus(InputField::Code)), std::nullopt},
             Case{Action::Start, 852},
         }) {
        UiActions actions;
        push_action(action, actions, app.world().commands());
        // The sound request is spawned through commands, so the query below finds it only after
        // this flush.
        app.world().flush();
        std::vector<std::uint32_t> played;
        for (auto [entity, sound] : app.world().query<Entity, const render::PlaySound>()) {
            played.push_back(sound.kit);
            // The request must go before the next case, or that case would count it too. Commands
            // delay the removal until the query has been walked.
            app.world().commands().despawn(entity);
        }
        app.world().flush();
        EXPECT_THAT(actions.list, ElementsAre(action)) << to_string(action);
        // The whole list is compared, so a second sound fails the case just as a wrong or missing
        // one does.
        EXPECT_EQ(played, kit ? std::vector{*kit} : std::vector<std::uint32_t>{}) << to_string(action);
    }
}

class ResultsScreen : public UiApp {
protected:
    ResultsScreen() : UiApp(Phase::Results) {}

    Phase phase() const { return world.resource<State<Phase>>().get(); }
};

TEST_F(ResultsScreen, EnterAndEscapeTogetherLeaveTheResults) {
    frame();
    // Both keys are sent before the next frame runs, so the interface meets them in the same
    // update, together with the queued pick.
    world.send(KeyboardInput{.code = KeyCode::Enter});
    world.send(KeyboardInput{.code = KeyCode::Escape});
    world.edit_resource<UiActions>().push({Action::PickHero, 4});
    frame(2);
    EXPECT_EQ(phase(), Phase::Title);
    EXPECT_THAT(world.resource<UiActions>().list, IsEmpty()) << "the stray pick is dropped";
}

TEST_F(ResultsScreen, LeadsBackToTheEditorAfterATestRun) {
    // This resource is what turns `Menu` towards the editor.
    world.insert_resource(editor::EditorRun{.run_from_editor = true});
    frame();
    world.edit_resource<UiActions>().push(Action::Menu);
    frame(2);
    EXPECT_EQ(phase(), Phase::Editor);
}

TEST_F(ResultsScreen, AgainStartsAnotherRace) {
    const auto screen = root({.padding = 100});
    button(screen, "Nochmal", Action::Again);
    frame();
    click_at({200, 120});
    frame();
    EXPECT_EQ(phase(), Phase::Countdown);
}

} // namespace
} // namespace halvoria
