#pragma once

#include "base/site_id.hpp"

#include <cstdint>
#include <optional>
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

/// Spreads the weeks' seeds over all 64 bits. It is odd, so each seed belongs to one week.
inline constexpr std::uint64_t tower_seed_spread = 0x9E3779B97F4A7C15;
/// "week" in ASCII.
inline constexpr std::uint64_t tower_seed_salt = 0x7765656B;

/// The weekly tower of a running week number: the site whose turn it is, and the week's seed.
constexpr BuiltFrom weekly_site_seed(std::uint64_t week) {
    return BuiltFrom::seeded((week * tower_seed_spread) ^ tower_seed_salt, all_sites[week % race_site_count]);
}

/// The week whose tower `request` is, if it is a weekly tower.
constexpr std::optional<std::uint64_t> tower_week(const BuiltFrom& request) {
    // The spread's inverse modulo 2^64 by Newton's steps, each of which doubles the right bits, from the three that
    // the spread itself has right.
    std::uint64_t inverse = tower_seed_spread;
    for (int step = 0; step < 5; ++step)
        inverse *= 2 - tower_seed_spread * inverse;
    const std::uint64_t week = (request.seed ^ tower_seed_salt) * inverse;
    return weekly_site_seed(week) == request ? std::optional(week) : std::nullopt;
}

/// For logs: "Level(Dirazud)", "Seed(42, Kristallsee)", "Custom(Kueste, 3)".
std::string to_string(const BuiltFrom& request);

} // namespace halvoria::course
