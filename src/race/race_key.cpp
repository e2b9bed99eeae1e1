/*
 * Turns a race choice into its filing key by testing the special cases before the plain site, with
 * the current week as default.
 */
#include "race/race_key.hpp"

#include "course/site.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"

#include <fmt/format.h>

namespace halvoria::race {

std::string race_key(const RaceChoice& choice, const editor::EditorRun& run, std::uint64_t week) {
    // Tested first, so test runs of every mode, even on an own course, share one key.
    if (run.run_from_editor) return "editor";
    if (choice.mode == Mode::Endlos) return "endlos";
    if (choice.mode == Mode::Wochenturm) return fmt::format("woche-{}", week);
    if (choice.own_course) return fmt::format("custom:{}:{}", enum_name(choice.mode), choice.own_course->name);
    return fmt::format("{}-{}", enum_name(choice.mode), course::site_row(choice.site).title);
}

std::string race_key(const RaceChoice& choice, const editor::EditorRun& run) {
    return race_key(choice, run, week_number(unix_seconds()));
}

} // namespace halvoria::race
