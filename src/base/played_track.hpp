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

/// Resource: the community track being raced. Nothing clears it but a race on another course.
struct PlayedCommunityTrack {
    std::optional<PlayedTrack> track{};
};

} // namespace halvoria::menu
