#include "standin/serve/services.hpp"
#include "standin/testing/installation.hpp"
#include "standin_game.hpp"
#include "veldra-base/testing/log_capture.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;

using game_runs::Switches;

/// The shortest race there is, so that the group reaches its results soon.
void race_for_a_minute(const Path& folder) {
    ASSERT_TRUE(create_folders(folder / "saves"));
    ASSERT_TRUE(replace_file(folder / "saves" / "halvoria.toml", std::string_view("time_limit_minutes = 1.0\n")));
}

std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// A game of a group on the stand-in's services: its own switches, then those of a Wettkampf that the autopilot races
/// in real time, since a game that starts again comes back only into a race that is still running.
Switches group_game(const standin::Services& services, Switches own) {
    own.insert(own.end(), {{"VELDRA_STEP", std::nullopt},
                           {"HALVORIA_MENU", "wettkampf"},
                           {"HALVORIA_NO_FILM", "1"},
                           {"HALVORIA_AUTOPILOT", "1"}});
    for (const auto& [name, value] : services.environment())
        own.emplace_back(name, value);
    return own;
}

/// Far longer than a group's one-minute race lasts with the game's start and its results on a busy machine.
constexpr std::chrono::seconds run_limit{600};

/// Until the member's game is there, so that the leader's invitation finds it.
void wait_until_connected(standin::Services& services, const std::string& name) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!services.play().connected(name) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

/// Two games race together with the leader's bot on the stand-in's services: each sees the other's climbers, both
/// get the server's ranking, and the member, whose game ends in mid-race, comes back into the running race.
TEST_F(StandinGame, TwoGamesRaceTogetherAndOneComesBackInMidRace) {
    standin::Services services(standin::testing::installation_dir());
    TempFolder second;
    std::filesystem::copy(standin::testing::installation_dir() / "home", second.path(), copy_options);
    race_for_a_minute(home.path());

    const auto with = [&](Switches own) { return group_game(services, std::move(own)); };
    const Switches leading = with({{"HALVORIA_DEV_NAME", "Bergfink"},
                                   {"HALVORIA_DEV_INVITE", "Firnkatze"},
                                   {"HALVORIA_DEV_PLAYERS", "2"},
                                   {"HALVORIA_DEV_BOTS", "1"},
                                   {"HALVORIA_SHOT_PHASE", "Results"},
                                   {"HALVORIA_SHOT_AT", "4"},
                                   {"HALVORIA_SHOT", path_text(home / "results.png")}});
    // The member's game is killed early in the race, and is started again while the race runs.
    const Switches dropping = with({{"HALVORIA_DEV_NAME", "Firnkatze"}, {"HALVORIA_DEV_ACCEPT", "1"}});
    const Switches returning = with({{"HALVORIA_DEV_NAME", "Firnkatze"},
                                     {"HALVORIA_SHOT_PHASE", "Results"},
                                     {"HALVORIA_SHOT_AT", "4"},
                                     {"HALVORIA_SHOT", path_text(second / "results.png")}});

    const LogCapture served;
    bool raced = false;
    int returned_status = -1;
    std::string first_member_log;
    std::thread member([&] {
        const Path log = second / "logs" / "halvoria.log";
        // Killed once it races and has seen the others in the race, so that its return does not wait for a game that
        // ends by itself after seconds of its own race time: on a busy machine that took half of the race, which must
        // still be running when it is back.
        game_runs::BackgroundRun first(run_in(second.path(), dropping));
        raced = game_runs::eventually([&] {
            const std::string text = read_text_file(log).value_or("");
            return text.contains("phase: Racing") && count_of(text, " is in the race") >= 2;
        });
        // A few seconds on the course, so that the others have seen it climb before it goes.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        (void)first.end();
        first_member_log = read_text_file(log).value_or("");
        // A game that missed the race would wait on its title for ever.
        returned_status = game_runs::BackgroundRun(run_in(second.path(), returning)).wait(run_limit);
    });
    wait_until_connected(services, "Firnkatze");
    const int leader_status = game_runs::BackgroundRun(run_in(home.path(), leading)).wait(run_limit);
    member.join();
    EXPECT_EQ(leader_status, 0);
    EXPECT_TRUE(raced) << first_member_log;
    EXPECT_EQ(returned_status, 0);

    const std::string leader_log = log_text();
    const std::string member_log = read_text_file(second / "logs" / "halvoria.log").value_or("");
    EXPECT_THAT(leader_log, HasSubstr("race together: 2 players, 1 bots"));
    EXPECT_THAT(first_member_log, HasSubstr("race together: 2 players, 1 bots"));
    // The member sees the leader and the leader's bot; the leader sees the member, twice over.
    EXPECT_EQ(count_of(first_member_log, " is in the race"), 2u) << first_member_log;
    EXPECT_GE(count_of(leader_log, " is in the race"), 1u);
    EXPECT_THAT(member_log, HasSubstr("together: the race starts"));
    EXPECT_THAT(member_log, HasSubstr(" back at route point ")) << "put back where the others saw it";
    EXPECT_TRUE(path_exists(home / "results.png") && path_exists(second / "results.png"));
    // Each game reports its race, and the server answers both with the one ranking it makes of the first report.
    EXPECT_EQ(served.count(R"(sends {"t":"Report")"), 2) << testing::PrintToString(served.messages());
}

