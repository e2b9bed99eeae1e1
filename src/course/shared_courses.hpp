// Courses that reach the game as text, from the community or a group's leader, and are kept as files in a cache.
#pragma once

#include "base/own_track.hpp"
#include "course/level_file.hpp"
#include "course/wanted_course.hpp"
#include "veldra-base/files.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace halvoria::course {

/// A course passed as text: a share code or level TOML.
struct SharedCourse {
    std::string name;
    /// Without the "#" tag of the player's name.
    std::string author;
    std::string text;

    bool operator==(const SharedCourse&) const = default;
};

/// The cache folder of shared courses.
veldra::Path shared_course_folder();

/// The level of a share code, or of level TOML with a piece and two route points.
std::optional<LevelFile> decode_shared_level(std::string_view text);

/// Keeps the course as a file named by the hash of its text (written once), and queues it for the next custom build.
/// None when the text is no usable course or the file cannot be written.
std::optional<OwnTrack> take_shared_course(const SharedCourse& shared, PendingCourse& pending,
                                           const veldra::Path& folder = shared_course_folder());

} // namespace halvoria::course
