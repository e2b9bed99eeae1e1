#pragma once

#include <cstdint>

#include "base/site_id.hpp"

namespace standin {

/// The `AreaTable` row that a site's terrain names, and that gives the site its music and ambience.
constexpr std::uint32_t area_of(halvoria::course::SiteId site) {
    return 100 + static_cast<std::uint32_t>(site);
}

} // namespace standin
