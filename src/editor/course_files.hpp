// The editor's side of the player's own course files: saving the open course under its name, and taking a level from
// elsewhere in as a new own course.
#pragma once

#include "course/level_file.hpp"
#include "editor/apply.hpp"
#include "editor/editor_state.hpp"
#include "veldra-base/files.hpp"

namespace halvoria::editor {

/// Saves the open course in `folder` under a file named after it, and says how that went. A name that another file
/// already bears is refused; after a rename the old file of the folder goes.
bool save_course(Editor& editor, const Path& folder);

/// Opens `level` under a name that no own track bears, as one undo step, asks for its course in the world, and saves
/// it in `folder`. False, with the open course untouched, when it cannot be opened; false too when it could not be
/// saved, though it is then open.
bool import_level(Editor& editor, ActionContext& context, const course::LevelFile& level, const Path& folder);

} // namespace halvoria::editor
