// The editor's side of the player's own course files: saving the open course under its name, opening and deleting
// one, and taking a level from elsewhere in as a new own course.
#pragma once

#include "course/level_file.hpp"
#include "editor/apply.hpp"
#include "editor/editor_state.hpp"
#include "veldra-base/files.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace halvoria::editor {

/// Saves the open course in `folder` under a file named after it, and says how that went. A name that another file
/// already bears is refused; after a rename the old file of the folder goes.
bool save_course(Editor& editor, const Path& folder);

/// Opens `level` under a name that no own track bears, as one undo step, asks for its course in the world, and saves
/// it in `folder`. False, with the open course untouched, when it cannot be opened; false too when it could not be
/// saved, though it is then open.
bool import_level(Editor& editor, ActionContext& context, const course::LevelFile& level, const Path& folder);

/// The own track of a load or play. A parked one is found again by its path, and is then forgotten: saving first
/// lists the tracks anew, and the index may then name another.
std::optional<course::OwnTrack> own_track(std::optional<Path>& parked, std::span<const course::OwnTrack> tracks,
                                          std::size_t index);

/// Opens an own track, asks for its course in the world and brings the camera to its end. False, with the open course
/// untouched, when it cannot be read or opened.
bool load_track(Editor& editor, ActionContext& context, const course::OwnTrack& track);

/// The first call arms the Delete of track `index`, the second deletes its file, though only one that lies in the
/// levels folder. The open course is then no longer saved anywhere.
void delete_track(EditorCourse& course, EditorSelection& selection, EditorMessage& message,
                  std::vector<course::OwnTrack>& tracks, std::size_t index);

} // namespace halvoria::editor
