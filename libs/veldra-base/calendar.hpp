#pragma once

#include <chrono>
#include <cstdint>

// Days and weeks in UTC. The current time comes from `unix_seconds` (clock.hpp).

namespace veldra {

inline constexpr std::uint64_t seconds_per_day = 86'400;

/// Whole days since 1970-01-01.
constexpr std::uint64_t day_number(std::uint64_t unix_time) {
    return unix_time / seconds_per_day;
}

/// Whole weeks since the Monday before 1970-01-01, which was a Thursday.
constexpr std::uint64_t week_number(std::uint64_t unix_time) {
    return (day_number(unix_time) + 3) / 7;
}

constexpr std::chrono::year_month_day date_of_day(std::uint64_t day) {
    return std::chrono::sys_days(std::chrono::days(day));
}

/// The ISO 8601 week (1 to 53) of a `week_number`: a week belongs to the year that holds its Thursday.
constexpr std::uint32_t iso_week(std::uint64_t week) {
    using namespace std::chrono;
    const year_month_day thursday = date_of_day(7 * week);
    const days into_year = sys_days(thursday) - sys_days(thursday.year() / January / 1);
    return static_cast<std::uint32_t>(into_year.count() / 7 + 1);
}

} // namespace veldra
