/*
 * Decodes a received text, stores its level under the text's hash and queues that file, stopping
 * with nothing at the first failure.
 */
#include "course/shared_courses.hpp"

#include "base/folders.hpp"
#include "course/level_conversion.hpp"
#include "course/own_tracks.hpp"
#include "course/share_code.hpp"
#include "veldra-base/fnv.hpp"

#include <fmt/format.h>

namespace halvoria::course {

Path shared_course_folder() {
    return data_folder() / "cache" / "shared-courses";
}

std::optional<LevelFile> decode_shared_level(std::string_view text) {
    if (auto level = level_from_share_code(text)) return level;
    return level_from_text(text);
}

std::optional<OwnTrack> take_shared_course(const SharedCourse& shared, PendingCourse& pending, const Path& folder) {
    const std::optional<LevelFile> level = decode_shared_level(shared.text);
    if (!level) return std::nullopt;
    const Path file = folder / fmt::format("{:016x}.toml", fnv1a_64(shared.text));
    // The name comes from the text as received, so one level sent both as a share code and as TOML
    // gets two files. A file that already exists is not written again.
    if (!path_exists(file) && !replace_file(file, level_to_toml(*level))) return std::nullopt;
    OwnTrack track{.name = shared.name, .path = file, .ticket = 0, .site = site_of_level(*level)};
    if (!queue_course_file(track, pending)) return std::nullopt;
    return track;
}

} // namespace halvoria::course
