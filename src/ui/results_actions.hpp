#pragma once

#include "base/action.hpp"
#include "base/editor_run.hpp"
#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "veldra-engine/input/keyboard.hpp"

namespace halvoria {

/// System, in `Phase::Results`: Enter races again, Escape goes back; the results screen's buttons say the same.
/// It takes every queued action, and drops those it does not handle.
void results_actions(const Keyboard& keys, UiActions& actions, const editor::EditorRun* run, NextState<Phase>& next);

} // namespace halvoria
