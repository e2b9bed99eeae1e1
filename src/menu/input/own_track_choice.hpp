// Keeps the chosen own track in step with the levels folder, which the editor may have changed under it.
#pragma once

#include "base/own_track.hpp"
#include "base/race_choice.hpp"
#include "course/own_tracks.hpp"
#include "editor/editor_state.hpp"
#include "veldra-engine/ecs/change.hpp"

#include <filesystem>
#include <optional>
#include <span>

namespace halvoria::menu {

/// The chosen own track as `listed` now names it: the listed entry of its file, whose name a rename that kept the file
/// name changed, or, when its file has gone, the listed entry of `edited_file`, the file that the editor saved it to
/// under a new name. None when the choice stays as it is.
std::optional<course::OwnTrack> renamed_choice(const course::OwnTrack& chosen, std::span<const course::OwnTrack> listed,
                                               const std::optional<std::filesystem::path>& edited_file);

/// Every frame of the title menu, after the levels folder was looked at: the race card and the start then name the
/// track as it is saved, not as it was chosen.
void follow_renamed_track(Mut<RaceChoice> choice, const course::OwnTrackFiles& files, const editor::Editor* editor);

} // namespace halvoria::menu