/// The leader leaves the game from the results: its game tells the server that the race is over before it ends, so a
/// member whose game starts again is not put back into the finished race.
TEST_F(StandinGame, TheLeaderLeavingFromTheResultsEndsTheGroupsRace) {
    standin::Services services(standin::testing::installation_dir());
    TempFolder second;
    std::filesystem::copy(standin::testing::installation_dir() / "home", second.path(), copy_options);
    race_for_a_minute(home.path());

    const auto with = [&](Switches own) { return group_game(services, std::move(own)); };
    const auto results_shot = [](const Path& folder) {
        return Switches{{"HALVORIA_SHOT_PHASE", "Results"},
                        {"HALVORIA_SHOT_AT", "2"},
                        {"HALVORIA_SHOT", path_text(folder / "results.png")}};
    };
    Switches leading =
        with({{"HALVORIA_DEV_NAME", "Bergfink"}, {"HALVORIA_DEV_INVITE", "Firnkatze"}, {"HALVORIA_DEV_PLAYERS", "2"}});
    Switches member = with({{"HALVORIA_DEV_NAME", "Firnkatze"}, {"HALVORIA_DEV_ACCEPT", "1"}});
    for (auto [switches, folder] : {std::pair{&leading, home.path()}, std::pair{&member, second.path()}}) {
        const Switches shot = results_shot(folder);
        switches->insert(switches->end(), shot.begin(), shot.end());
    }
    const Switches again = with({{"HALVORIA_DEV_NAME", "Firnkatze"},
                                 {"HALVORIA_SHOT_PHASE", "Title"},
                                 {"HALVORIA_SHOT_AT", "6"},
                                 {"HALVORIA_SHOT", path_text(second / "title.png")}});

    const LogCapture served;
    int member_status = -1;
    std::thread member_game([&] { member_status = play_in(second.path(), member).exit_code; });
    wait_until_connected(services, "Firnkatze");
    EXPECT_EQ(play(leading).exit_code, 0);
    member_game.join();
    EXPECT_EQ(member_status, 0);
    ASSERT_THAT(log_text(), HasSubstr("race together: 2 players"));
    // The leader's word, sent in the frame in which its game ended; the member has nothing to tell.
    EXPECT_EQ(served.count(R"(sends {"t":"Finish"})"), 1) << testing::PrintToString(served.messages());

    EXPECT_EQ(play_in(second.path(), again).exit_code, 0);
    const std::string returned = read_text_file(second / "logs" / "halvoria.log").value_or("");
    // Back on the server, where a group still racing would have put it into the race.
    ASSERT_THAT(returned, HasSubstr("online as Firnkatze"));
    EXPECT_THAT(returned, testing::Not(HasSubstr("together: the race starts")));
    EXPECT_THAT(returned, testing::Not(HasSubstr("phase: Countdown")));
}

} // namespace
