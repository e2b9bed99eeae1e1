/*
 * Turns one entry of a best-times board into a line of cells with the widths of time_columns, so
 * that lines below each other align. The date is found by cutting the time to whole days since
 * 1970, splitting those into a calendar date and handing its parts to the translation.
 */
#include "menu/profile/best_time_line.hpp"

#include "menu/profile/profile_common.hpp"
#include "race/heroes.hpp"
#include "veldra-base/time_text.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace halvoria::menu::profile {
namespace {

/// The endless tower has this many sections; beyond them lies the summit.
constexpr std::uint32_t endless_sections = 20;
constexpr std::uint32_t last_hero = hero_count - 1;

// Rounds down, not towards zero, so a time before 1970 keeps its own day: -1 second is day -1.
std::int64_t day_number(double at) {
    const double day = std::floor(at / 86400.0);
    // Must come before the clamp, which would let NaN through to the integer cast, where it has no
    // defined result.
    if (std::isnan(day)) return 0;
    constexpr double limit = 9.0e15;
    return static_cast<std::int64_t>(std::clamp(day, -limit, limit));
}

} // namespace

std::string board_date_text(double at) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day_number(at)}}};
    return translate("prof-date", {{"d", fmt::format("{:02}", static_cast<unsigned>(date.day()))},
                                   {"m", fmt::format("{:02}", static_cast<unsigned>(date.month()))},
                                   {"y", fmt::format("{}", static_cast<int>(date.year()))}});
}

void best_time_line(UiBuilder parent, const veldra::online::BoardEntry& entry, bool own, bool show_reached) {
    const UiBuilder row = list_line(parent, own);
    line_cell(row, fmt::format("{}.", entry.place), display_text(16, place_color(entry.place)), time_columns::place);
    TextStyle name = body_text(15, own ? colors::bright : colors::soft);
    // The name stays on one line and is clipped, so a long one cannot push the other columns
    // aside.
    name.wrap = TextWrap::None;
    row.text(std::string(shown_name(entry.player.name)), name,
             {.min_width = 0, .grow = 1, .overflow = Overflow::Clip, .pick = Pick::Ignore});
    // The hero number is checked before it indexes the table; an unknown hero leaves its cell
    // blank.
    line_cell(row, entry.hero <= last_hero ? race::heroes[entry.hero].title() : std::string(),
              body_text(14, colors::muted), time_columns::hero);
    std::string reached;
    if (show_reached)
        reached = entry.reached > endless_sections ? translate("prof-reached-summit")
                                                   : translate("prof-reached-section", {{"n", entry.reached}});
    // The cell is added even when empty, which keeps time and date in their columns.
    line_cell(row, std::move(reached), body_text(14, colors::soft), time_columns::reached);
    line_cell(row, veldra::race_time_text(static_cast<float>(entry.seconds)), display_text(16, colors::bright),
              time_columns::time);
    line_cell(row, board_date_text(entry.at), body_text(13, colors::muted), time_columns::date);
}

} // namespace halvoria::menu::profile
