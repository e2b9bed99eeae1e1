/*
 * Checks the results screen from the inside out: first the plain functions that choose headline,
 * news, rating count and confetti, then the systems run in a ScreenStudio world, whose texts and
 * components are read back. Most tests start from field_of or full_result and change only what
 * they are about. The language is global state that outlives a test, so tests that compare wording
 * set it first. Resources go in before a system runs, and its commands must be applied before the
 * world is queried.
 */
#include "base/i18n.hpp"
#include "base/net_race.hpp"
#include "base/online.hpp"
#include "race/results/results.hpp"
#include "race/results/results_systems.hpp"
#include "ui/badges/badge.hpp"
#include "ui/palette.hpp"
#include "ui/testing/screen_shots.hpp"

#include <gmock/gmock.h>

#include <set>

namespace halvoria::results {
namespace {

using race::RaceResult;

RaceResult field_of(std::size_t runners, std::size_t place) {
    RaceResult result;
    for (std::size_t i = 0; i < runners; ++i)
        result.rows.push_back({.name = i == place ? "Ada" : fmt::format("Rival {}", i),
                               .finished = i < 3,
                               .time = 61.25f + 7.5f * static_cast<float>(i),
                               .rating = 1500 + 20 * static_cast<std::int32_t>(i),
                               .height = 160.5f - 10.0f * static_cast<float>(i),
                               .is_player = i == place});
    result.place = place;
    // Same limit as in the rows, where only the first three finish, so that the result agrees with
    // the player's own row.
    result.finished = place < 3;
    result.time = result.rows[place].time;
    return result;
}

/// A race worth showing: second of six, a new rank, a new best time, a title and a task.
RaceResult full_result() {
    RaceResult result = field_of(6, 1);
    result.mode = Mode::Wettkampf;
    result.rated = true;
    // The ratings lie on either side of a rank change, which gives a gain of 13 and a bar that
    // starts almost full.
    result.rating_before = 1399;
    result.rating_after = 1412;
    // Ranks are stored by their German name and translated when shown; the English news below
    // reads "Climber".
    result.new_rank = "Kletterer";
    result.new_best = true;
    result.new_titles = {"Gipfelstürmer"};
    result.tasks_done = {{.text = "Finish three races", .reward = 40}};
    result.falls = 3;
    // Long enough to strain its stat field, and expected on screen without separators.
    result.pushes = 1234567;
    return result;
}

// Giving up outweighs any place, and a lone runner gets wording of their own. With rivals, first
// place celebrates even when time ran out, while a lower place celebrates only at the summit.
TEST(ResultsHeadline, FollowsPlaceSummitAndGivingUp) {
    struct Case {
        // Printed when a check fails, as the cases share the same lines and could not be told
        // apart otherwise.
        const char* what;
        std::size_t runners, place;
        bool finished, gave_up;
        std::string_view title, sub;
        bool celebrate;
    };
    for (const Case& c : {
             Case{"alone at the summit", 1, 0, true, false, "results-summit", "results-summit-sub", true},
             Case{"alone out of time", 1, 0, false, false, "results-time-up", "results-time-up-sub", false},
             Case{"first at the summit", 4, 0, true, false, "results-win", "results-win-sub", true},
             Case{"first when time ran out", 4, 0, false, false, "results-win", "results-time-up-sub", true},
             Case{"second at the summit", 4, 1, true, false, "results-place", "results-of-runners", true},
             Case{"third below the summit", 4, 2, false, false, "results-place", "results-of-runners", false},
             Case{"given up while first", 4, 0, false, true, "results-gave-up", "results-gave-up-sub", false},
         }) {
        RaceResult result = field_of(c.runners, c.place);
        // Overwrites what field_of derived from the place, so that a case can be first without
        // having finished.
        result.finished = c.finished;
        result.gave_up = c.gave_up;
        const Headline headline = headline_of(result);
        EXPECT_EQ(headline.title_key, c.title) << c.what;
        EXPECT_EQ(headline.sub_key, c.sub) << c.what;
        EXPECT_EQ(headline.celebrate, c.celebrate) << c.what;
    }
}

// 11 ends in 1 but takes TH, while 21 takes ST, so the last digit alone cannot decide the English
// ending. German puts a dot after the number for them all.
TEST(ResultsHeadline, NamesThePlaceByItsOrdinal) {
    set_language(Language::English);
    EXPECT_EQ(translate("results-place", {{"n", 2}}), "2ND PLACE");
    EXPECT_EQ(translate("results-place", {{"n", 3}}), "3RD PLACE");
    EXPECT_EQ(translate("results-place", {{"n", 11}}), "11TH PLACE");
    EXPECT_EQ(translate("results-place", {{"n", 21}}), "21ST PLACE");
    set_language(Language::German);
    EXPECT_EQ(translate("results-place", {{"n", 2}}), "2. PLATZ");
}

TEST(ResultsNews, ListsRankBestTitlesThenTasks) {
    set_language(Language::English);
    RaceResult result = full_result();
    // An unrated race still lists its new rank here: the news goes by new_rank, not by this flag.
    result.rated = false;
    result.new_titles.push_back("Zweiter Titel");
    const std::vector<NewsItem> news = news_of(result);
    // One rank, one best time, two titles and one task make five. It has to be an ASSERT, because
    // the lines below index into the list.
    ASSERT_EQ(news.size(), 5u);
    EXPECT_EQ(news[0].text, "New rank: Climber");
    EXPECT_EQ(news[0].colour, profile::all_ranks[1].color);
    EXPECT_EQ(news[1].text, "New best time");
    EXPECT_THAT(news[2].text, testing::StartsWith("New title: "));
    EXPECT_EQ(news[4].text, "Quest done: Finish three races  ·  +40 Honor");
    // A plain field has nothing new, and so gives an empty list rather than a placeholder.
    EXPECT_TRUE(news_of(field_of(3, 0)).empty());

    // A test run's best time is not kept, so it is no news.
    RaceResult test_run{.new_best = true, .test_run = true};
    EXPECT_TRUE(news_of(test_run).empty());
}

// The count stands still until 0.5 and has arrived by 2.2. Midway, at 1.35, a cubic ease-out has
// covered 1 - 0.5³ = 0.875 of the way: 35 of 40 points, so 1535 going up and 1505 going down.
TEST(ResultsAnimation, CountsFromBeforeToAfterWithAnEaseOut) {
    EXPECT_EQ(counted_rating(1500, 1540, 0.5f), 1500);
    EXPECT_EQ(counted_rating(1500, 1540, 1.35f), 1535);
    EXPECT_EQ(counted_rating(1500, 1540, 2.2f), 1540);
    EXPECT_EQ(counted_rating(1540, 1500, 1.35f), 1505);
    // No change still carries a plus sign.
    EXPECT_EQ(signed_change(0), "+0");
    EXPECT_EQ(signed_change(-12), "-12");
}

TEST(ResultsConfetti, IsTheSameForTheSameMillisecondAndFliesInwards) {
    // 12.3454 and 12.3452 seconds both fall in millisecond 12345, so they must seed the same
    // burst.
    const auto burst = confetti_burst(12.3454f);
    ASSERT_EQ(burst.size(), confetti_count);
    const auto again = confetti_burst(12.3452f);
    for (std::size_t k = 0; k < burst.size(); ++k) {
        EXPECT_EQ(burst[k].motion.velocity, again[k].motion.velocity);
        // Pieces alternate between the corners: even ones start on the left, odd ones on the
        // right.
        EXPECT_EQ(burst[k].from_right, k % 2 == 1);
        // Screen y grows downwards, so a negative speed means up.
        EXPECT_LT(burst[k].motion.velocity.y, 0.0f) << "flies up";
        EXPECT_EQ(burst[k].motion.velocity.x < 0.0f, burst[k].from_right) << "towards the middle";
        EXPECT_LE(burst[k].motion.age, 0.0f);
    }
    // A seed of zero would give a burst of one colour standing still.
    EXPECT_NE(confetti_burst(0.0f)[0].motion.velocity, Vec2(0.0f));
}

// `fly` moves a piece by one time step and returns false once the piece should be removed.
TEST(ResultsConfetti, GoesWhenOldOrFallenOutOfSight) {
    Confetti piece{.velocity = {0, -100}, .age = 0};
    Vec2 position{0, -500};
    EXPECT_TRUE(fly(piece, position, 0.1f, 720)) << "leaving the top does not remove it";
    // One step of 0.1 takes the age to 4.55, past a piece's lifetime. The position is still far
    // above the window, so only age can be the cause here.
    piece.age = 4.45f;
    EXPECT_FALSE(fly(piece, position, 0.1f, 720));

    // Young enough that age plays no part; it goes because it is falling 41 pixels below the
    // bottom edge of a window 720 high.
    Confetti falling{.velocity = {0, 50}, .age = 1};
    Vec2 below{0, 761};
    EXPECT_FALSE(fly(falling, below, 0.01f, 720));
}

TEST(ResultsConfetti, StartsAtTheCornerInTheInterfacesOwnPixels) {
    screens::ScreenStudio studio({1600, 900}, false);
    studio.world.insert_resource(ResultsShown{});
    studio.world.insert_resource(full_result());
    // The piece starts at the bottom right corner in per cent, which the animation has to turn
    // into pixels before it can add a speed to it. At -600 a second, one frame of 1/60 second
    // moves it by -10.
    const Entity piece = studio.world.spawn(Style{.absolute = true, .left = 100_pct, .top = 100_pct},
                                            Confetti{.velocity = {-600, -600}, .age = 0});
    studio.app.update();
    studio.world.run(results_animation);
    const Style& style = *studio.world.get<Style>(piece);
    // 1600 pixels are 1920 of the interface's own at its scale of 5/6.
    EXPECT_NEAR(style.left.value, 1920.0f - 10.0f, 0.5f);
    // 900 window pixels are 1080 at the same scale, and the piece has already risen from there.
    EXPECT_LT(style.top.value, 1080.0f);
}

/// The screen of `result`, built in an app that draws nothing.
struct ResultsScreen : testing::Test {
    screens::ScreenStudio studio{{1600, 900}, false};

