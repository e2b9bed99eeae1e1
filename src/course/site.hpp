#pragma once

#include "base/site_id.hpp"
#include "course/geometry.hpp"
#include "course/theme.hpp"
#include "course/tiers.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Constant tables: safe from any thread.
namespace halvoria::course {

struct SiteWeather {
    /// 0 for none, else one of the two weather types that the sites use.
    std::uint32_t kind = 0;
    float strength = 0.0f;
};

/// A rock that a course winds around, in World of Warcraft (x, y).
struct SiteRock {
    Vec2 point;
    /// The side on which the course starts.
    Vec2 direction;
};

/// A place in the world and the plan of the courses that are laid out there.
struct Site {
    SiteId id = SiteId::Fennhalde;
    /// German; the name of a laid-out course and the source of its localisation key.
    std::string_view title;
    /// The World of Warcraft map that the site lies on.
    std::string_view map;
    /// Models added to the sky.
    std::span<const std::uint32_t> extra_fdids;
    /// Sections, from 0, that run flat with set pieces instead of climbing. Empty: every third one.
    std::span<const std::size_t> marked_sections;
    /// The set pieces to hand out over the flat sections, in order.
    std::span<const StepKind> special_steps;
    /// Without the summit's.
    std::span<const std::string_view> section_names;
    /// Spread evenly over the sections. Empty: all have `theme`.
    std::span<const Theme* const> section_themes;
    /// World of Warcraft (x, y): the scene streams around it and the layout starts from it.
    Vec2 start_point;
    std::uint64_t seed = 0;
    const Theme* theme = nullptr;
    SiteWeather weather;
    /// Height of the water, and the base of laid-out courses.
    float water_level = 0.0f;
    /// Factor on the height that a laid-out course climbs.
    float climb_scale = 1.0f;
    /// Time of day, in hours.
    float hour = 12.0f;
    /// Yards around `start_point` within which terrain streams, before the player's view distance.
    float view_radius = 0.0f;
    std::optional<SiteRock> rock;
    /// Buildings stand near enough for the layout to have to avoid them.
    bool world_collision = false;

    /// `start_point` in engine coordinates, at the water level.
    [[nodiscard]] Vec3 start_position() const;

    /// Whether the ground under a course includes the world's colliders and not only the terrain.
    [[nodiscard]] bool needs_collision() const { return rock || world_collision; }

    /// Whether the section, from 0, runs flat. The last one always climbs.
    [[nodiscard]] bool is_traverse_section(std::size_t index) const;
};

/// The name of the section that ends every laid-out course.
inline constexpr std::string_view summit_section_name = "Gipfel";

const Site& site_row(SiteId id);

/// The first site on the map, or the first of all when no site lies there.
SiteId site_on_map(std::string_view map);

/// Whether `text` is the site's name or title, in any ASCII case.
bool site_matches(SiteId id, std::string_view text);

/// The theme of the section with this index, from 0.
const Theme& section_theme(const Site& site, std::size_t index);

/// The theme for the `section` of a route node or a piece, where 0 is the start and 1 the first section.
const Theme& route_section_theme(const Site& site, std::size_t section);

/// The level that ships for the site. One without pieces has its course laid out from the site's seed.
std::string_view builtin_level_text(SiteId id);

/// Identifies the built-in level on boards and in ghosts: `level_key` of its text.
std::string_view builtin_level_key(SiteId id);

/// Sixteen lower-case hexadecimal digits that do not depend on the text's line ends.
std::string level_key(std::string_view level_text);

} // namespace halvoria::course
