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

using game_runs::Switches;

/// Two games on the stand-in's services, each in its own player folder.
class StandinLobby : public StandinGame {
protected:
    StandinLobby() {
        std::filesystem::copy(standin::testing::installation_dir() / "home", second.path(), copy_options);
    }

    /// On the setup page of a competition, unless `menu` is none. Title clips would take most of the run.
    Switches with(Switches own, std::optional<std::string> menu = "wettkampf") const {
        own.insert(own.end(), {{"HALVORIA_MENU", std::move(menu)}, {"HALVORIA_NO_FILM", "1"}});
        for (const auto& [name, value] : services.environment())
            own.emplace_back(name, value);
        return own;
    }

    /// Runs `first` in the second folder and, once the server knows `first_name`, `then` in the own one.
    std::pair<int, int> play_both(std::string_view first_name, const Switches& first, const Switches& then) {
        int first_status = -1;
        std::thread early([&] { first_status = play_in(second.path(), first).exit_code; });
        wait_until_connected(first_name);
        const int then_status = play(then).exit_code;
        early.join();
        return {first_status, then_status};
    }

    /// Until the server knows the player, for at most a minute.
    void wait_until_connected(std::string_view name) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!services.play().connected(std::string(name)) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    std::string second_log() const { return read_text_file(second / "logs" / "halvoria.log").value_or(""); }

    /// Captures what the stand-in logs about the messages it receives.
    LogCapture server_log;
    standin::Services services{standin::testing::installation_dir()};
    TempFolder second;
};

TEST_F(StandinLobby, APublishedLobbyIsFoundInTheListAndJoinedAndOnlyItsLeaderSendsTheRules) {
    // The joining game is up first and asks for the list until the lobby is there. Three seats, so that two players do
    // not fill the lobby and start a race. Both play until the group has formed and the leader's rules have reached
    // the server: a leader that ended after so many frames of its title could end, on a busy machine, before the
    // member had joined.
    game_runs::BackgroundRun member(
        run_in(second.path(), with({{"HALVORIA_DEV_NAME", "Bob"}, {"HALVORIA_DEV_JOIN_ANY", "1"}})));
    wait_until_connected("Bob");
    game_runs::BackgroundRun leader(
        run_in(home.path(),
               with({{"HALVORIA_DEV_NAME", "Ann"}, {"HALVORIA_DEV_PUBLIC", "3"}, {"HALVORIA_SITE", "Kristallsee"}})));
    const auto in_group = [](const std::string& log) {
        return log.contains("with 2 players (lobby ") && log.contains(", 3 runners)");
    };
    const bool formed = game_runs::eventually([&] {
        return in_group(second_log()) && in_group(log_text()) && server_log.count(R"("site":"Kristallsee")") >= 1 &&
               server_log.count(R"("title":"Lobby von Ann")") >= 1;
    });
    (void)leader.end();
    (void)member.end();
    EXPECT_TRUE(formed);

    // The lobby may still be untitled when it is joined: its title follows with the leader's rules.
    const std::string member_log = second_log();
    EXPECT_TRUE(member_log.contains("dev: joining lobby"));
    for (const std::string& log : {member_log, log_text()})
        EXPECT_TRUE(in_group(log)) << log;
    EXPECT_GE(server_log.count(R"("title":"Lobby von Ann")"), 1);
    // The leader's choice of site reaches the group; the member never writes the rules.
    EXPECT_GE(server_log.count(R"(sends {"t":"SetGroup")"), 1);
    EXPECT_GE(server_log.count(R"("site":"Kristallsee")"), 1);
    for (const std::string& line : server_log.messages())
        EXPECT_FALSE(line.contains("Bob") && line.contains(R"("t":"SetGroup")")) << line;
}

TEST_F(StandinLobby, TwoSearchesMeetInALobbyThatStartsItsRaceWhenFull) {
    // Both end once the race is counting down.
    const auto searching = [&](std::string name, std::string brackets) {
        return with({{"HALVORIA_DEV_NAME", std::move(name)},
                     {"HALVORIA_DEV_SEARCH", std::move(brackets)},
                     {"HALVORIA_SHOT_PHASE", "Countdown"},
                     {"HALVORIA_SHOT_AT", "0.5"}});
    };
    Switches first = searching("Cid", "2, 3");
    first.emplace_back("HALVORIA_SHOT", path_text(second / "cid.png"));
    Switches then = searching("Dax", "2");
    then.emplace_back("HALVORIA_SHOT", path_text(home / "dax.png"));
    const auto [first_status, then_status] = play_both("Cid", first, then);
    EXPECT_EQ(first_status, 0);
    EXPECT_EQ(then_status, 0);

    for (const std::string& log : {second_log(), log_text()}) {
        EXPECT_TRUE(log.contains("with 2 players (lobby \"Spielsuche · 2 Läufer\", 2 runners)"));
        EXPECT_TRUE(log.contains("phase: Countdown"));
    }
    EXPECT_EQ(server_log.count("starts a race"), 1);
}

TEST_F(StandinLobby, ASubmittedSoloTimeIsOnItsBoardAndAnotherPlayerRacesItAsTheWorldRecord) {
    const auto racing = [&](std::string name, std::string phase, std::string after) {
        return with({{"HALVORIA_DEV_NAME", std::move(name)},
                     {"HALVORIA_MODE", "solo"},
                     {"HALVORIA_SITE", "Kristallsee"},
                     {"HALVORIA_AUTOPILOT", "1"},
                     {"HALVORIA_AUTOSTART", "1"},
                     {"HALVORIA_ONLINE", "wss://play.halvoria.invalid/ws"},
                     {"HALVORIA_SHOT_PHASE", std::move(phase)},
                     {"HALVORIA_SHOT_AT", std::move(after)}},
                    std::nullopt);
    };
    // An autopilot's run reaches the boards only when it asks to.
    Switches first = racing("Eve", "Results", "2");
    first.emplace_back("HALVORIA_DEV_SUBMIT", "1");
    first.emplace_back("HALVORIA_SHOT", path_text(second / "results.png"));
    EXPECT_EQ(play_in(second.path(), first).exit_code, 0);
    const std::string submitter_log = second_log();
    EXPECT_TRUE(submitter_log.contains("board solo-kristallsee: sending "));
    EXPECT_TRUE(submitter_log.contains("time on solo-kristallsee: place Some(1), best true"));

    Switches then = racing("Fay", "Racing", "3");
    then.emplace_back("HALVORIA_SHOT", path_text(home / "race.png"));
    EXPECT_EQ(play(then).exit_code, 0);
    EXPECT_TRUE(log_text().contains("world record ghost on solo-kristallsee: Eve#"));
}

} // namespace