    // The resources come first because results_screen reads them while building. The flush then
    // carries out its queued spawns, and the update lays out the nodes, which the column test
    // measures.
    void build(const RaceResult& result) {
        studio.world.insert_resource(result);
        studio.world.insert_resource(State<Phase>(Phase::Results));
        studio.world.run(results_screen);
        studio.world.flush();
        studio.app.update();
    }

    // Copies the strings, so the list stays valid after the query. The order is that of the query,
    // not of the screen, so tests look for members and not for positions.
    std::vector<std::string> texts() {
        std::vector<std::string> all;
        for (auto [text] : studio.world.query<const Text>())
            all.push_back(text.value);
        return all;
    }
};

TEST_F(ResultsScreen, ShowsStatsInCapitalsAndTheRankBlock) {
    set_language(Language::German);
    build(full_result());
    // Traced from full_result: 68.75 seconds show as 01:08.8, 1412 - 1399 gives +13, and 188 more
    // points lead to the next rank at 1600. The counter still reads 1399, because no animation has
    // run yet.
    EXPECT_THAT(texts(), testing::IsSupersetOf({"ZEIT", "HÖHE", "STÜRZE", "GESTOSSEN", "1234567", "01:08.8", "150 m",
                                                "2. PLATZ", "von 6 Läufern", "NEUER RANG", "+13 Ruhm",
                                                "Noch 188 bis Bergsteiger", "1399 Ruhm"}));
    const auto fills = studio.world.query<const Style, With<RankFill>>();
    ASSERT_EQ(fills.count(), 1u);
    // 99.75 per cent is 399 parts of 400: like the counter, the bar starts from the rating before
    // the race, just short of the new rank.
    for (auto [style] : fills)
        EXPECT_NEAR(style.width.value, 99.75f, 1e-3f);
    EXPECT_EQ(studio.world.query<const badge::BadgePop>().count(), 1u);
    EXPECT_EQ(studio.world.query<const Confetti>().count(), confetti_count) << "second, at the summit";
}

TEST_F(ResultsScreen, ShowsOneNoticeAndNoStandingsWhenAlone) {
    set_language(Language::English);
    RaceResult result = field_of(1, 0);
    // Two reasons for an unrated race at once: the player's own track wins, and the notice for a
    // pure race is left out.
    result.own_course = "My Peak";
    result.pure = true;
    build(result);
    const auto all = texts();
    EXPECT_THAT(all, testing::Contains("Your track: not rated"));
    EXPECT_THAT(all, testing::Not(testing::Contains("Pure race: not rated")));
    // "1." would be the place in the first row of the standings, which a lone runner does not get.
    EXPECT_THAT(all, testing::Not(testing::Contains("1.")));
    EXPECT_THAT(all, testing::Contains("SUMMIT!"));
    EXPECT_EQ(studio.world.query<const Confetti>().count(), confetti_count);
}

TEST_F(ResultsScreen, KeepsTheStandingsInStraightColumnsWhateverTheDigits) {
    set_language(Language::English);
    // Figures of unequal widths, numbers of digits, times and heights: each used to shift its row's columns.
    constexpr std::array ratings{1500, 1111, 1888, 987, 12345, 1520, 1000, 4444, 1499};
    // Nine rows cover both kinds of result: the first three show times, the rest heights from 130
    // down to 80 metres, which differ in their number of digits.
    RaceResult result = field_of(ratings.size(), 1);
    for (std::size_t i = 0; i < ratings.size(); ++i)
        result.rows[i].rating = ratings[i];
    build(result);

    // Each set gathers the distinct x positions of one column, so a size of one means that the
    // rows line up. An empty set fails too, which guards against texts that were not found.
    std::set<float> name_starts, result_ends, fame_ends;
    for (auto [text, node] : studio.world.query<const Text, const ComputedNode>()) {
        const Rect rect = node.rect();
        if (text.value.starts_with("Rival") || text.value == "Ada") name_starts.insert(rect.min.x);
        if (text.value.ends_with(" Fame")) fame_ends.insert(rect.max.x);
        // The size keeps to the standings, as the player's time and height also appear among the
        // stats.
        if (text.style.size == 16 && (text.value.ends_with(" m") || text.value.starts_with("01:")))
            result_ends.insert(rect.max.x);
    }
    EXPECT_EQ(name_starts.size(), 1u) << "names start where the others do";
    EXPECT_EQ(result_ends.size(), 1u) << "times and heights end where the others do";
    EXPECT_EQ(fame_ends.size(), 1u);
}

TEST(OnlineRankPanel, ListsTheGroupsRatingsInTheResultsOfAGroupRaceOnly) {
    set_language(Language::English);
    screens::ScreenStudio studio{{1600, 900}, false};
    World& world = studio.world;
    const auto panels = [&] { return world.query<const OnlineRankPanel>().count(); };
    // Doubles as a check for presence: no value means that no text reads exactly like `shown`.
    const auto colour_of = [&](std::string_view shown) -> std::optional<Color> {
        for (auto [text] : world.query<const Text>())
            if (text.value == shown) return text.style.color;
        return std::nullopt;
    };
    // The system only queues its changes, so without the flush the counts below would still see
    // the old panel.
    const auto step = [&] {
        world.run(online_rank_panel);
        world.flush();
    };
    online::Online online;
    // The id ties the player to the second entry, which is why that line is cyan. Names are shown
    // without the part from # on, so "#9" leaves just "3. ".
    online.me = online::Player{.id = 7, .name = "Ada#1234"};
    online.results = std::vector<online::Ranked>{
        {.player = {.id = 3, .name = "Bo#77"}, .place = 0, .before = 1500, .after = 1500},
        {.player = {.id = 7, .name = "Ada#1234"}, .place = 1, .before = 1492, .after = 1480},
        {.player = {.id = 9, .name = "#9"}, .place = 2, .before = 1400, .after = 1390}};
    world.insert_resource(std::move(online));
    world.insert_resource(online::NetRace{});
    world.insert_resource(State<Phase>(Phase::Results));

    step();
    EXPECT_EQ(panels(), 0u) << "a race that was no group race";
    world.edit_resource<online::NetRace>().active = true;
    step();
    ASSERT_EQ(panels(), 1u);
    EXPECT_EQ(colour_of("1. Bo"), palette::key_text);
    EXPECT_EQ(colour_of("2. Ada"), palette::cyan) << "the player's own line";
    EXPECT_TRUE(colour_of("3. "));
    // An unchanged rating is coloured like a gain; only a loss, here 1480 - 1492 = -12, turns
    // grey.
    EXPECT_EQ(colour_of("1500 (+0)"), Color::srgb(0.357f, 0.89f, 0.541f));
    EXPECT_EQ(colour_of("1480 (-12)"), palette::grey_blue);

    // Leaves a list that is present but empty, which stands for a round that does not count. The
    // shown panel keeps its old lines until the phase changes and it is built again.
    world.edit_resource<online::Online>().results.emplace();
    step();
    EXPECT_TRUE(colour_of("1. Bo")) << "a shown panel is never built anew";
    world.insert_resource(State<Phase>(Phase::Title));
    step();
    EXPECT_EQ(panels(), 0u);
    world.insert_resource(State<Phase>(Phase::Results));
    step();
    EXPECT_TRUE(colour_of("This round doesn't count: the results didn't match up."));
    EXPECT_FALSE(colour_of("1. Bo"));
}

TEST_F(ResultsScreen, LeadsBackToTheEditorAfterATestRun) {
    set_language(Language::German);
    // Must be in place before build, since the screen picks its button while it is being built.
    studio.world.insert_resource(editor::EditorRun{.run_from_editor = true});
    build(field_of(1, 0));
    EXPECT_THAT(texts(), testing::Contains("ZURÜCK ZUM EDITOR"));
    EXPECT_THAT(texts(), testing::Not(testing::Contains("HAUPTMENÜ")));
}

// Uses full_result so that rank, best time, title and task all compete for room. Both languages
// run at each size, as their texts differ in length, and a missing translation would show up as a
// raw key.
TEST(ResultsPictures, FitEveryWindow) {
    for (const Language language : {Language::English, Language::German}) {
        set_language(language);
        for (const UVec2& size : screens::screen_sizes) {
            screens::ScreenStudio studio(size);
            studio.world.insert_resource(full_result());
            studio.world.run(results_screen);
            studio.app.update();
            const Image shot = studio.shoot(fmt::format("results-{}", language_tag(language)));
            ASSERT_EQ(shot.size(), size);
            studio.expect_texts_fit();
            studio.expect_no_raw_keys();
        }
    }
}

} // namespace
} // namespace halvoria::results
