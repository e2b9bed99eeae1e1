#pragma once

#include "base/editor_action.hpp"
#include "editor/editor_state.hpp"

// The traps of the route points, as the editor's actions set, change and remove them. Each change is one undo step.
namespace halvoria::editor {

/// Puts the next (a positive step) or the previous kind of the cycle that can stand there on the chosen route point,
/// else on the last; the cycle holds no trap too.
void step_trap(EditorCourse& course, const EditorSelection& selection, EditorMessage& message, int step);

void remove_trap(EditorCourse& course, const EditorSelection& selection, EditorMessage& message);

/// Changes one value of the point's trap by steps.
void trap_param(EditorCourse& course, const EditorSelection& selection, EditorMessage& message, TrapField field,
                int step);

} // namespace halvoria::editor
