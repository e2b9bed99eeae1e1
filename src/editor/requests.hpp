#pragma once

#include <cstdint>

// What the editor's actions and the developer switches ask for, kept until the system that carries it out takes it.
namespace halvoria::editor {

/// Resource: requests for the phase and the title menu.
struct EditorRequests {
    /// Return to the title menu.
    bool leave = false;
    /// A community track's Play: once back on the title menu, the race starts at once.
    bool start = false;
    /// The title menu's "new course": the editor, as it opens, starts an empty course instead of the race choice's.
    bool fresh_course = false;
};

/// Resource: how far the developer switches have driven the editor.
struct DevSwitchState {
    /// `HALVORIA_EDITOR_TEST` has started its one test run.
    bool test_started = false;
    /// Frames since the developer panel asked to publish: 0 off, counting from 1, `publish_done` done.
    std::uint32_t publish_frames = 0;
};

} // namespace halvoria::editor
