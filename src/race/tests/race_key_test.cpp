#include "course/site.hpp"
#include "race/race_key.hpp"
#include "veldra-base/calendar.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

TEST(RaceKey, NamesEveryKindOfRace) {
    const editor::EditorRun plain;
    const course::OwnTrack own{.name = "Mein Turm"};
    struct Case {
        RaceChoice choice;
        std::string key;
    };
    for (const Case& c : {
             Case{{.mode = Mode::Solo, .site = course::SiteId::Fennhalde}, "Solo-Fennhalde"},
             Case{{.mode = Mode::Wettkampf, .site = course::SiteId::Kueste},
                  "Wettkampf-" + std::string(course::site_row(course::SiteId::Kueste).title)},
             Case{{.own_course = own, .mode = Mode::Solo}, "custom:Solo:Mein Turm"},
             Case{{.own_course = own, .mode = Mode::Wettkampf}, "custom:Wettkampf:Mein Turm"},
             Case{{.own_course = own, .mode = Mode::Endlos}, "endlos"},
             Case{{.mode = Mode::Wochenturm}, "woche-2950"},
         }) {
        EXPECT_EQ(race_key(c.choice, plain, 2950), c.key);
    }
    EXPECT_EQ(race_key({.mode = Mode::Solo}, editor::EditorRun{true}, 2950), "editor");
}

TEST(RaceKey, TheWeekTurnsOnMondayAtMidnight) {
    EXPECT_EQ(week_number(0), 0u);
    EXPECT_EQ(week_number(4 * seconds_per_day - 1), 0u);
    EXPECT_EQ(week_number(4 * seconds_per_day), 1u);
}

TEST(RaceKey, AnOldModeNameReadsAsTheEndlessClimb) {
    EXPECT_EQ(enum_from_name<Mode>("Hardcore"), Mode::Endlos);
    EXPECT_EQ(enum_name(Mode::Endlos), "Endlos");
    EXPECT_FALSE(enum_from_name<Mode>("hardcore"));
}

} // namespace
} // namespace halvoria::race
