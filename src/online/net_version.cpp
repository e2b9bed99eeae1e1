#include "online/net_version.hpp"

#include "base/build_info.hpp"
#include "base/prelude.hpp"
#include "base/site_id.hpp"
#include "course/site.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace halvoria::online {
namespace {

/// Not the published offset basis, so that our numbers never match another program's by chance.
constexpr std::uint32_t net_version_start = 0x43a7e262;
constexpr std::string_view edition = "vavo";

std::uint32_t compute_net_version() {
    const auto override_build = env_text("HALVORIA_DEV_BUILD");
    const std::string_view build =
        override_build && is_utf8(*override_build) ? std::string_view(*override_build) : build_id;
    std::array<std::string_view, course::all_sites.size()> levels{};
    std::ranges::transform(course::all_sites, levels.begin(), course::builtin_level_text);
    return net_version_of(build, levels);
}

} // namespace

std::uint32_t net_version_of(std::string_view build, std::span<const std::string_view> levels) {
    // Nothing separates the parts: the number must match that of every game already out.
    Fnv1a32 hash(net_version_start);
    hash.add(build).add(edition);
    // Every built-in course counts: two builds that lay out a course differently cannot race on it together.
    for (const std::string_view level : levels)
        hash.add(level);
    return hash.value();
}

std::uint32_t net_version() {
    static const std::uint32_t version = compute_net_version();
    return version;
}

std::string version_tag(std::string_view name) {
    const std::string_view mode = name.substr(0, name.find('@'));
    return fmt::format("{}@{:08x}", mode, net_version());
}

} // namespace halvoria::online
