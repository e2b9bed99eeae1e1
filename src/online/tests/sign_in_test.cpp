/*
 * Checks which identity a game greets the play service with: a developer name, a guest name from
 * the settings, a stored account or a finished browser sign-in, and when it stays logged out. Two
 * tests call guest_key directly on files in a temporary folder. The others share a fixture that
 * pairs an app with a play service and compares the greeting the service heard. Environment,
 * stored account and settings have to be in place before the first app.update(), because the tests
 * expect the choice in that frame.
 */
#include "online/sign_in.hpp"

#include "base/i18n.hpp"
#include "base/settings.hpp"
#include "online/plugin.hpp"
#include "online/tests/play_service.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-online/input_rules.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>

namespace halvoria::online {
namespace {

using testing::eventually;
using testing::PlayService;

TEST(GuestKey, KeepsAGoodKeyAndReplacesAnythingElsePrivately) {
    const TempFolder folder;
    // The file holds this key plus a newline. The newline is missing from the returned key but
    // stays in the file, so a good file is not rewritten.
    const std::string key = "0123456789abcdef0123456789abcdef";
    const Path file = folder.write("guest-key.txt", key + "\n");
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    // Adding the bit keeps the owner's rights and gives the check below something to take away.
    // Without it the check could pass merely because the file was created private.
    std::filesystem::permissions(file, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
    EXPECT_EQ(guest_key(file), key);
    EXPECT_EQ(read_text_file(file), key + "\n");
    EXPECT_EQ(std::filesystem::status(file).permissions() & others, std::filesystem::perms::none)
        << "a key that an earlier build left open to all is closed";

    (void)folder.write("guest-key.txt", key.substr(1));
    // The file now holds 31 characters, one short of a key, so it counts as no key at all. The
    // replacement is stored without a newline, unlike the file written above.
    const std::string made = guest_key(file);
    EXPECT_TRUE(is_guest_key(made)) << made;
    EXPECT_NE(made, key);
    EXPECT_EQ(read_text_file(file), made);
    EXPECT_EQ(std::filesystem::status(file).permissions() & others, std::filesystem::perms::none);
}

TEST(GuestKey, AKeyThatCannotBeKeptServesThisConnectionAlone) {
    const TempFolder folder;
    // "cache" is a plain file, so no folder can be made beneath it and the write fails whatever
    // rights the user has.
    const Path blocked = folder.write("cache", "a file where the folder should be") / "halvoria" / "guest-key.txt";
    const LogCapture log;
    const std::string first = guest_key(blocked);
    EXPECT_TRUE(is_guest_key(first));
    // Nothing is kept between the calls, so each one makes a new key and logs its own line, which
    // gives the count of 2 below.
    EXPECT_NE(guest_key(blocked), first);
    EXPECT_EQ(log.count("online: the guest's key not kept ("), 2);
}

/// A game of one plugin, with a play service and a sign-in store of its own.
struct SignIn : ::testing::Test {
    // The members are built before this body runs, so the environment is already set when the
    // plugin is added. The switch to memory comes before the clearing, so that the clearing and
    // the later writes are meant for that store and not for the machine's own.
    SignIn() {
        os::keep_credentials_in_memory();
        forget_stored_account();
        app.add_plugin<OnlinePlugin>();
    }

    // The argument sets both the expiry and the token's name: 3600 gives "token-3600" with an hour
    // left, and a negative value gives an account that has already expired. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    static void store_account(std::int64_t seconds_left) {
        const std::string account =
            fmt::format(R"({{"account_id":5,"battletag":"Ann#1234","access_token":"token-{}","expires_at":{}}})",
                        seconds_left, static_cast<std::int64_t>(unix_seconds()) + seconds_left);
        ASSERT_TRUE(os::write_credential({.service = "Veldra", .user = "battlenet"}, account));
    }

    Online& online() { return app.world().edit_resource<Online>(); }

    /// The identity that the service was greeted with, in the wire's words.
    std::string greeting() {
        // The wait ends before the lock is taken, so the service can record the greeting
        // meanwhile. A wait that runs out marks the test as failed but does not end it, hence the
        // check for an empty list before front().
        EXPECT_TRUE(eventually([&] { return !service.requests().empty(); }));
        const std::scoped_lock lock(service.mutex);
        return service.heard.empty() ? "" : service.heard.front();
    }

    // Declared first and so destroyed last: the app below goes while the service and the
    // environment it was started with still exist.
    PlayService service;
    ScopedEnv play{"HALVORIA_ONLINE", std::string(testing::play_url)};
    // The two developer variables are cleared so that a value on the machine running the tests
    // cannot decide the identity.
    ScopedEnv no_dev_name{"HALVORIA_DEV_NAME", std::nullopt};
    ScopedEnv no_dev_guest{"HALVORIA_DEV_GUEST", std::nullopt};
    App app;
};

TEST_F(SignIn, ADeveloperNameGoesBeforeAGuestAndLeavesTheKeyAlone) {
    // These sit on top of the fixture's guards for the same variables and are undone first, when
    // the test body ends. Both are set at once to show that the name wins.
    const ScopedEnv name("HALVORIA_DEV_NAME", "dev-ann");
    const ScopedEnv guest("HALVORIA_DEV_GUEST", "Gast");
    (void)remove_file(guest_key_file());
    app.update();
    EXPECT_EQ(online().status, OnlineStatus::Connecting);
    EXPECT_TRUE(online().dev_identity);
    EXPECT_EQ(greeting(), R"({"t":"Hello","protocol":2,"game":"halvoria","auth":{"Dev":{"name":"dev-ann"}}})");
    // The file was removed before the frame, so its absence shows that a developer identity makes
    // no guest key.
    EXPECT_FALSE(path_exists(guest_key_file()));
}

TEST_F(SignIn, TheSettingsGuestNameIsTheFirstConnectionsIdentity) {
    store_account(3600);
    // A valid account is stored as well, so the guest name has to win over it. The greeting below
    // shows the name trimmed and its inner blanks reduced to one: "  Gast  Ann " becomes "Gast
    // Ann".
    app.insert_resource(Settings{.online_guest = "  Gast  Ann ", .muted = {9, 4}});
    app.update();
    EXPECT_EQ(online().muted, (std::set<PlayerId>{4, 9}));
    const auto key = read_text_file(guest_key_file());
    ASSERT_TRUE(key);
    EXPECT_EQ(greeting(), fmt::format(R"({{"t":"Hello","protocol":2,"game":"halvoria","auth":{{"Guest":{{"key":"{}",)"
                                      R"("name":"Gast Ann"}}}}}})",
                                      *key));
    EXPECT_FALSE(online().dev_identity);
}

TEST_F(SignIn, ARejectedSettingsNameLeavesTheStoredSignInToConnect) {
    store_account(3600);
    app.insert_resource(Settings{.online_guest = "!"});
    app.update();
    // "!" is not accepted as a name, so no guest is set and the stored account's token goes out
    // instead.
    EXPECT_FALSE(online().guest_name);
    EXPECT_EQ(greeting(),
              R"({"t":"Hello","protocol":2,"game":"halvoria","auth":{"BattleNet":{"token":"token-3600"}}})");
}

TEST_F(SignIn, AnExpiredSignInIsToldOnceAndNothingConnectsByItself) {
    store_account(-86'400);
    // Three frames and still one notice below: the expiry is reported once, not in each frame.
    app.update(3);
    EXPECT_EQ(online().status, OnlineStatus::LoggedOut);
    ASSERT_EQ(online().notices.size(), 1u);
    EXPECT_EQ(online().notices[0].text, translate("online-login-expired"));

    // A good account that turns up later is not taken up by running frames, so the game stays
    // logged out without a client.
    store_account(3600);
    app.update(3);
    EXPECT_EQ(online().status, OnlineStatus::LoggedOut);
    EXPECT_FALSE(online().client);
}

TEST_F(SignIn, ABrowserSignInIsPolledBesideALiveConnectionAndThenConnects) {
    // Atomic because the web handler may run on the service's thread while the test reads and sets
    // these.
    std::atomic<int> polls = 0;
    std::atomic<bool> finished = false;
    service.web = [&](const standin::WebRequest& request) {
        // Other paths get a 404 before the counter, so polls counts sign-in polls only.
        if (request.path != "/auth/poll") return standin::WebReply{.status = 404};
        ++polls;
        if (!finished) return standin::WebReply{.body = R"({"status":"pending"})"};
        return standin::WebReply{
            .body = R"({"access_token":"fresh","expires_in":3600,"account_id":5,"battletag":"Ann#1234"})"};
    };
    const ScopedEnv name("HALVORIA_DEV_NAME", "dev-ann");
    // The developer identity has to be online first, so that the sign-in below starts beside a
    // live connection.
    ASSERT_TRUE(eventually([&] {
        app.update();
        return online().status == OnlineStatus::Online;
    }));
    online().sign_in = PendingLogin::begin("https://auth.invalid");
    online().status = OnlineStatus::LoggingIn;
    ASSERT_TRUE(eventually([&] {
        app.update();
        return polls >= 1;
    }));
    // No frame waits for the poll: the game runs on while the answer is out.
    EXPECT_EQ(online().status, OnlineStatus::LoggingIn);
    // The next poll now gets the token. Its arrival clears sign_in, drops the developer identity
    // and starts a new connection.
    finished = true;
    ASSERT_TRUE(eventually([&] {
        app.update();
        return !online().sign_in;
    }));
    EXPECT_EQ(online().status, OnlineStatus::Connecting);
    EXPECT_FALSE(online().dev_identity);
    // The first greeting carried the developer name and is not counted, so exactly one account
    // greeting means one reconnect.
    EXPECT_TRUE(eventually([&] {
        const auto heard = service.requests();
        return std::ranges::count_if(heard, [](const ToServer& request) {
                   const auto* hello = std::get_if<to_server::Hello>(&request);
                   return hello && std::holds_alternative<auth::BattleNet>(hello->auth);
               }) == 1;
    }));
    // The polled token has also been written to the credential store, where a later start can find
    // it.
    ASSERT_TRUE(load_stored_account());
    EXPECT_EQ(load_stored_account()->access_token, "fresh");
}

TEST_F(SignIn, ASignInFinishedElsewhereConnectsOnlyAGameWithNobodyToPlayAs) {
    app.update();
    ASSERT_EQ(online().status, OnlineStatus::LoggedOut);
    // No frame runs between this call and the checks: adopting sets the status and the kept
    // battletag at once.
    adopt_sign_in(online(), {.account_id = 5, .battletag = "Ann#1234", .access_token = "elsewhere"});
    EXPECT_EQ(online().status, OnlineStatus::Connecting);
    EXPECT_EQ(online().kept_battletag, "Ann#1234");
    EXPECT_EQ(greeting(), R"({"t":"Hello","protocol":2,"game":"halvoria","auth":{"BattleNet":{"token":"elsewhere"}}})");

    online().play_as_guest("Gast");
    // The game now has a guest to play as, so this second account changes neither the guest name
    // nor the kept battletag.
    adopt_sign_in(online(), {.account_id = 6, .battletag = "Bo#1", .access_token = "other"});
    app.update();
    EXPECT_EQ(online().guest_name, "Gast");
    EXPECT_EQ(online().kept_battletag, "Ann#1234");
    EXPECT_TRUE(eventually([&] {
        const auto heard = service.requests();
        // The account's greeting is still in the list, so the guest's is searched for among them
        // all, not expected at the front.
        return std::ranges::any_of(heard, [](const ToServer& request) {
            const auto* hello = std::get_if<to_server::Hello>(&request);
            return hello && std::holds_alternative<auth::Guest>(hello->auth);
        });
    }));
}

TEST_F(SignIn, AFailedBrowserSignInEndsLoggedOutWithItsNotice) {
    // A 403 ends the sign-in instead of being polled again, and it selects the notice about
    // another network.
    service.web = [](const standin::WebRequest&) { return standin::WebReply{.status = 403}; };
    online().status = OnlineStatus::LoggingIn;
    online().sign_in = PendingLogin::begin("https://auth.invalid");
    ASSERT_TRUE(eventually([&] {
        app.update();
        return !online().sign_in;
    }));
    EXPECT_EQ(online().status, OnlineStatus::LoggedOut);
    ASSERT_EQ(online().notices.size(), 1u);
    EXPECT_EQ(online().notices[0].text, translate("online-login-other-network"));
    EXPECT_FALSE(online().client);
}

} // namespace
} // namespace halvoria::online
