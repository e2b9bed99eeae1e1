/*
 * Tests the profile screen in two layers: first the plain functions behind it, for ratings,
 * titles, quotas and dates, then whole screens and tables built in a ScreenStudio. Each screen or
 * table goes under a new root that replaces the last one, and the tests then query the world for
 * texts, actions and styles. The screens are shown without online data, while the ranking and
 * board tables are fed with made-up server replies. Spawning goes through queued commands, so a
 * flush has to come between building a screen and querying it.
 */
#include "base/settings.hpp"
#include "menu/profile/best_time_line.hpp"
#include "menu/profile/overview_panel.hpp"
#include "menu/profile/profile_common.hpp"
#include "menu/profile/profile_screen.hpp"
#include "menu/profile_view.hpp"
#include "profile/titles.hpp"
#include "race/boards.hpp"
#include "race/heroes.hpp"
#include "shell/tests/language_scope.hpp"
#include "ui/testing/screen_shots.hpp"
#include "veldra-base/text.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>

namespace halvoria::menu::profile {
namespace {

using halvoria::profile::Profile;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using veldra::online::BoardEntry;
using veldra::online::RankEntry;

// The six-player rating sits in `rating`, the smaller brackets in the `ratings` map, and a bracket
// without an entry counts as 1500. A fresh profile is therefore a tie of all five at 1500, which
// bracket 6 wins; with 1700 in bracket 3, that one beats the four others.
TEST(ProfileHeadline, TheBestBracketHeadsAndTiesGoToTheLarger) {
    Profile fresh;
    EXPECT_EQ(headline(fresh).bracket, 6);
    EXPECT_EQ(headline(fresh).rating, 1500);

    Profile equal;
    equal.ratings[2] = 1600;
    equal.rating = 1600;
    EXPECT_EQ(headline(equal).bracket, 6);

    Profile three;
    three.ratings[3] = 1700;
    EXPECT_EQ(headline(three).bracket, 3);
    EXPECT_EQ(headline(three).rating, 1700);
    EXPECT_EQ(halvoria::profile::rank_of(1700).name, "Bergsteiger");
}

// Halves go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. next_titles names at most
// the first two titles not yet owned, in table order. Owning only "Legende", the last in the
// table, therefore leaves the suggestions unchanged, and owning all but the last leaves a single
// one.
TEST(ProfileRecords, HeightsRoundToEvenAndTitlesCountOnceInTableOrder) {
    EXPECT_EQ(height_text(0.0f), "0 m");
    EXPECT_EQ(height_text(12.5f), "12 m");
    EXPECT_EQ(height_text(13.5f), "14 m");
    EXPECT_EQ(height_text(41.7f), "42 m");

    Profile career;
    EXPECT_THAT(owned_titles(career), ElementsAre());
    EXPECT_THAT(next_titles(career), ElementsAre("Felsenfalke", "Unbeirrbar"));
    career.titles = {"Legende"};
    EXPECT_THAT(owned_titles(career), ElementsAre("Legende"));
    EXPECT_THAT(next_titles(career), ElementsAre("Felsenfalke", "Unbeirrbar"));
    career.titles = {"Champion", "Piratenkönig", "Champion"};
    EXPECT_THAT(owned_titles(career), ElementsAre("Champion")) << "unknown names and repeats count nothing";
    career.titles.assign(halvoria::profile::all_titles.begin(), halvoria::profile::all_titles.end() - 1);
    EXPECT_THAT(next_titles(career), ElementsAre("Legende"));
    career.titles.emplace_back("Legende");
    EXPECT_THAT(next_titles(career), ElementsAre());
    EXPECT_EQ(owned_titles(career).front(), "Felsenfalke") << "in the table's order, not the order earned";
}

// The percentage is the way covered between two rank thresholds: 1700 is 100 of the 200 points
// from 1600 to 1800, thus 50. Reaching a threshold starts the next rank at 0, as 1400 shows. The
// smallest 32-bit rating is included because subtracting a threshold from it in 32 bits would
// overflow.
TEST(ProfileRanks, ProgressRunsFromTheRankToTheNext) {
    struct Case {
        std::int32_t rating;
        float percent;
    };
    const Case cases[] = {
        {1700, 50.0f}, // halfway from Bergsteiger (1600) to Gratläufer (1800)
        {1200, 50.0f}, // the first rank counts from 1000 up to 1400
        {900, 0.0f},   // below 1000 the bar stays empty
        {std::numeric_limits<std::int32_t>::min(), 0.0f},
        {2700, 100.0f}, // the top rank is complete
        {9000, 100.0f},
        {1400, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(rank_progress_percent(c.rating), c.percent) << c.rating;
}

// The name ends before the '#', so "#1" leaves an empty string. The quota is a whole percentage
// rounded down, 1 of 3 giving 33, and zero games give 0 instead of a division by zero.
TEST(ProfileLines, NamesLoseTheirNumberAndQuotasNeverOverflow) {
    EXPECT_EQ(shown_name("Player#1234"), "Player");
    EXPECT_EQ(shown_name("Gast"), "Gast");
    EXPECT_EQ(shown_name("#1"), "");
    EXPECT_EQ(win_quota(0, 0), 0u);
    EXPECT_EQ(win_quota(1, 3), 33u);
    EXPECT_EQ(win_quota(4'000'000'000u, 4'000'000'000u), 100u) << "counts from the server far beyond a 32-bit product";
    EXPECT_EQ(place_color(1), colors::gold);
    EXPECT_EQ(place_color(2), colors::silver);
    EXPECT_EQ(place_color(3), colors::bronze);
    EXPECT_EQ(place_color(4), colors::soft);
}

// 1709251200 is midnight UTC on 1 March 2024, so one second less must fall on 29 February. Times
// before 1970 have to round down: cutting -1 s towards zero would give 1 January 1970. NaN falls
// back to the epoch, since converting it to an integer is undefined in C++. English also puts the
// day first, but with slashes.
TEST(ProfileLines, BoardDatesAreCalendarDaysInUtc) {
    const LanguageScope german(Language::German);
    EXPECT_EQ(board_date_text(0.0), "01.01.1970");
    EXPECT_EQ(board_date_text(1709251200.0), "01.03.2024");
    EXPECT_EQ(board_date_text(1709251199.0), "29.02.2024") << "late on a leap day";
    EXPECT_EQ(board_date_text(-1.0), "31.12.1969");
    EXPECT_EQ(board_date_text(std::nan("")), "01.01.1970");
    const LanguageScope english(Language::English);
    EXPECT_EQ(board_date_text(1709251200.0), "01/03/2024");
}

/// The lists that the screen shows: the world boards, and rankings and boards as the server sends them.
std::vector<halvoria::profile::ListedBoard> test_boards() {
    // Five worlds come first, then the weekly tower at index 5 and the endless board at index 6;
    // the tests pick boards by these indices. The titles are translated here and now, so the list
    // has to be made again after a change of language.
    std::vector<halvoria::profile::ListedBoard> boards;
    for (const char* site : {"fennhalde", "kristallsee", "sulfuronspitze", "dirazud", "verheerte-kueste"})
        boards.push_back({{fmt::format("solo-{}", site), "c0ffee"}, translate(fmt::format("site-{}", site))});
    boards.push_back({{"woche-2026-52", "beef"}, translate("mode-wochenturm") + " 52"});
    boards.push_back({{"endlos", "face"}, translate("mode-endlos")});
    return boards;
}

// `mine` is the player's place, counted from 1. The own entry gets the id that the list gives to
// that place, for example 103 for place 4, so that the line can be recognised as the player's. The
// cast keeps the rating signed: with 100 entries it drops below zero from place 80 on. Wins stay
// between 1 and 20 and games start at 40, so no quota exceeds 100.
veldra::online::from_server::Ranking test_ranking(std::size_t count, std::optional<std::uint32_t> mine) {
    veldra::online::from_server::Ranking ranking{.bracket = 4, .season_name = "Season 3", .total = 2481};
    for (std::uint32_t index = 0; index < count; ++index)
        ranking.entries.push_back(
            {.place = index + 1,
             .player = {.id = 100 + index, .name = fmt::format("Bergfex{}#{}", index, 1000 + index)},
             .rating = 2900 - 37 * static_cast<std::int32_t>(index),
             .games = 40 + index,
             .wins = 20 - index % 20});
    if (mine)
        ranking.mine =
            RankEntry{.place = *mine, .player = {.id = 100 + *mine - 1, .name = "Ich#42"}, .rating = 1650, .games = 0};
    return ranking;
}

// The own entry shares its id with the list's entry at the same place, as in test_ranking. On an
// endless board the sections fall from 22 by one per line in unsigned arithmetic, so `count` must
// not exceed 23 there or the value wraps around. The third line has 20 sections, which the endless
// test looks for.
veldra::online::from_server::Board test_board(std::size_t count, bool endless, std::optional<std::uint32_t> mine) {
    veldra::online::from_server::Board board{.board = endless ? "endlos" : "solo-fennhalde", .total = 312};
    for (std::uint32_t index = 0; index < count; ++index)
        board.entries.push_back({.place = index + 1,
                                 .player = {.id = 500 + index, .name = fmt::format("Kletteraffe{}#7", index)},
                                 .seconds = 125.37 + 3.1 * index,
                                 .reached = endless ? 22 - index : 0,
                                 .hero = (7 * index) % 31,
                                 .at = 1794000000.0 - 9000.0 * index});
    if (mine)
        board.mine =
            BoardEntry{.place = *mine, .player = {.id = 500 + *mine - 1, .name = "Ich"}, .seconds = 754, .reached = 3};
    return board;
}

// Every bracket has a rating of its own, from 1380 in the lowest rank to 2710 in the top one, so
// bracket 4 heads the screen. The titles are deliberately not in table order.
Profile filled_profile() {
    Profile career;
    career.races = 137;
    career.wins = 41;
    career.podiums = 88;
    career.summits = 65;
    career.best_height = 187.5f;
    career.kicks_landed = 1204;
    career.titles = {"Raufbold", "Felsenfalke", "Champion", "Unbeirrbar"};
    career.rating = 2250;
    career.ratings = {{2, 1720}, {3, 1380}, {4, 2710}, {5, 1995}};
    career.hero = 11;
    career.fame = 1260;
    return career;
}

class ProfileScreen : public testing::TestWithParam<UVec2> {
protected:
    /// A new root, in place of the last screen's.
    UiBuilder fresh_root(Style style = overlay()) {
        // Without this the old screen's entities would stay in the world, and the queries would
        // find the texts and actions of both screens.
        if (root != Entity{}) studio.world.despawn(root);
        const UiBuilder made = UiBuilder::root(studio.world.commands(), std::move(style));
        root = made;
        return made;
    }

    // No online connection is passed, so every screen shown this way is the offline one. The view
    // is copied into a member because the parameters take a pointer to it.
    void show(const Profile& career, ProfileView view) {
        shown_view = view;
        profile_screen(
            fresh_root(),
            {.profile = career, .choice = choice, .settings = settings, .view = &shown_view, .boards = boards});
    }

    /// Draws the screen, and fails for a text that is clipped, overlaps another or still shows its key. A list that
    /// scrolls hides lines that the check would still see, so it checks only the keys.
    void shoot(const std::string& name, bool scrolled = false) {
        // The frame before lays the new screen out, so that the picture shows nothing of the last one.
        studio.world.flush();
        studio.app.update();
        studio.shoot(fmt::format("profile-{}-{}", name, language_tag(current_language())));
        if (!scrolled) studio.expect_texts_fit();
        studio.expect_no_raw_keys();
    }

    // The flush applies the queued spawns, so this can be called straight after show() without
    // drawing a frame.
    std::vector<std::string> texts() {
        studio.world.flush();
        std::vector<std::string> values;
        for (auto [text] : studio.world.query<const Text>().in_spawn_order())
            values.push_back(text.value);
        return values;
    }

    std::vector<Action> actions() {
        studio.world.flush();
        std::vector<Action> found;
        for (auto [action] : studio.world.query<const Action>().in_spawn_order())
            found.push_back(action);
        return found;
    }

    // The actions of the entities marked Preferred, in spawn order: the chosen tab first, then the
    // picked board if there is one.
    std::vector<Action> preferred() {
        studio.world.flush();
        std::vector<Action> found;
        for (auto [action] : studio.world.query<const Action, With<Preferred>>().in_spawn_order())
            found.push_back(action);
        return found;
    }

    screens::ScreenStudio studio{GetParam()};
    RaceChoice choice;
    Settings settings;
    ProfileView shown_view;
    Entity root{};
    // Filled while the fixture is constructed, before a test body sets its language. A test that
    // looks at the board titles has to fill it again inside its LanguageScope.
    std::vector<halvoria::profile::ListedBoard> boards = test_boards();
};

TEST_P(ProfileScreen, EveryTabShowsInBothLanguagesEmptyAndFilled) {
    for (const Language language : {Language::English, Language::German}) {
        const LanguageScope speaking(language);
        boards = test_boards();
        for (const auto& [name, career] : {std::pair{"empty", Profile{}}, std::pair{"filled", filled_profile()}}) {
            for (std::uint8_t tab = 0; tab < profile_tab_count; ++tab) {
                // On the boards tab this picks the endless board, the last in the list; the other
                // tabs keep board 0.
                show(career, {.tab = tab, .board = tab == boards_tab ? std::uint8_t{6} : std::uint8_t{0}});
                shoot(fmt::format("{}-tab{}", name, tab));
            }
        }
        show(filled_profile(), {.tab = 3, .full = true});
        shoot("filled-tab3-full");
    }
}

TEST_P(ProfileScreen, OfflineTheScreenSaysWhereTheOnlineDataComeFrom) {
    const LanguageScope english(Language::English);
    show(Profile{}, {.tab = 0});
    shoot("offline-overview");
    const auto overview = texts();
    EXPECT_THAT(overview, Contains("Your profile"));
    EXPECT_THAT(overview, Contains("· 1500 Fame in 6-way · Hero: " + race::clamped_hero(0).title()));
    EXPECT_THAT(overview, Contains("TITLES · 0 OF 8"));
    EXPECT_THAT(overview, Contains("None yet. Titles are earned only by playing."));
    EXPECT_THAT(overview, Contains("UP NEXT"));
    // Only texts that are exactly "1500" count, so the headline, which has the number inside a
    // longer text, is not among the five.
    EXPECT_EQ(std::ranges::count(overview, std::string("1500")), 5) << "every bracket at the start rating";
    EXPECT_EQ(std::ranges::count(overview, std::string("\u2013")), 5) << "and no online rating";
    EXPECT_THAT(overview, Not(Contains(testing::HasSubstr("Season place"))));
    EXPECT_THAT(preferred(), ElementsAre(Action(Action::ProfileTab, 0)));
    EXPECT_THAT(actions(), Contains(Action(Action::ProfileTab, 5))) << "the six-way row opens its tab";

    // Tab 0 is the overview and tabs 1 to 5 are the brackets of 2 to 6 players. Tab 2 is thus the
    // three-player bracket with 2 rivals, and tab 1 has one rival and needs the singular wording.
    show(Profile{}, {.tab = 2});
    const auto bracket = texts();
    EXPECT_THAT(bracket, Contains("Not logged in"));
    EXPECT_THAT(bracket, Contains("Rankings are online"));
    EXPECT_THAT(bracket, Contains("Competitive against 2 rivals on this PC"));
    EXPECT_THAT(actions(), Not(Contains(Action(Action::BoardRefresh))));
    EXPECT_THAT(actions(), Not(Contains(Action(Action::BoardFull))));

    show(Profile{}, {.tab = 1});
    EXPECT_THAT(texts(), Contains("Competitive against one rival on this PC"));

    show(Profile{}, {.tab = 1, .full = true});
    EXPECT_THAT(texts(), Contains("TOP 10 ONLY")) << "the full list can always be left";

    show(Profile{}, {.tab = boards_tab, .board = 6});
    EXPECT_THAT(texts(), Contains("Rankings are online"));
    EXPECT_THAT(texts(), Contains("Higher ranks first. At the same height, the time decides."));
    EXPECT_THAT(preferred(), ElementsAre(Action(Action::ProfileTab, boards_tab), Action(Action::BoardPick, 6)));

    show(Profile{}, {.tab = boards_tab, .board = 9});
    EXPECT_THAT(texts(), Not(Contains("Rankings are online"))) << "a board outside the list shows only the buttons";
    EXPECT_THAT(preferred(), ElementsAre(Action(Action::ProfileTab, boards_tab))) << "no board is marked";
}

/// A table as the server fills it, in a box as wide as the screen's.
class ProfileTables : public ProfileScreen {
protected:
    UiBuilder box() {
        return section_box(fresh_root(overlay({.padding = 20})).column({.width = 1272, .max_width = 100_pct}), "Test",
                           true);
    }

    /// The places of the lines shown.
    std::vector<std::string> lines() {
        // A line is found by its place, such as "57.": a text of size 16 that ends in a full stop.
        // Other text of that size and ending would be counted too. There is no flush here, so
        // shoot() has to run first.
        std::vector<std::string> found;
        for (auto [text] : studio.world.query<const Text>().in_spawn_order())
            if (text.style.size == 16 && text.value.ends_with('.')) found.push_back(text.value);
        return found;
    }

    // The player's lines are told apart by their height of 34 and cyan border, wherever they
    // stand. Like lines(), this relies on an earlier flush.
    std::size_t own_lines() {
        std::size_t count = 0;
        for (auto [style] : studio.world.query<const Style>())
            count += style.height == Length(34) && style.border_color == palette::cyan ? 1 : 0;
        return count;
    }
};

TEST_P(ProfileTables, RankingsShowTheTopTenAndThePlayersOwnLine) {
    for (const Language language : {Language::English, Language::German}) {
        const LanguageScope speaking(language);
        ranking_table(box(), test_ranking(40, 4), false);
        shoot("ranking-mine-4");
        EXPECT_EQ(lines().size(), 10u);
        EXPECT_EQ(own_lines(), 1u) << "line 4 is the player's, and nothing is added";

        // Place 57 is not among the ten lines shown, so the own entry is added below them as an
        // eleventh. Its name and quota come from `mine`, not from the list.
        ranking_table(box(), test_ranking(40, 57), false);
        shoot("ranking-mine-57");
        EXPECT_EQ(lines().size(), 11u);
        EXPECT_EQ(own_lines(), 1u);
        EXPECT_THAT(texts(), Contains("57."));
        EXPECT_THAT(texts(), Contains("Ich"));
        EXPECT_THAT(texts(), Contains("0 %")) << "no games, no quota";

        // All hundred lines plus the added one make 101. The list scrolls, so the check for
        // clipped texts is left out.
        ranking_table(box(), test_ranking(100, 57), true);
        shoot("ranking-full", true);
        EXPECT_EQ(lines().size(), 101u);
        EXPECT_EQ(own_lines(), 2u) << "line 57 is lit in the list, and the own line is added as well";
    }
}

TEST_P(ProfileTables, BestTimesShowEveryRunAndTheOwnOneBelowFromPlaceEleven) {
    for (const Language language : {Language::English, Language::German}) {
        const LanguageScope speaking(language);
        times_table(box(), test_board(8, false, std::nullopt), false);
        shoot("times-world");
        EXPECT_EQ(lines().size(), 8u);
        times_table(box(), test_board(12, false, 10), false);
        shoot("times-world-12", true);
        EXPECT_EQ(lines().size(), 12u) << "place 10 is in the list already";
        // The first run's 125.37 seconds are 2 minutes and 5.37 seconds, rounded to a tenth.
        EXPECT_THAT(texts(), Contains("02:05.4"));
        EXPECT_THAT(texts(), Contains("Kletteraffe0"));
        EXPECT_THAT(texts(), Not(Contains(translate("prof-reached-summit"))));

        // Place 11 is in the list of 12 and still gets its own line below, making 13: the place
        // decides this, not whether the list already holds the run. The own run's 754 seconds show
        // as 12:34.0.
        times_table(box(), test_board(12, true, 11), true);
        shoot("times-endless", true);
        EXPECT_EQ(lines().size(), 13u);
        EXPECT_THAT(texts(), Contains(translate("prof-reached-summit"))) << "22 sections";
        EXPECT_THAT(texts(), Contains(translate("prof-reached-section", {{"n", 20}})));
        EXPECT_THAT(texts(), Contains(to_upper(translate("prof-col-reached"))));
        EXPECT_THAT(texts(), Contains("12:34.0")) << "the own run";
    }
}

// Minutes are padded to two digits but never carried into hours, so 3600 seconds read 60:00.0 and
// 6000 read 100:00.0. The four lines stay in the world together, each under its own root, and the
// query returns them in the order they were spawned.
TEST(BestTimeLine, TimesKeepTheirMinutesUnbounded) {
    screens::ScreenStudio studio({1600, 900}, false);
    for (const double seconds : {0.0, 7.3, 3600.0, 6000.0}) {
        best_time_line(UiBuilder::root(studio.world.commands()), {.place = 4, .seconds = seconds, .hero = 40}, false,
                       false);
    }
    studio.world.flush();
    std::vector<std::string> times;
    for (auto [text] : studio.world.query<const Text>().in_spawn_order())
        if (text.value.find(':') != std::string::npos) times.push_back(text.value);
    EXPECT_THAT(times, ElementsAre("00:00.0", "00:07.3", "60:00.0", "100:00.0"));
}

// The name generator turns a size into a form like 1280x720, because GoogleTest accepts only
// letters, digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Windows, ProfileScreen, testing::Values(UVec2(1280, 720), UVec2(1600, 900)),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.x, size.param.y); });
// ProfileTables is a suite of its own, so it needs its own instantiation; the tests written for
// ProfileScreen are not repeated by it, although it derives from that fixture.
INSTANTIATE_TEST_SUITE_P(Windows, ProfileTables, testing::Values(UVec2(1280, 720)),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.x, size.param.y); });

} // namespace
} // namespace halvoria::menu::profile
