/*
 * Chooses the course by mode first: Endlos and Wochenturm ignore both `own_course` and `site`, and
 * elsewhere an own course wins.
 */
#include "base/race_choice.hpp"

namespace halvoria {

using course::BuiltFrom;

BuiltFrom RaceChoice::course_in(std::uint64_t week) const {
    if (mode == Mode::Endlos) return BuiltFrom::level(course::SiteId::Himmelsleiter);
    if (mode == Mode::Wochenturm) return course::weekly_site_seed(week);
    return own_course ? BuiltFrom::custom(own_course->site, own_course->ticket) : BuiltFrom::level(site);
}

} // namespace halvoria
