#include "standin/serve/services.hpp"
#include "standin/testing/installation.hpp"
#include "standin_game.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;

using game_runs::Switches;

/// Two players on the stand-in's services: one asks the other to be friends and invites them, the other accepts and
/// joins, and each writes a line into the group's chat.
TEST_F(StandinGame, TwoPlayersBecomeFriendsFormAGroupAndChat) {
    standin::Services services(standin::testing::installation_dir());
    TempFolder second;
    std::filesystem::copy(standin::testing::installation_dir() / "home", second.path(), copy_options);

    // No title clips are filmed, which would take most of the run.
    Switches common{{"HALVORIA_MENU", "wettkampf"},
                    {"HALVORIA_NO_FILM", "1"},
                    {"HALVORIA_SHOT_PHASE", "Title"},
                    {"HALVORIA_SHOT_AT", "100"}};
    for (const auto& [name, value] : services.environment())
        common.emplace_back(name, value);
    const auto with = [&](Switches own) {
        own.insert(own.end(), common.begin(), common.end());
        return own;
    };
    const Switches inviting = with({{"HALVORIA_DEV_NAME", "Bergfink"},
                                    {"HALVORIA_DEV_INVITE", "Firnkatze"},
                                    {"HALVORIA_DEV_CHAT", "Hallo vom Gipfel!"},
                                    {"HALVORIA_SHOT", path_text(home / "lobby.png")}});
    const Switches accepting = with({{"HALVORIA_DEV_NAME", "Firnkatze"},
                                     {"HALVORIA_DEV_ACCEPT", "1"},
                                     {"HALVORIA_DEV_CHAT", "Bin dabei – los geht’s!"},
                                     {"HALVORIA_SHOW_FRIENDS", ""},
                                     {"HALVORIA_SHOT", path_text(second / "friends.png")}});

    // The invitation names a player whom the server must already know, so the invited game comes online first.
    int second_status = -1;
    std::thread invited([&] { second_status = play_in(second.path(), accepting).exit_code; });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!services.play().connected("Firnkatze") && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int first_status = play(inviting).exit_code;
    invited.join();
    EXPECT_EQ(first_status, 0);
    EXPECT_EQ(second_status, 0);

    const std::string inviter_log = log_text();
    const std::string joiner_log = read_text_file(second / "logs" / "halvoria.log").value_or("");
    for (const std::string& log : {inviter_log, joiner_log}) {
        EXPECT_THAT(log, HasSubstr("with 2 players"));
        // Each hears both lines, its own one back from the server included, whatever the order.
        EXPECT_TRUE(log.find("chat: 2 new line(s)") != std::string::npos ||
                    log.find("chat: 1 new line(s)") != log.rfind("chat: 1 new line(s)"))
            << log.substr(log.find("online as"), 2000);
    }
    EXPECT_TRUE(path_exists(home / "lobby.png") && path_exists(second / "friends.png"));
}

} // namespace
