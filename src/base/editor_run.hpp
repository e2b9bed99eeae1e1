#pragma once

namespace halvoria::editor {

/// Resource: where the current race came from.
struct EditorRun {
    /// It is the editor's test run: it counts for nothing, and leads back to the editor.
    bool run_from_editor = false;
};

} // namespace halvoria::editor
