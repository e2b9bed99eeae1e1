#include "ui/results_actions.hpp"

namespace halvoria {

void results_actions(const Keyboard& keys, UiActions& actions, const editor::EditorRun* run, NextState<Phase>& next) {
    // Enter first, so that both keys in one frame leave the results rather than start a race.
    if (keys.just_pressed(KeyCode::Enter)) actions.push(Action::Again);
    if (keys.just_pressed(KeyCode::Escape)) actions.push(Action::Menu);
    const Phase back = run && run->run_from_editor ? Phase::Editor : Phase::Title;
    for (const Action& action : actions.take()) {
        if (action.kind == Action::Menu) next.set(back);
        if (action.kind == Action::Again) next.set(Phase::Countdown);
    }
}

} // namespace halvoria
