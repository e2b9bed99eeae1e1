// The player's own courses: level files in the saves folder, and how one of them is handed to the course build.
#pragma once

#include "base/own_track.hpp"
#include "course/wanted_course.hpp"
#include "veldra-base/files.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace halvoria::course {

using veldra::Path;

/// The file stem of a course's name: lower case, "ä" as "ae" and "ß" as "ss", ASCII letters and digits kept, every
/// other run of characters one hyphen. A name with neither gives "track-" and its hash, and one that Windows would
/// take for a device ("con", "nul", "com1" ...) "track-" and that name.
std::string level_file_stem(std::string_view name);

/// The name itself (trimmed; "Imported track" for a blank one), or else with " (2)", " (3)" and so on, the first
/// that no entry of `taken` bears; ASCII letters compare without case.
std::string unique_track_name(std::string_view name, std::span<const std::string> taken);

/// The saves folder's "levels".
Path levels_folder();

/// Every level file of the folder that a race can run, as entries with ticket 0, newest first.
std::vector<OwnTrack> list_own_tracks(const Path& folder);

/// What tells a folder's level files from another state of them without reading them: the path, length and time of
/// each.
using FolderStamp = std::vector<std::tuple<Path, std::uint64_t, std::chrono::system_clock::time_point>>;

/// Resource: the files of the levels folder by lower-cased name, as they stood at `stamp`.
struct OwnTrackFiles {
    std::vector<OwnTrack> tracks{};
    /// None until the folder has been looked at.
    std::optional<FolderStamp> stamp{};
};

/// Reads the level files of `folder` into `files` again when the listing of level files, or a file's time or length,
/// has changed since they were read; true when it read them.
bool refresh_own_track_files(OwnTrackFiles& files, const Path& folder);

/// System, first in every frame of the title menu: keeps `OwnTrackFiles` in step with the levels folder, which it
/// shows.
void watch_own_tracks(OwnTrackFiles& files);

/// The files of the levels folder by lower-cased name, read now.
std::vector<OwnTrack> own_track_files();

/// Reads the course's file and puts its level into the pending-course slot, with a fresh ticket on `track`.
/// False, and nothing changed, when the file cannot be read or holds no piece or fewer than two route points.
bool queue_course_file(OwnTrack& track, PendingCourse& pending);

/// Keeps `chosen` if it is still listed, or else takes the first entry (and its site) or none when the list is empty.
std::optional<OwnTrack> find_track_entry(const std::optional<OwnTrack>& chosen, std::span<const OwnTrack> listed);

/// Where `chosen` stands in `listed`, by path; paths are compared component by component.
std::optional<std::size_t> position_of(const OwnTrack& chosen, std::span<const OwnTrack> listed);

} // namespace halvoria::course
