#pragma once

#include "standin/content/content.hpp"
#include "standin/content/sites/site_maps.hpp"

#include <cstdint>
#include <vector>

namespace standin::sites {

/// The plants and stones that a mood scatters over its hills, as model FileDataIDs.
struct SceneryModels {
    std::vector<std::uint32_t> trees;
    std::vector<std::uint32_t> rocks;
};

SceneryModels add_scenery_models(Content& content, Mood mood);

} // namespace standin::sites
