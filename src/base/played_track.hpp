// The community track being raced, whether the title menu or the editor started it, so that its time can be
// reported to the server once the race ends.
#pragma once

#include "veldra-base/files.hpp"

#include <cstdint>
#include <optional>

namespace halvoria::menu {

struct PlayedTrack {
    std::uint64_t id = 0;
    veldra::Path file{};
};

/// Process-wide, behind a lock. Nothing clears it but a race on another course.
void set_played_community_track(std::optional<PlayedTrack> track);
std::optional<PlayedTrack> played_community_track();

} // namespace halvoria::menu
