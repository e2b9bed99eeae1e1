#include "course/own_tracks.hpp"

#include "course/level_conversion.hpp"
#include "course/level_file.hpp"
#include "shell/folders.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <tuple>

namespace halvoria::course {
namespace {

struct Listed {
    OwnTrack track;
    std::chrono::system_clock::time_point modified;
};

std::optional<Listed> read_entry(const Path& path) {
    if (path.extension() != ".toml" || !is_file(path)) return std::nullopt;
    auto text = read_text_file(path);
    if (!text) return std::nullopt;
    auto level = parse_level_file(*text);
    if (!level) return std::nullopt;
    const std::string name = level->name.empty() ? path_text(path.stem()) : level->name;
    return Listed{OwnTrack{.name = name, .path = path, .ticket = 0, .site = site_of_level(*level)},
                  modified_time(path).value_or(std::chrono::system_clock::time_point{})};
}

std::vector<Listed> read_entries(const Path& folder) {
    std::vector<Listed> entries;
    if (auto paths = list_folder(folder)) {
        for (const Path& path : *paths) {
            if (auto entry = read_entry(path)) entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

/// What tells a folder's state from another without reading its files.
using FolderStamp = std::vector<std::tuple<Path, std::uint64_t, std::chrono::system_clock::time_point>>;

FolderStamp stamp_of(const Path& folder) {
    FolderStamp stamp;
    if (auto paths = list_folder(folder)) {
        for (const Path& path : *paths)
            stamp.emplace_back(path, file_length(path).value_or(0),
                               modified_time(path).value_or(std::chrono::system_clock::time_point{}));
    }
    return stamp;
}

} // namespace

Path levels_folder() {
    return saves_folder() / "levels";
}

std::vector<OwnTrack> list_own_tracks(const Path& folder) {
    std::vector<Listed> entries = read_entries(folder);
    std::ranges::stable_sort(entries, [](const Listed& a, const Listed& b) { return a.modified > b.modified; });
    std::vector<OwnTrack> tracks;
    for (Listed& entry : entries)
        tracks.push_back(std::move(entry.track));
    return tracks;
}

std::span<const OwnTrack> own_track_files() {
    // The menu asks from the main thread only; the lock keeps a stray caller from tearing the cache.
    static std::mutex guard;
    static std::optional<FolderStamp> seen;
    static std::vector<OwnTrack> tracks;
    const std::scoped_lock lock(guard);
    FolderStamp now = stamp_of(levels_folder());
    if (seen != now) {
        tracks.clear();
        for (Listed& entry : read_entries(levels_folder()))
            tracks.push_back(std::move(entry.track));
        std::ranges::stable_sort(tracks, {}, [](const OwnTrack& track) { return to_lower(track.name); });
        seen = std::move(now);
    }
    return tracks;
}

bool queue_course_file(OwnTrack& track, PendingCourse& pending) {
    auto text = read_text_file(track.path);
    if (!text || !level_from_text(*text)) return false;
    track.ticket = pending.put(std::move(*text));
    return true;
}

std::optional<std::size_t> position_of(const OwnTrack& chosen, std::span<const OwnTrack> listed) {
    const Path wanted = chosen.path.lexically_normal();
    for (std::size_t index = 0; index < listed.size(); ++index) {
        if (listed[index].path.lexically_normal() == wanted) return index;
    }
    return std::nullopt;
}

std::optional<OwnTrack> find_track_entry(const std::optional<OwnTrack>& chosen, std::span<const OwnTrack> listed) {
    if (!chosen || position_of(*chosen, listed)) return chosen;
    if (listed.empty()) return std::nullopt;
    return listed.front();
}

} // namespace halvoria::course
