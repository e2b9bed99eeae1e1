#pragma once

#include <cstddef>
#include <optional>

namespace halvoria::editor {

/// Resource: where the current race came from.
struct EditorRun {
    /// It is the editor's test run: it counts for nothing, and leads back to the editor.
    bool run_from_editor = false;
    /// The route point a test race starts from, until the racer has been put there; none for the start.
    std::optional<std::size_t> start_point{};
};

} // namespace halvoria::editor
