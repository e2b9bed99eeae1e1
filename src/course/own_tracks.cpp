/*
 * Turns the level files of a folder into lists of tracks, and a chosen track into a pending
 * course. Files pass through `read_entry`, which drops those that do not parse well enough for the
 * caller's `Needs`, and are then sorted by modification time. `refresh_own_track_files` puts a
 * comparison of stamps before that, so that unchanged files are not parsed again. A list is only a
 * snapshot, so `queue_course_file` reads its file anew before it hands the text on.
 */
#include "course/own_tracks.hpp"

#include "base/folders.hpp"
#include "base/i18n.hpp"
#include "course/level_conversion.hpp"
#include "course/level_file.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <tuple>

namespace halvoria::course {
namespace {

/// Older versions named the courses that they saved so.
constexpr std::string_view own_course_suffix = " (eigene Strecke)";

/// Whether Windows takes a file named `stem` with any extension for a device rather than a file: "con.toml" can be
/// neither written nor read there.
bool names_a_device(std::string_view stem) {
    // The comparisons are exact, so `stem` must already be lower case. "com1" is a device by the
    // second test; "com10" has five characters and is not.
    constexpr std::array devices{"con", "prn", "aux", "nul"};
    if (std::ranges::find(devices, stem) != devices.end()) return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && is_ascii_digit(stem[3]);
}

struct Listed {
    OwnTrack track;
    std::chrono::system_clock::time_point modified;
};

/// Whether a file must hold a level that a race can run, or only one that reads.
enum class Needs : bool { Reading, Racing };

std::optional<Listed> read_entry(const Path& path, Needs needs) {
    if (path.extension() != ".toml" || !is_file(path)) return std::nullopt;
    auto text = read_text_file(path);
    if (!text) return std::nullopt;
    // The stricter reading comes first, and its result alone decides `raceable`. A file that fails
    // it is parsed again only for `Needs::Reading`, so a listing for racing leaves it out.
    std::optional<LevelFile> level = level_from_text(*text);
    const bool raceable = level.has_value();
    if (!level && needs == Needs::Reading) {
        if (auto read = parse_level_file(*text)) level = std::move(*read);
    }
    if (!level) return std::nullopt;
    // A view into `level`, which must stay alive and unchanged until the name is copied below.
    std::string_view name = level->name;
    // Repeated, because the suffix can stand more than once: "Loop (eigene Strecke) (eigene
    // Strecke)" becomes "Loop".
    while (const auto bare = strip_suffix(name, own_course_suffix))
        name = *bare;
    return Listed{
        OwnTrack{
            .name = std::string(name), .path = path, .ticket = 0, .site = site_of_level(*level), .raceable = raceable},
        modified_time(path).value_or(std::chrono::system_clock::time_point{})};
}

std::vector<Listed> read_entries(const Path& folder, Needs needs) {
    std::vector<Listed> entries;
    if (auto paths = list_folder(folder)) {
        for (const Path& path : *paths) {
            if (auto entry = read_entry(path, needs)) entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

/// Only the level files: a picture or a note put beside them changes nothing.
FolderStamp stamp_of(const Path& folder) {
    // A length or time that cannot be read counts as zero or the clock's epoch, so the file still
    // has its place in the stamp.
    FolderStamp stamp;
    if (auto paths = list_folder(folder)) {
        for (const Path& path : *paths) {
            if (path.extension() != ".toml") continue;
            stamp.emplace_back(path, file_length(path).value_or(0),
                               modified_time(path).value_or(std::chrono::system_clock::time_point{}));
        }
    }
    // Stamps are compared element by element, so the order in which the folder happens to be
    // listed must not matter.
    std::ranges::stable_sort(stamp);
    return stamp;
}

} // namespace

// "Süd -- Kurve!" is first spelled "sued----kurve-"; splitting at the hyphens and skipping the
// empty parts then gives "sued-kurve".
std::string level_file_stem(std::string_view name) {
    std::string spelled;
    for (const char32_t c : decode_utf8(to_lower(name))) {
        switch (c) {
        case U'ß': spelled += "ss"; break;
        case U'ä': spelled += "ae"; break;
        case U'ö': spelled += "oe"; break;
        case U'ü': spelled += "ue"; break;
        default: spelled += is_ascii_alphanumeric(c) ? static_cast<char>(c) : '-';
        }
    }
    std::string stem;
    for (const std::string_view part : split(spelled, '-')) {
        if (part.empty()) continue;
        if (!stem.empty()) stem += '-';
        stem += part;
    }
    // A name of other scripts alone would give the file ".toml", which no listing shows.
    if (stem.empty()) stem = fmt::format("track-{:x}", fnv1a_64(name));
    if (names_a_device(stem)) stem = "track-" + stem;
    return stem;
}

std::string unique_track_name(std::string_view name, std::span<const std::string> taken) {
    std::string base(trim(name));
    if (base.empty()) base = translate("work-imported-track");
    const auto is_taken = [&](std::string_view candidate) {
        return std::ranges::any_of(taken,
                                   [&](const std::string& own) { return equals_ignore_ascii_case(own, candidate); });
    };
    if (!is_taken(base)) return base;
    // Ends because `taken` is finite and each number gives another name. With "loop" and "Loop
    // (2)" taken, "Loop" becomes "Loop (3)".
    for (std::size_t number = 2;; ++number) {
        std::string candidate = fmt::format("{} ({})", base, number);
        if (!is_taken(candidate)) return candidate;
    }
}

Path levels_folder() {
    return saves_folder() / "levels";
}

namespace {

std::vector<OwnTrack> newest_first(const Path& folder, Needs needs) {
    std::vector<Listed> entries = read_entries(folder, needs);
    std::ranges::stable_sort(entries, [](const Listed& a, const Listed& b) { return a.modified > b.modified; });
    std::vector<OwnTrack> tracks;
    tracks.reserve(entries.size());
    for (Listed& entry : entries)
        tracks.push_back(std::move(entry.track));
    return tracks;
}

} // namespace

std::vector<OwnTrack> list_own_tracks(const Path& folder) {
    return newest_first(folder, Needs::Racing);
}

bool refresh_own_track_files(OwnTrackFiles& files, const Path& folder) {
    // Taken before the files are read: if one changes in the meantime, the older stamp is kept and
    // the next call sees a difference and reads again.
    FolderStamp now = stamp_of(folder);
    // An empty optional differs from every stamp, even that of an empty folder, so the first call
    // always reads.
    if (files.stamp == now) return false;
    // Names equal but for case keep the newest first.
    files.tracks = newest_first(folder, Needs::Reading);
    // The sort has to be stable, since it is what carries the newest-first order over to equal
    // names.
    std::ranges::stable_sort(files.tracks, {}, [](const OwnTrack& track) { return to_lower(track.name); });
    files.stamp = std::move(now);
    return true;
}

void watch_own_tracks(OwnTrackFiles& files) {
    refresh_own_track_files(files, levels_folder());
}

std::vector<OwnTrack> own_track_files() {
    OwnTrackFiles files;
    refresh_own_track_files(files, levels_folder());
    return std::move(files.tracks);
}

bool queue_course_file(OwnTrack& track, PendingCourse& pending) {
    auto text = read_text_file(track.path);
    // Set on every call, so a file that has gone or been spoilt since it was listed also marks its
    // track. The check must come before the text is moved into `pending`.
    track.raceable = text && level_from_text(*text);
    if (!track.raceable) return false;
    track.ticket = pending.put(std::move(*text));
    return true;
}

std::optional<std::size_t> position_of(const OwnTrack& chosen, std::span<const OwnTrack> listed) {
    // Normalising works on the spelling alone, so "levels/./a.toml" matches "levels/a.toml"
    // without a look at the disk.
    const Path wanted = chosen.path.lexically_normal();
    for (std::size_t index = 0; index < listed.size(); ++index) {
        if (listed[index].path.lexically_normal() == wanted) return index;
    }
    return std::nullopt;
}

std::optional<OwnTrack> find_track_entry(const std::optional<OwnTrack>& chosen, std::span<const OwnTrack> listed) {
    // With nothing chosen the result stays empty, even if tracks are listed. A choice that is
    // still listed comes back as the caller's own entry, with its ticket, not as the listed one.
    if (!chosen || position_of(*chosen, listed)) return chosen;
    if (listed.empty()) return std::nullopt;
    return listed.front();
}

} // namespace halvoria::course
