#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/app/app.hpp"

#include <cstdint>

namespace halvoria::editor {

/// The stages of an editor frame, for the display and the studio to place their systems in. Each runs after the one
/// before, all in `Phase::Editor`.
enum class EditorSet : std::uint8_t {
    /// Keys, actions, camera and pointer; then the request to leave.
    Input,
    /// The piece models, the edited course as `Course`, and the route's marks.
    World,
    /// The hints, the panels, the settings and the studio.
    Display,
    /// Waits for the test course, then starts the race.
    TestStart,
};

/// The course editor: entering it from the title menu, a visit with its course, and leaving for the title or a test
/// run.
struct EditorPlugin {
    void build(App& app);
};

} // namespace halvoria::editor
