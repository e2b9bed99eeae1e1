/*
 * Runs the menu with the online and friends plugins against a service inside the test, and follows
 * one run from a stored sign-in through a sign-out to a browser sign-in with another account.
 * After each step the greeting and the own lobby seat must show the matching name. The
 * environment, the service and the stored credential have to be ready before the online plugin is
 * added, and the service must outlive the client's connections.
 */
#include "menu/menu_plugin.hpp"
#include "menu/tests/menu_app.hpp"

#include "online/friends/friends_plugin.hpp"
#include "online/plugin.hpp"
#include "online/signed_in_tag.hpp"
#include "online/tests/play_service.hpp"
#include "shell/tests/language_scope.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

namespace halvoria::menu {
namespace {

using online::testing::eventually;

TEST(SignInGreeting, TheWelcomeAndTheOwnLobbySeatFollowASignOutAndABrowserSignInDuringTheRun) {
    const LanguageScope english(Language::English);
    const TempFolder saves;
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
    const ScopedEnv play{"HALVORIA_ONLINE", std::string(online::testing::play_url)};
    // An empty value unsets the variable, so a developer's own environment cannot change who signs
    // in.
    const ScopedEnv no_dev_name{"HALVORIA_DEV_NAME", std::nullopt};
    const ScopedEnv no_dev_guest{"HALVORIA_DEV_GUEST", std::nullopt};
    online::testing::PlayService service;
    // Only the poll path gets an answer. It names a different account from the stored one, so the
    // new name can come from nowhere but the browser sign-in.
    service.web = [](const standin::WebRequest& request) {
        if (request.path != "/auth/poll") return standin::WebReply{.status = 404};
        return standin::WebReply{
            .body = R"({"access_token":"fresh","expires_in":3600,"account_id":6,"battletag":"Bo#5678"})"};
    };
    // This must come before the write below, which would otherwise go to the credential store of
    // the machine.
    os::keep_credentials_in_memory();
    // The doubled braces are fmt's escape for literal ones. The token expires an hour from now, so
    // it is still valid during the test.
    const std::string account =
        fmt::format(R"({{"account_id":5,"battletag":"Ann#1234","access_token":"kept","expires_at":{}}})",
                    static_cast<std::int64_t>(unix_seconds()) + 3600);
    ASSERT_TRUE(os::write_credential({.service = "Veldra", .user = "battlenet"}, account));

    App app;
    // As start-up reads it from the store.
    app.insert_resource(online::SignedInTag{.battletag = "Ann#1234"});
    app.add_plugin<online::OnlinePlugin>();
    add_menu(app, {1600, 900}).add_plugin<friends::FriendsPlugin>();
    World& world = app.world();
    world.insert_resource(MenuScreen::Setup);
    world.edit_resource<RaceChoice>().mode = Mode::Wettkampf;
    // Compares whole texts, so the greeting, which contains the name, does not pass for the lobby
    // seat that shows the name alone.
    const auto shows = [&](std::string_view name) {
        return std::ranges::any_of(shown_texts(world), [&](const ShownText& text) { return text.value == name; });
    };
    app.update(3);
    EXPECT_TRUE(shows("Ann#1234"));
    EXPECT_TRUE(shows("Welcome back, Ann#1234"));

    world.edit_resource<UiActions>().push(SocialAction::LogOut);
    app.update(2);
    EXPECT_EQ(world.resource<online::Online>().status, online::OnlineStatus::LoggedOut);
    EXPECT_FALSE(shows("Ann#1234")) << "the stored sign-in is gone";
    EXPECT_FALSE(shows("Welcome back, Ann#1234"));
    EXPECT_TRUE(shows("You"));

    // The overlay's sign-in opens the browser; its poll is what the game follows.
    world.edit_resource<online::Online>().sign_in = online::PendingLogin::begin("https://auth.invalid");
    world.edit_resource<online::Online>().status = online::OnlineStatus::LoggingIn;
    // The reply comes from another thread after an unknown number of frames, so each try runs an
    // update before it looks.
    EXPECT_TRUE(eventually([&] {
        app.update();
        return shows("Bo#5678");
    }));
    EXPECT_FALSE(shows("You"));
    EXPECT_TRUE(shows("Welcome back, Bo#5678"));
    // A client's thread closes its connection after the handle has gone; the service must outlive it.
    world.edit_resource<online::Online>().client.reset();
    EXPECT_TRUE(eventually([&] {
        // The service's own threads change these counters, so they are read under its lock.
        const std::scoped_lock lock(service.mutex);
        return service.closed == service.connections;
    }));
}

} // namespace
} // namespace halvoria::menu
