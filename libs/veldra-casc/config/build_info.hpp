#pragma once

#include "veldra-casc/error.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace veldra::casc {

/// One installed product, as the installation's `.build.info` table lists it.
struct BuildInfoRow {
    std::string branch{};
    std::string build_key{}; ///< Names the build configuration.
    std::string cdn_key{};   ///< Names the CDN configuration.
    std::string cdn_path{};
    std::vector<std::string> cdn_hosts{};
    std::string version{};
    std::string product{};
    std::string tags{};
    std::string key_ring{};
    bool active = false;
};

/// The rows in file order. Missing columns and cells read as empty.
CascResult<std::vector<BuildInfoRow>> parse_build_info(std::string_view text);

} // namespace veldra::casc
