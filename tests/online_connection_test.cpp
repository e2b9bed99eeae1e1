#include "standin/serve/services.hpp"
#include "standin_game.hpp"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;
using testing::Not;

using Switches = std::vector<std::pair<std::string, std::optional<std::string>>>;

/// A guest's run that ends on the title screen, pointed at the services.
Switches guest_run(const standin::Services& services, const Path& shot) {
    Switches switches{{"HALVORIA_DEV_GUEST", "Probe"},  {"HALVORIA_DEV_NAME", std::nullopt},
                      {"HALVORIA_NO_FILM", ""},         {"HALVORIA_SHOT", path_text(shot)},
                      {"HALVORIA_SHOT_PHASE", "Title"}, {"HALVORIA_SHOT_AT", "2"}};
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

TEST_F(StandinGame, ARefusingServerIsNotAskedAgain) {
    standin::Services services(standin::testing::installation_dir());
    ASSERT_TRUE(services.command("refuse banned Gesperrt"));
    EXPECT_EQ(play(guest_run(services, home / "title.png")).exit_code, 0);

    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("online: refused (Gesperrt)"));
    EXPECT_EQ(log.find("online: connecting to "), log.rfind("online: connecting to "));
    EXPECT_THAT(log, Not(HasSubstr("again in")));
}

} // namespace
