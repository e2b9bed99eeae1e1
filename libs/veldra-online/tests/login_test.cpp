/*
 * Checks the browser sign-in from the address that opens it to the stored account. The fixture
 * runs a local host whose reply to /auth/poll is taken from two fields, so a test plays the server
 * by changing them between calls to poll_login. A finished poll also stores the account, which the
 * tests then read back through the functions for the stored account.
 */
#include "veldra-online/login.hpp"

#include <gtest/gtest.h>

#include "standin/testing/tls_host.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/testing/log_capture.hpp"

namespace veldra::online {
namespace {

using namespace std::chrono_literals;

TEST(BrowserLogin, BuildsTheStartAddress) {
    const PendingLogin login = PendingLogin::begin("https://auth.invalid//");
    // Both trailing slashes go, so that the path can be appended with exactly one.
    EXPECT_EQ(login.base, "https://auth.invalid");
    ASSERT_EQ(login.state.size(), 32u);
    EXPECT_TRUE(
        std::ranges::all_of(login.state, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
    EXPECT_NE(PendingLogin::begin("x").state, login.state);
    const std::string start = "https://auth.invalid/auth/start?state=" + login.state;
    EXPECT_EQ(login.start_address(), start);
    EXPECT_EQ(login.start_address("halvoria", "de"), start + "&game=halvoria&lang=de");
    // Whatever isn't a plain language code drops the whole parameter and isn't escaped into it:
    // "d&x=1" can't add a parameter of its own. An empty game is left out likewise.
    for (const std::string_view language : {"", "de-DE", "d3", "d&x=1"})
        EXPECT_EQ(login.start_address({}, language), start) << language;
}

struct LoginTest : testing::Test {
    LoginTest() { os::keep_credentials_in_memory(); }
    // The stored account outlives a single test object, so it is cleared here, or the next test
    // would find it.
    ~LoginTest() override { forget_stored_account(); }

    // Read anew for every request through the captured this. Declared before the host, these two
    // are destroyed after it, so a late request still finds them.
    std::string body = R"({"status":"pending"})";
    int status = 200;
    standin::testing::TlsHost host{{.request = [this](const standin::WebRequest& request) {
        if (request.path != "/auth/poll") return standin::WebReply{.status = 404};
        return standin::WebReply{.status = status, .body = body};
    }}};
    PendingLogin login = PendingLogin::begin("https://auth.invalid/");
};

TEST_F(LoginTest, WaitsForTheBrowserAndKeepsTheFinishedSignIn) {
    const LogCapture log;
    // LoginPoll has three outcomes: an error, a success without an account (still waiting), and a
    // success with one.
    EXPECT_EQ(poll_login(login), LoginPoll(std::nullopt));
    // An empty body, and below it an answer that lacks the battletag, count as still waiting and
    // not as failures.
    body = "";
    EXPECT_EQ(poll_login(login), LoginPoll(std::nullopt));
    body = R"({"access_token":"secret-token","expires_in":3600,"account_id":5,"scope":"x"})";
    EXPECT_EQ(poll_login(login), LoginPoll(std::nullopt));
    body = R"({"access_token":"secret-token","expires_in":3600,"account_id":5,"battletag":"Ann#1","scope":"x"})";
    const auto finished = poll_login(login);
    // The first test rules out an error, the second the waiting state.
    ASSERT_TRUE(finished && *finished);
    EXPECT_EQ((*finished)->access_token, "secret-token");
    // The expected time is worked out after the poll, so the two clock readings may differ by a
    // little.
    EXPECT_NEAR(static_cast<double>((*finished)->expires_at), static_cast<double>(unix_seconds() + 3600), 5.0);

    const auto stored = load_stored_account();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->battletag, "Ann#1");
    EXPECT_FALSE(stored_account_expired());
    EXPECT_TRUE(log.contains("logged in as Ann#1"));
    EXPECT_FALSE(log.contains("secret-token"));
    forget_stored_account();
    EXPECT_FALSE(load_stored_account());
}

TEST_F(LoginTest, TreatsATokenAboutToRunOutAsAbsent) {
    body = R"({"access_token":"t","expires_in":60,"account_id":5,"battletag":"Ann#1"})";
    // The poll itself succeeds; it is the loading afterwards that turns down a token with only 60
    // seconds left.
    ASSERT_TRUE(poll_login(login).value());
    EXPECT_FALSE(load_stored_account());
    EXPECT_TRUE(stored_account_expired());
    // A figure beyond all range saturates, and does not wrap into the past.
    body = R"({"access_token":"t","expires_in":18446744073709551615,"account_id":5,"battletag":"Ann#1"})";
    // The lifetime sent is 2^64 - 1, so adding the present time to it can't fit into 64 bits.
    EXPECT_EQ(poll_login(login).value()->expires_at, std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(load_stored_account());
}

TEST_F(LoginTest, TellsThePlayerWhatWentWrongWithoutTheState) {
    // 403 has a text of its own for the player; 500 takes the general path, which names the
    // address polled.
    status = 403;
    EXPECT_EQ(poll_login(login), LoginPoll(std::unexpected(std::string(login_other_network_text))));
    status = 500;
    const auto failed = poll_login(login);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with("https://auth.invalid/auth/poll: ")) << failed.error();
    EXPECT_FALSE(failed.error().contains(login.state));
    status = 200;
    // Moving the start back saves the wait. 301 and 299 seconds bracket a limit of five minutes,
    // and the second poll shows that running over it leaves no mark on the login.
    login.started = steady_now() - 301s;
    EXPECT_EQ(poll_login(login), LoginPoll(std::unexpected(std::string(login_too_long_text))));
    login.started = steady_now() - 299s;
    EXPECT_EQ(poll_login(login), LoginPoll(std::nullopt));
}

} // namespace
} // namespace veldra::online
