/*
 * Checks the board rules with made-up values and needs no server. Most tests fill an `Online` by
 * hand and call one function on it, changing a single field between two expectations so that a
 * failure points at one rule. The submission table instead runs `submit_run` as a system in a
 * small `App`, with environment switches set for each case. Expected times, places and names
 * follow from the formulas in the code under test, so a change to those has to be repeated here.
 */
#include "base/built_from.hpp"
#include "base/online.hpp"
#include "base/settings.hpp"
#include "course/site.hpp"
#include "profile/board_run.hpp"
#include "profile/boards_plugin.hpp"
#include "profile/dev_boards.hpp"
#include "race/boards.hpp"
#include "shell/tests/language_scope.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/app/app.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <fmt/format.h>

namespace halvoria::profile {
namespace {

using course::SiteId;
using veldra::online::BoardEntry;

/// The running week number that holds a date.
std::uint64_t week_of(std::chrono::year_month_day date) {
    // A day count since 1970 times the seconds of a day is the Unix time of that midnight in UTC,
    // which is what `week_number` takes. The cast to unsigned rules out earlier dates.
    return week_number(static_cast<std::uint64_t>(std::chrono::sys_days(date).time_since_epoch().count()) *
                       seconds_per_day);
}

// With `own` set, the choice carries an own course besides its site, so a test can tell which of
// the two decides the board.
RaceChoice choice(Mode mode, SiteId site = SiteId::Fennhalde, bool own = false) {
    RaceChoice made{.mode = mode, .site = site};
    if (own) made.own_course = course::OwnTrack{.name = "Mein Kurs", .path = "levels/mein-kurs.toml"};
    return made;
}

TEST(BoardKeys, FollowTheModeAndIgnoreOwnCoursesOnlyOnTheTowers) {
    using namespace std::chrono;
    // A Sunday, the last day of week 5 of 2026, which began on 26 January.
    const std::uint64_t week = week_of(2026y / February / 1d);
    const auto tower = course::weekly_site_seed(week);
    const std::string tower_id = *course_id(CourseKind::WeeklyTower, tower.site, tower.seed);

    EXPECT_EQ(board_key(choice(Mode::Wettkampf), week), std::nullopt);
    // The same site with and without an own course: the first has no board, the second has one.
    // The times of an own course would not be comparable with the site's.
    EXPECT_EQ(board_key(choice(Mode::Solo, SiteId::Kristallsee, true), week), std::nullopt);
    EXPECT_EQ(board_key(choice(Mode::Solo, SiteId::Kristallsee), week),
              (BoardId{"solo-kristallsee", std::string(course::builtin_level_key(SiteId::Kristallsee))}));
    // Neither the chosen site nor the own course matters here. The endless board takes the course
    // of `Himmelsleiter`, although the choice names `Dirazud`.
    EXPECT_EQ(board_key(choice(Mode::Endlos, SiteId::Dirazud, true), week),
              (BoardId{"endlos", std::string(course::builtin_level_key(SiteId::Himmelsleiter))}));
    EXPECT_EQ(board_key(choice(Mode::Wochenturm, SiteId::Kueste, true), week), (BoardId{"woche-2026-05", tower_id}));

    EXPECT_THAT(tower_id, testing::MatchesRegex("[0-9a-f]{16}"));
    // The following week must give another course id, or times from two different towers would
    // count as the same course.
    const auto next = course::weekly_site_seed(week + 1);
    EXPECT_NE(*course_id(CourseKind::WeeklyTower, next.site, next.seed), tower_id);
}

TEST(BoardKeys, AWeekBelongsToTheYearOfItsThursday) {
    using namespace std::chrono;
    // 31 December 2026 is itself a Thursday, so its week is the 53rd of 2026 and lasts until
    // Sunday, 3 January 2027. The Monday after it opens week 1.
    EXPECT_EQ(weekly_board_key(week_of(2026y / December / 31d)), "woche-2026-53");
    EXPECT_EQ(weekly_board_key(week_of(2027y / January / 3d)), "woche-2026-53");
    EXPECT_EQ(weekly_board_key(week_of(2027y / January / 4d)), "woche-2027-01");
    // The opposite case: this Monday lies in 2024, but the Thursday of its week is 2 January 2025,
    // so the key carries the later year.
    EXPECT_EQ(weekly_board_key(week_of(2024y / December / 30d)), "woche-2025-01");
}

TEST(BoardList, ListsTheSitesThenTheWeekThenTheEndlessTower) {
    // The labels follow the player's language, so it is fixed while they are compared. The keys do
    // not depend on it.
    const LanguageScope english(Language::English);
    const std::uint64_t week = week_of(std::chrono::year{2026} / 2 / 1);
    const std::vector<ListedBoard> boards = board_list(week);
    std::vector<std::string> keys;
    keys.reserve(boards.size());
    for (const ListedBoard& board : boards)
        keys.push_back(board.id.key);
    EXPECT_THAT(keys, testing::ElementsAre("solo-fennhalde", "solo-kristallsee", "solo-sulfuronspitze", "solo-dirazud",
                                           "solo-kueste", "woche-2026-05", "endlos"));
    EXPECT_EQ(boards[4].label, "Ravaged Coast");
    // The label shows the week as 5, while the key pads it to 05.
    EXPECT_EQ(boards[5].label, "Weekly Tower wk 5");
    EXPECT_EQ(boards[6].label, "Endless");
}

TEST(BoardTime, OnlyTheSummitCountsExceptOnTheEndlessTower) {
    struct Case {
        RunFacts run;
        std::optional<double> seconds;
        std::uint32_t reached = 0;
    };
    const Case cases[] = {
        {{.endless = true, .splits = {40.0f, 95.5f, 180.25f}, .sections = 20}, 180.25, 4},
        {{.endless = true, .sections = 20}, std::nullopt},
        {{.endless = true, .summit = true, .finish_time = 901.5f, .splits = {1, 2}, .sections = 20}, 901.5, 21},
        {{.summit = true, .finish_time = 77.5f, .splits = {10.0f}}, 77.5, 0},
        {{.splits = {10.0f, 20.0f}}, std::nullopt},
    };
    for (const Case& one : cases) {
        const auto time = board_time(one.run);
        // Stops the test on a mismatch, so the expected value below is read only when there is
        // one.
        ASSERT_EQ(time.has_value(), one.seconds.has_value());
        if (!time) continue;
        // The times in the table are exact as `float`, so widening them to `double` changes
        // nothing.
        EXPECT_DOUBLE_EQ(time->seconds, *one.seconds);
        EXPECT_EQ(time->reached, one.reached);
    }
}

TEST(BoardGhost, GoesWithARunThatWouldEnterTheTopTen) {
    online::BoardRecord board;
    // Times from 91 to 100 seconds, so the tenth entry to beat stands at 100.0 with a reach of 0.
    for (std::uint32_t place = 1; place <= 10; ++place)
        board.entries.push_back({.place = place, .seconds = 90.0 + place});
    EXPECT_TRUE(earns_ghost(&board, {99.5, 0}));
    EXPECT_FALSE(earns_ghost(&board, {100.0, 0}));
    // One section further beats the tenth place even with three times its seconds.
    EXPECT_TRUE(earns_ghost(&board, {300.0, 1}));
    // With nine entries left there is a free place in the top ten, so even a slow run brings its
    // ghost.
    board.entries.pop_back();
    EXPECT_TRUE(earns_ghost(&board, {500.0, 0}));
    EXPECT_TRUE(earns_ghost(nullptr, {500.0, 0}));
}

TEST(BoardSubmission, SaysWhyARunCannotGoOut) {
    using Status = online::OnlineStatus;
    online::Online guest;
    guest.status = Status::Online;
    guest.me = online::Player{.id = 3, .name = "Gast", .guest = true};
    EXPECT_EQ(unsent_reason(guest, false), BoardRun{BoardRun::Guest});

    // No identity is known yet, only the name set up for a guest. `Connecting` alone would give
    // `NoConnection`, so this shows that the guest rule is asked first.
    online::Online waiting_guest;
    waiting_guest.guest_name = "Gast";
    waiting_guest.status = Status::Connecting;
    EXPECT_EQ(unsent_reason(waiting_guest, false), BoardRun{BoardRun::Guest});

    for (const auto [status, reason] : {std::pair{Status::NoServer, BoardRun::NotLoggedIn},
                                        {Status::LoggedOut, BoardRun::NotLoggedIn},
                                        {Status::LoggingIn, BoardRun::NotLoggedIn},
                                        {Status::Connecting, BoardRun::NoConnection},
                                        {Status::Lost, BoardRun::NoConnection}}) {
        online::Online player;
        player.status = status;
        EXPECT_EQ(unsent_reason(player, false), BoardRun{reason}) << to_string(player.status);
        // The local boards need no server, so the same states no longer hold the run back.
        EXPECT_EQ(unsent_reason(player, true), std::nullopt);
    }
    online::Online connected;
    connected.status = Status::Online;
    connected.me = online::Player{.id = 4, .name = "Ann#1234"};
    EXPECT_EQ(unsent_reason(connected, false), std::nullopt);
}

TEST(BoardSubmission, GoesOutForAFinishedRunOfItsOwnAndForATestRunOnlyWhenBothSwitchesAskForIt) {
    using Switch = std::optional<std::string>;
    // The three switches are values of environment variables, and an empty one means that the
    // variable is not set. The flags after them each describe one thing that keeps a run off its
    // board.
    const struct Case {
        std::string_view what;
        Switch autopilot, submit, online;
        bool from_editor = false, from_section = false, in_group = false, gave_up = false;
        BoardRun::Kind expected;
    } cases[] = {
        {"a player's run", {}, {}, {}, false, false, false, false, BoardRun::Sent},
        {"an autopilot run", "1", {}, {}, false, false, false, false, BoardRun::Nothing},
        {"asked to submit, offline", "1", "1", {}, false, false, false, false, BoardRun::Nothing},
        {"asked to submit, online", "1", "1", "wss://play.test/ws", false, false, false, false, BoardRun::Sent},
        {"the editor's test run", "1", "1", "wss://play.test/ws", true, false, false, false, BoardRun::Nothing},
        {"from a reached section", {}, {}, {}, false, true, false, false, BoardRun::Nothing},
        {"a group race", {}, {}, {}, false, false, true, false, BoardRun::Nothing},
        {"given up", {}, {}, {}, false, false, false, true, BoardRun::Nothing},
    };
    // Cleared for the whole test, so that the environment it is started from cannot change the
    // outcome. With `HALVORIA_DEV_BOARDS` set, for one, the connection would no longer matter.
    const ScopedEnv dev_boards("HALVORIA_DEV_BOARDS", std::nullopt);
    const ScopedEnv verify("HALVORIA_VERIFY", std::nullopt);
    const ScopedEnv start_node("HALVORIA_START_NODE", std::nullopt);
    for (const Case& one : cases) {
        // Declared inside the loop, so that each case's switches end with it and do not reach the
        // next.
        const ScopedEnv autopilot("HALVORIA_AUTOPILOT", one.autopilot);
        const ScopedEnv submit("HALVORIA_DEV_SUBMIT", one.submit);
        const ScopedEnv online_switch("HALVORIA_ONLINE", one.online);
        App app;
        online::Online online;
        online.status = online::OnlineStatus::Online;
        online.me = online::Player{.id = 4, .name = "Ann#1234"};
        online::NetRace net_race;
        net_race.active = one.in_group;
        race::RaceRules rules;
        // Only the presence of a start node counts, not its number.
        if (one.from_section) rules.start_node = 12;
        app.insert_resource(choice(Mode::Solo))
            .insert_resource(race::RaceResult{.finished = !one.gave_up, .time = 95.5f, .gave_up = one.gave_up})
            .insert_resource(rules)
            .insert_resource(std::move(net_race))
            .insert_resource(editor::EditorRun{.run_from_editor = one.from_editor})
            .insert_resource(std::move(online))
            .init_resource<race::RaceStats, race::Recording, BoardRun>();
        // Added to `Update` instead of the entry into the results, so that a single update runs it
        // without any change of phase.
        app.add(Update, group(submit_run));
        app.update();
        EXPECT_EQ(app.world().resource<BoardRun>().kind, one.expected) << one.what;
        // Checks the submission itself besides the recorded fate, so that `Sent` cannot be
        // reported for a run that never went out, nor the other way round.
        EXPECT_EQ(app.world().resource<online::Online>().submitted.has_value(), one.expected == BoardRun::Sent)
            << one.what;
    }
}

TEST(RankingsSwitch, IsSentOncePerConnectionAndOnChangeButNeverByAGuest) {
    Settings settings;
    online::Online online;
    online.me = online::Player{.id = 4, .name = "Ann#1234"};
    settings.listed = false;
    EXPECT_EQ(listed_to_send(online, settings), std::nullopt) << "not connected";
    online.status = online::OnlineStatus::Online;
    // The comparison holds only for an optional that contains false; an empty one would fail. So
    // the switch is sent even when it is off.
    EXPECT_EQ(listed_to_send(online, settings), false);
    online.listed_sent = false;
    EXPECT_EQ(listed_to_send(online, settings), std::nullopt);
    settings.listed = true;
    EXPECT_EQ(listed_to_send(online, settings), true);
    // The setting still differs from the last value sent, so only being a guest can hold it back
    // here.
    online.me->guest = true;
    EXPECT_EQ(listed_to_send(online, settings), std::nullopt);
}

TEST(RecordGhost, IsTheHoldersRunUnlessThePlayerHoldsTheRecord) {
    const RaceChoice solo = choice(Mode::Solo, SiteId::Dirazud);
    const BoardId id = *board_key(solo);
    race::GhostRun run{.samples = {{.time = 0.0f}, {.time = 1.0f, .position = Vec3(1, 2, 3)}}, .hero = 4};
    const std::string packed = *race::pack_board_run(run);

    online::Online online;
    online.me = online::Player{.id = 7, .name = "Ann#1234"};
    online.boards.emplace(id.key, online::BoardRecord{.board = id.key,
                                                      .course = id.course,
                                                      .entries = {{.place = 1,
                                                                   .player = {.id = 9, .name = "Rekordhalter#4242"},
                                                                   .seconds = 61.0,
                                                                   .ghost = true}}});
    Settings settings;
    // The board names a holder with a ghost, but `ghosts` has nothing under that holder's id yet.
    EXPECT_EQ(fetch_record_ghost(online, solo, settings, 0), std::nullopt) << "not cached yet";
    request_record_ghost(online, solo, settings, 0);
    EXPECT_TRUE(online.sent_at.contains(fmt::format("g:{}:9", id.key))) << "the holder's ghost is asked for";
    // Cached ghosts are found by the board's key together with the holder's id. The run is
    // expected once both match.
    online.ghosts[{id.key, 9}] = packed;
    const auto ghost = fetch_record_ghost(online, solo, settings, 0);
    ASSERT_TRUE(ghost);
    // The holder's name comes without the "#4242" that the board entry carries.
    EXPECT_EQ(ghost->holder, "Rekordhalter");
    EXPECT_EQ(ghost->run.hero, 4u);

    settings.world_ghost = false;
    EXPECT_EQ(fetch_record_ghost(online, solo, settings, 0), std::nullopt);
    settings.world_ghost = true;
    // The board's own `mine` entry is enough to make the record the player's, even though `me` has
    // the id 7 and the holder 9.
    online.boards[id.key].mine = BoardEntry{.place = 1, .player = {.id = 9, .name = "Rekordhalter#4242"}};
    EXPECT_EQ(fetch_record_ghost(online, solo, settings, 0), std::nullopt) << "the board says it is the player's";
    // Emptied first, so that the count below covers only what the next call asks for.
    online.sent_at.clear();
    request_record_ghost(online, solo, settings, 0);
    EXPECT_EQ(online.sent_at.size(), 1u) << "only the board, no ghost of the player's own record";
    online.ghosts[{id.key, 9}] = std::string("kaputt");
    // The player's entry has to go, or the record would count as their own and the damaged ghost
    // would never be looked at.
    online.boards[id.key].mine.reset();
    EXPECT_EQ(fetch_record_ghost(online, solo, settings, 0), std::nullopt) << "undecodable";
}

TEST(BoardCard, TellsWhatBecameOfTheRun) {
    const LanguageScope english(Language::English);
    const BoardRun sent{BoardRun::Sent, "solo-kueste"};
    online::Online online;
    online.now = 100.0;
    // Submitted 10 seconds ago, which is still within the 15 seconds of `answer_wait`.
    online.submitted = online::SubmittedTime{.board = "solo-kueste", .at = 90.0};
    EXPECT_EQ(board_card(sent, &online), (BoardCard{"Submitting your time …", ""}));
    // An answer for another board must not end the wait for this one.
    online.time_saved = online::TimeSaved{.board = "solo-fennhalde", .place = 3, .best = true};
    EXPECT_EQ(board_card(sent, &online)->main, "Submitting your time …") << "another board's answer";
    // Now 15.5 seconds have passed. The other board's answer is still there and still does not
    // count.
    online.now = 105.5;
    EXPECT_EQ(board_card(sent, &online)->main, "No answer from the server");

    struct Case {
        online::TimeSaved answer;
        BoardCard card;
    };
    const Case cases[] = {
        {{.place = 10, .best = true}, {"Place 10 worldwide", "New personal online record!", BoardCard::Look::TopTen}},
        {{.place = 11}, {"Place 11 worldwide", "Your online best still stands.", BoardCard::Look::Placed}},
        {{.best = true}, {"Not in the top 100 yet", "New personal online record!"}},
        {{.refused = "slow-down"}, {"Time not recorded", "Too many times at once. Wait a moment."}},
        {{.refused = "weird"}, {"Time not recorded", "The server did not accept the time."}},
    };
    // Taken by value, because the board's key is filled in on each case. The clock still stands
    // past `answer_wait`, so these cases also show that an answer which has arrived outweighs the
    // waiting time.
    for (Case one : cases) {
        one.answer.board = "solo-kueste";
        online.time_saved = one.answer;
        EXPECT_EQ(board_card(sent, &online), one.card) << one.card.main;
    }
    EXPECT_EQ(board_card(BoardRun{}, &online), std::nullopt);
    EXPECT_EQ(board_card(sent, nullptr), std::nullopt);
    // The guest card needs no connection data, while a sent run without it gives no card at all.
    EXPECT_EQ(board_card(BoardRun{BoardRun::Guest}, nullptr)->sub, "Guests are not on the leaderboards.");
}

TEST(DevBoards, MakeAFullBoardWithThePlayerAt37) {
    const online::Player me{.id = 5, .name = "Ann#1234"};
    const auto board = fake_board("solo-kueste", "abc", me);
    ASSERT_EQ(board.entries.size(), 100u);
    EXPECT_EQ(board.entries[36].player, me);
    EXPECT_EQ(board.mine->place, 37u);
    EXPECT_EQ(board.course, "abc");
    EXPECT_EQ(board.total, 2481u);
    // The search in `fake_time_saved` relies on this order.
    EXPECT_TRUE(std::ranges::is_sorted(board.entries, {}, &BoardEntry::seconds));
    const auto stem = [](const online::Player& player) { return player.name.substr(0, player.name.find('#')); };
    // 3 + 0 and 2 + 1 pick the same stem, so the seed shifts the list of names by one. Only the
    // part before the "#" is compared, since the numbers after it differ.
    EXPECT_EQ(stem(fake_name(3, 0)), stem(fake_name(2, 1)));
    EXPECT_EQ(fake_name(3, 0).id, 10003u);
    // An index of 24 or more appears in the name itself, here the 30 before the "#".
    EXPECT_THAT(fake_name(30, 2).name, testing::MatchesRegex("[A-Za-z]+30#[0-9]{4}"));

    const auto endless = fake_board("endlos", "e");
    EXPECT_EQ(endless.entries[0].reached, 21u);
    // Row 99 lies in the thirteenth group of eight, twelve steps below the best reach of 21.
    EXPECT_EQ(endless.entries[99].reached, 9u);

    const auto empty = fake_board("", "");
    EXPECT_DOUBLE_EQ(empty.entries[0].seconds, 201.0);

    const double first = board.entries[0].seconds;
    EXPECT_EQ(fake_time_saved("solo-kueste", "abc", first - 1.0, 0).place, 1u);
    // An equal time does not beat the first entry, so it takes the place behind it.
    EXPECT_EQ(fake_time_saved("solo-kueste", "abc", first, 0).place, 2u);
    EXPECT_EQ(fake_time_saved("solo-kueste", "abc", 1e9, 0).place, std::nullopt);
    // Reaching 22 beats the best entry's 21, however long the run took.
    EXPECT_EQ(fake_time_saved("endlos", "e", 5000.0, 22).place, 1u);

    const auto ranking = fake_ranking(3, me);
    EXPECT_EQ(ranking.entries[11].player, me);
    EXPECT_EQ(ranking.entries[0].rating, 2650);
    EXPECT_EQ(ranking.entries[99].wins, (40 - 99 % 30) * 41u / 100);
    // No site has this name, so the search ends before a stored ghost is looked for.
    EXPECT_EQ(fake_ghost("solo-atlantis"), std::nullopt);
}

} // namespace
} // namespace halvoria::profile
