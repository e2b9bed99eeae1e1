/*
 * Checks the texts, numbers and actions that the mode cards, the rated line and the limit chips
 * derive from a profile, the settings and a race choice. The tests build plain values, call a
 * function and compare the finished result, so no app or world is needed. Tests that compare
 * translated words hold a LanguageScope for their whole body, because labels depend on the current
 * language. The expected strings pin the wording as well as the arithmetic.
 */
#include "base/i18n.hpp"
#include "base/profile.hpp"
#include "base/settings.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/mode_cards.hpp"
#include "menu/setup_labels.hpp"
#include "shell/tests/language_scope.hpp"
#include "ui/art_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halvoria::menu {
namespace {

TEST(BestTimeText, RoundsToTenthsAndShowsADashWithoutATime) {
    // 65.25 is exact in a float and makes 652.5 tenths, a tie that is expected to go down to 652.
    const std::map<std::string, float> times{{"a", 65.25f}, {"b", 0.0f}, {"c", 600.0f}, {"d", 59.96f}, {"e", 75.34f}};
    EXPECT_EQ(best_time_text(times, "a"), "01:05.2");
    // A stored zero counts as a time and is printed; the dash is for a key that is not in the map.
    EXPECT_EQ(best_time_text(times, "b"), "00:00.0");
    EXPECT_EQ(best_time_text(times, "c"), "10:00.0");
    // Rounding has to come before the split into minutes and seconds: 59.96 s is 599.6 tenths,
    // rounds to 600 and then splits into 1 minute and 0.0 seconds.
    EXPECT_EQ(best_time_text(times, "d"), "01:00.0") << "never 00:60.0";
    EXPECT_EQ(best_time_text(times, "e"), "01:15.3");
    EXPECT_EQ(best_time_text(times, "missing"), "\u2013");
}

TEST(ModeCards, BracketFollowsTheWantedRivals) {
    const LanguageScope english(Language::English);
    profile::Profile career;
    // The rating field serves the largest bracket; the map holds smaller ones, keyed by the number
    // of runners including the player.
    career.rating = 1900;
    career.ratings = {{2, 1610}, {5, 1720}};
    struct Case {
        std::uint8_t rivals;
        const char* fact;
    };
    // Runners are the rivals plus one: 4 rivals look up key 5 and find 1720. Zero rivals is raised
    // to 1v1 and nine is capped at 6-way. Two rivals look up key 3, which has no entry, so the
    // starting value 1500 appears.
    for (const auto& [rivals, fact] :
         {Case{0, "1v1: 1610 Fame"}, Case{1, "1v1: 1610 Fame"}, Case{4, "5-way: 1720 Fame"},
          Case{5, "6-way: 1900 Fame"}, Case{9, "6-way: 1900 Fame"}, Case{2, "3-way: 1500 Fame"}}) {
        const auto cards = mode_cards({.profile = career, .rival_count = rivals});
        // The cast makes a failure print a number, since a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(cards[0].facts.at(2).text, fact) << int(rivals);
    }
}

TEST(ModeCards, SoloBestIsTheFastestSiteUnderItsRaceKey) {
    const LanguageScope english(Language::English);
    profile::Profile career;
    EXPECT_EQ(solo_best_fact(career), "no best time yet");
    // Two entries compete here, 70 and 65.25. The 10 and 5 second times would win if keys were not
    // filtered by race, and the NaN must be skipped because comparisons with it are false and
    // could leave it standing as the minimum.
    career.best_times = {{"Solo-Fennhalde", 70.0f},
                         {"Solo-Kristallsee", 65.25f},
                         {"Solo-Dirazud", std::numeric_limits<float>::quiet_NaN()},
                         {"Wettkampf-Kueste", 10.0f},
                         {"custom:Solo:Mine", 5.0f}};
    EXPECT_EQ(solo_best_fact(career), "Best time 01:05.2");
}

TEST(ModeCards, NumbersKindsAndActionsStandInGridOrder) {
    const LanguageScope english(Language::English);
    const profile::Profile career;
    // Monday 2024-12-30 lies in the first week of 2025; the week counter is 2870.
    const auto cards = mode_cards({.profile = career, .rival_count = 3, .own_tracks = 2, .week = 2870});
    // Slots number the modes in another order than the grid: the second card holds slot 2 and the
    // third slot 1. Cards that open no mode have no slot.
    const std::array<std::optional<std::size_t>, 6> slots{0, 2, 1, 3, std::nullopt, std::nullopt};
    const std::array<Action, 6> actions{Action(Action::OpenMode, Mode::Wettkampf),
                                        Action(Action::OpenMode, Mode::Solo),
                                        Action(Action::OpenMode, Mode::Endlos),
                                        Action(Action::OpenMode, Mode::Wochenturm),
                                        Action(Action::OpenOwn),
                                        Action(Action::Friends)};
    // Both arrays hold one entry per card, so they must grow together with the grid.
    for (std::size_t index = 0; index < cards.size(); ++index) {
        EXPECT_EQ(cards[index].mode_slot, slots[index]) << index;
        EXPECT_EQ(cards[index].action, actions[index]) << index;
    }
    EXPECT_EQ(cards[2].facts.at(1).text, "Best time \u2013");
    EXPECT_EQ(cards[3].facts.at(0).text, "Week 1 \u00b7 Fenn Heights");
    EXPECT_TRUE(cards[3].facts.at(0).highlighted);
    // The cover is a picture key, not a display name: the same site reads "Fenn Heights" in the
    // fact above.
    EXPECT_EQ(cards[3].cover, "fennhalde");
    EXPECT_EQ(cards[4].facts.at(0).text, "2 tracks");
}

TEST(ModeCards, EverySiteCoverHasItsMenuPicture) {
    // The picture table is indexed by the site's numeric value, so its order must follow the
    // enumeration; a site inserted in just one of them fails here.
    for (const course::SiteId site : course::all_sites)
        EXPECT_EQ(menu_pictures[static_cast<std::size_t>(site)].name, site_cover(site));
}

TEST(ModeCards, TowerBestIsFiledUnderTheWeekCounter) {
    const LanguageScope english(Language::English);
    profile::Profile career;
    // The key is "woche-" plus the raw week counter, not the week of the year. Week 2923 therefore
    // looks for "woche-2923", finds nothing and starts with a dash.
    career.best_times = {{"woche-2922", 83.5f}};
    EXPECT_EQ(mode_cards({.profile = career, .week = 2922})[3].facts.at(1).text, "Best time 01:23.5");
    EXPECT_EQ(mode_cards({.profile = career, .week = 2923})[3].facts.at(1).text, "Best time \u2013");
}

TEST(SetupLabels, RatedLineNamesWhyTheRaceCountsOrNot) {
    const LanguageScope english(Language::English);
    Settings settings;
    RaceChoice choice;
    settings.rival_count = 1;
    EXPECT_EQ(rated_line_label(choice, settings, nullptr),
              "Rated in 1v1: every number of runners has its own rating, like arenas.");
    settings.rival_count = 9;
    EXPECT_NE(rated_line_label(choice, settings, nullptr).find("6-way"), std::string::npos);
    settings.attacks = false;
    EXPECT_NE(rated_line_label(choice, settings, nullptr).find("Pure race"), std::string::npos);

    // The settings still hold nine rivals and no attacks, so an own track has to take precedence
    // over both of those reasons.
    choice.own_course = course::OwnTrack{.name = "Mine"};
    EXPECT_EQ(rated_line_label(choice, settings, nullptr), "Your own track: not rated.");
    // The own course stays in the choice when the mode changes, so the label must look at the mode
    // as well as at the course.
    choice.mode = Mode::Endlos;
    EXPECT_NE(rated_line_label(choice, settings, nullptr), "Your own track: not rated.")
        << "the towers never race an own course";
}

TEST(SetupLabels, LimitChoicesAndBestTimeFacts) {
    const LanguageScope english(Language::English);
    std::vector<RuleChoice> limits;
    limit_choices(limits);
    ASSERT_EQ(limits.size(), 5u);
    EXPECT_EQ(limits[0].label, "5 min");
    EXPECT_EQ(limits[4].label, "30 min");
    // The action carries the chip's index, not its minutes.
    EXPECT_EQ(limits[2].action, Action(Action::SetLimit, 2));

    const std::map<std::string, float> times{{"endlos", 83.5f}};
    const BestTimeFact found = best_time_fact(times, "endlos");
    EXPECT_EQ(found.text, "Best time 01:23.5");
    EXPECT_TRUE(found.found);
    // A missing time still gives a text to display, so callers need the flag to tell the two cases
    // apart.
    EXPECT_FALSE(best_time_fact(times, "woche-1").found);
    EXPECT_EQ(best_time_fact(times, "woche-1").text, "no best time yet");
}

} // namespace
} // namespace halvoria::menu
