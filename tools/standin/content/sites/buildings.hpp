#pragma once

#include "standin/content/content.hpp"
#include "standin/content/sites/site_maps.hpp"

#include <cstdint>
#include <vector>

namespace standin::sites {

/// A building of a mood, as the FileDataID of its root file, and how far it reaches from its middle.
struct SiteBuilding {
    std::uint32_t file_id = 0;
    float radius = 0;
};

/// A steep rock whose foot is `height` yards below its top and about `radius` across at the foot.
SiteBuilding add_rock_spire(Content& content, Mood mood, float height, float radius);

/// The houses of a mood: towers, huts or shrines, from the largest down.
std::vector<SiteBuilding> add_houses(Content& content, Mood mood);

} // namespace standin::sites
