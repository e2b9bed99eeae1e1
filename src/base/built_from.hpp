#pragma once

#include "base/site_id.hpp"

#include <cstdint>
#include <string>

namespace halvoria::course {

/// What a course is built from. Equal values give the same course.
struct BuiltFrom {
    enum class Form : std::uint8_t {
        /// The site's built-in level.
        Level,
        /// A layout of the site from `seed`.
        Seed,
        /// The level in the pending-course slot; `build` tells one such level from the next.
        Custom,
    };

    Form form = Form::Level;
    SiteId site = SiteId::Fennhalde;
    std::uint64_t seed = 0;
    std::uint32_t build = 0;

    static constexpr BuiltFrom level(SiteId site) { return {.site = site}; }

    static constexpr BuiltFrom seeded(std::uint64_t seed, SiteId site) {
        return {.form = Form::Seed, .site = site, .seed = seed};
    }

    static constexpr BuiltFrom custom(SiteId site, std::uint32_t build) {
        return {.form = Form::Custom, .site = site, .build = build};
    }

    bool operator==(const BuiltFrom&) const = default;
};

/// The weekly tower of a running week number: the site whose turn it is, and the week's seed.
constexpr BuiltFrom weekly_site_seed(std::uint64_t week) {
    return BuiltFrom::seeded((week * 0x9E3779B97F4A7C15) ^ 0x7765656B, all_sites[week % race_site_count]);
}

/// For logs: "Level(Dirazud)", "Seed(42, Kristallsee)", "Custom(Kueste, 3)".
std::string to_string(const BuiltFrom& request);

} // namespace halvoria::course
