#include "standin/serve/services.hpp"
#include "standin_game.hpp"
#include "veldra-base/text.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;
using testing::Not;

using game_runs::Switches;

/// A guest's run that ends on the title screen, pointed at the services.
Switches guest_run(const standin::Services& services, const Path& shot) {
    // The name passed as guest is the one the log later shows in "online as Probe" and the one
    // that commands such as "cut Probe" address.
    Switches switches{{"HALVORIA_DEV_GUEST", "Probe"},  {"HALVORIA_DEV_NAME", std::nullopt},
                      {"HALVORIA_NO_FILM", ""},         {"HALVORIA_SHOT", path_text(shot)},
                      {"HALVORIA_SHOT_PHASE", "Title"}, {"HALVORIA_SHOT_AT", "2"}};
    // These entries include SSL_CERT_FILE, which the certificate test finds by its name and
    // replaces.
    for (const auto& [name, value] : services.environment())
        switches.emplace_back(name, value);
    return switches;
}

TEST_F(StandinGame, AGuestComesOnlineOverTlsAndKeepsItsKeyPrivate) {
    standin::Services services(standin::testing::installation_dir());
    EXPECT_EQ(play(guest_run(services, home / "title.png")).exit_code, 0);

    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("online: connecting to "));
    EXPECT_THAT(log, HasSubstr("online as Probe"));
    const Path key = home / "cache" / "halvoria" / "guest-key.txt";
    ASSERT_TRUE(is_file(key));
    // Any bit for the group or for others fails the check: mode 0600 leaves nothing under this
    // mask, while 0640 leaves group_read.
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(std::filesystem::status(key).permissions() & others, std::filesystem::perms::none);
    // The key is a credential, and no log line shows it.
    EXPECT_THAT(log, Not(HasSubstr(read_text_file(key).value_or("no key"))));
}

TEST_F(StandinGame, AWrongCertificateIsRefusedAndTriedAgainWhileTheGameGoesOn) {
    standin::Services services(standin::testing::installation_dir());
    Switches switches = guest_run(services, home / "title.png");
    // Another run's certificate authority, which did not sign these services' certificate.
    const standin::Services strangers(standin::testing::installation_dir());
    // Only the certificate authority is exchanged. The other entries still lead to `services`, so
    // the game reaches a running server and fails on its certificate alone.
    std::erase_if(switches, [](const auto& entry) { return entry.first == "SSL_CERT_FILE"; });
    for (const auto& [name, value] : strangers.environment()) {
        if (name == "SSL_CERT_FILE") switches.emplace_back(name, value);
    }
    EXPECT_EQ(play(switches).exit_code, 0);

    const std::string log = log_text();
    // The two authorities share their name, so the failure may be told as an unknown issuer or as a bad signature.
    EXPECT_THAT(log, HasSubstr("online: Server nicht erreichbar ("));
    EXPECT_THAT(log, HasSubstr(") - again in 1s"));
    EXPECT_THAT(log, Not(HasSubstr("online as")));
}

/// How many lines of the log hold `text`.
std::size_t lines_with(std::string_view log, std::string_view text) {
    // Counts lines, not occurrences: a line that holds the text twice counts once.
    return static_cast<std::size_t>(
        std::ranges::count_if(split(log, '\n'), [&](std::string_view line) { return line.contains(text); }));
}

TEST_F(StandinGame, BadFramesAndASilentServerCostOnlyAReconnectionWhileTheGameGoesOn) {
    standin::Services services(standin::testing::installation_dir());
    Switches switches = guest_run(services, home / "title.png");
    // The connection's limits run on real time, and so must the game here.
    switches.emplace_back("VELDRA_STEP", std::nullopt);
    // The picture ends the run, so it moves from 2 to 15 to leave time for the reconnections
    // below.
    std::erase_if(switches, [](const auto& entry) { return entry.first == "HALVORIA_SHOT_AT"; });
    switches.emplace_back("HALVORIA_SHOT_AT", "15");

    // Written by the game's thread and read only after join(), so the two threads never touch it
    // at the same time.
    int status = -1;
    std::thread game([&] { status = play(switches).exit_code; });
    // `times` counts over the whole log, not since the last call, so successive waits for the same
    // text ask for 1, 2, 3 and 4. The lines are counted once more after the loop, and that count
    // decides, even when the time has run out.
    const auto log_shows = [&](std::string_view text, std::size_t times) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (lines_with(log_text(), text) < times && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return lines_with(log_text(), text) >= times;
    };
    const bool online = log_shows("online as Probe", 1);
    // A failed ASSERT would return here with the thread still joinable, and its destructor would
    // terminate the whole test program. So the steps are skipped instead, and the assertion waits
    // until after join().
    if (online) {
        // A frame that is no JSON, one that breaks a field's type, and one beyond the size limit.
        EXPECT_TRUE(services.command("raw @Probe not json"));
        EXPECT_TRUE(services.command(R"(raw @Probe {"t":"Notice","text":"roh","code":7})"));
        EXPECT_TRUE(services.command("oversize @Probe 17000000"));
        EXPECT_TRUE(log_shows("online as Probe", 2)) << "back after the oversized frame";
        EXPECT_TRUE(services.command("stall"));
        EXPECT_TRUE(log_shows("Keine Antwort vom Server - again in 1s", 1));
        // Has to come before the wait for the third sign-on, which needs a server that answers.
        EXPECT_TRUE(services.command("behave"));
        EXPECT_TRUE(log_shows("online as Probe", 3)) << "back once the server answers again";
        // The connection breaks off under the game's feet.
        EXPECT_TRUE(services.command("cut Probe"));
        EXPECT_TRUE(log_shows("online as Probe", 4)) << "back after the broken connection";
    }
    game.join();
    ASSERT_TRUE(online) << log_text();
    EXPECT_EQ(status, 0);

    const std::string log = log_text();
    // The two small bad frames are logged and leave the connection up. The three losses below come
    // from the oversized frame, the stall and the cut, which together with the first sign-on makes
    // four times online.
    EXPECT_EQ(lines_with(log, "online: unreadable message ("), 2u);
    EXPECT_EQ(lines_with(log, "invalid type: integer `7`, expected a string"), 1u);
    EXPECT_EQ(lines_with(log, "online: lost ("), 3u);
    EXPECT_EQ(lines_with(log, "online: lost (Verbindung getrennt)"), 1u);
    EXPECT_THAT(log, HasSubstr("halvoria::dev: phase: Title"));
    EXPECT_TRUE(is_file(home / "title.png"));
}

TEST_F(StandinGame, ARefusingServerIsNotAskedAgain) {
    standin::Services services(standin::testing::installation_dir());
    // Set before the game starts, so that its first connection already meets the refusal.
    ASSERT_TRUE(services.command("refuse banned Gesperrt"));
    EXPECT_EQ(play(guest_run(services, home / "title.png")).exit_code, 0);

    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("online: refused (Gesperrt)"));
    // The first and the last occurrence share a position only if there is no second attempt.
    EXPECT_EQ(log.find("online: connecting to "), log.rfind("online: connecting to "));
    EXPECT_THAT(log, Not(HasSubstr("again in")));
}

} // namespace
