#pragma once

#include "course/level_file.hpp"
#include "editor/editor_state.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace halvoria::editor {

/// Checks clipboard text as a share code: the level, and a warning or the reason there is none.
struct PastedCode {
    std::optional<course::LevelFile> level;
    std::optional<std::string> message;
};
PastedCode check_pasted_code(std::string_view text, const EditorData& data);

} // namespace halvoria::editor
