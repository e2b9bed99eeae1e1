#pragma once

#include "base/site_id.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace halvoria::course {

/// Names a level file for a race: one of the player's own, or a shared one in the cache.
struct OwnTrack {
    std::string name{};
    std::filesystem::path path{};
    /// The build ticket taken when the file was last put into the pending-course slot; 0 before that.
    std::uint32_t ticket = 0;
    SiteId site = SiteId::Fennhalde;
    /// Whether the level holds what a race needs. A level that only reads is listed too, so that it can be finished.
    bool raceable = true;

    bool operator==(const OwnTrack&) const = default;
};

} // namespace halvoria::course
