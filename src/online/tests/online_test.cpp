/*
 * Drives the client's `Online` state in three settings: alone with hand-set fields, connected to a
 * loopback play service, and with a stored sign-in. Tests that depend on time set `now`
 * themselves. Connected tests call the operations first and then ask the service what arrived;
 * sending is asynchronous, so a mark sent last shows that the earlier requests are in. The sign-in
 * tests share one credential store, so their fixture writes the account before each test and
 * removes it afterwards.
 */
#include "base/online.hpp"

#include "base/i18n.hpp"
#include "online/net_version.hpp"
#include "online/tests/play_service.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace halvoria::online {
namespace {

using testing::of_kind;
using testing::PlayService;

TEST(OnlineNotices, KeepTheNewestFourInOrder) {
    Online online;
    for (const char* text : {"a", "b", "c", "d", "e"})
        online.notify(text);
    // Five notices go in and four stay: "a" drops off the front, leaving "b" to "e". The size is
    // asserted because `front` on an empty container is undefined.
    ASSERT_EQ(online.notices.size(), 4u);
    EXPECT_EQ(online.notices.front().text, "b");
    EXPECT_EQ(online.notices.back().text, "e");
}

// `force` shortens the wait for a key to two seconds but does not abolish it. Both limits are
// inclusive: after 19.9 of 20 seconds a plain request is held back, at 20.0 it goes out; a forced
// one is held back at 1.9 and goes out at 2.0.
TEST(OnlineThrottle, SpacesRequestsOfOneKeyAndForcedOnesByTwoSeconds) {
    struct Case {
        double second_call;
        bool force;
        bool goes_out;
    };
    for (const Case& c : {Case{19.9, false, false}, Case{20.0, false, true}, Case{1.9, true, false},
                          Case{2.0, true, true}, Case{15.0, true, true}}) {
        // Each case needs a fresh object, since a request let through starts a new wait for its
        // key.
        Online online;
        online.now = 100.0;
        EXPECT_TRUE(online.throttle("b:solo:1", 20.0, false));
        // A second key at the same moment also goes out, so waiting times are kept per key and not
        // for all requests together.
        EXPECT_TRUE(online.throttle("b:other:1", 20.0, false));
        online.now = 100.0 + c.second_call;
        EXPECT_EQ(online.throttle("b:solo:1", 20.0, c.force), c.goes_out) << c.second_call << " " << c.force;
    }
}

TEST(OnlineCaches, AnswerABoardOnlyForItsCourseAndMuteRemovesLinesForGood) {
    Online online;
    // The cache key is the board's name alone and the course sits in the record. A lookup must
    // therefore compare the course too, or the times of an earlier course would be shown for the
    // present one.
    online.boards.emplace("solo-kueste", BoardRecord{.board = "solo-kueste", .course = "c1", .total = 5});
    EXPECT_EQ(online.board("solo-kueste", "c2"), nullptr);
    ASSERT_NE(online.board("solo-kueste", "c1"), nullptr);
    EXPECT_EQ(online.board("solo-kueste", "c1")->total, 5u);

    online.chat = {{.name = "A", .text = "1", .from = 3},
                   {.name = "B", .text = "2", .from = 4},
                   {.name = "A", .text = "3", .from = 3}};
    // The result is the new state: true when the player is now muted, false when the mute was
    // lifted.
    EXPECT_TRUE(online.toggle_mute(3));
    ASSERT_EQ(online.chat.size(), 1u);
    EXPECT_EQ(online.chat[0].text, "2");
    EXPECT_FALSE(online.toggle_mute(3));
    // Muting erases the lines from `chat` instead of hiding them, so lifting the mute brings
    // nothing back.
    EXPECT_EQ(online.chat.size(), 1u);
    EXPECT_TRUE(online.muted.empty());
}

TEST(OnlineStatusText, NamesTheReasonForLogsAndTheServersWordsForThePlayer) {
    const Reason reason{.code = "no-such-code", .text = "Weg", .args = {}};
    EXPECT_EQ(to_string(OnlineStatus(OnlineStatus::Lost, reason)),
              R"(Lost(Reason { code: "no-such-code", text: "Weg", args: [] }))");
    EXPECT_EQ(to_string(OnlineStatus()), "NoServer");
    // A code that we have no wording for shows the server's own.
    EXPECT_EQ(status_label(OnlineStatus(OnlineStatus::Refused, reason)), "Weg");
    EXPECT_EQ(status_label(OnlineStatus(OnlineStatus::Refused, {.code = "banned", .text = "x", .args = {}})),
              server_text("banned", "x"));
    // If "banned" had no wording, `server_text` could hand back "x" on both sides and the
    // comparison above would still pass. This line rules that out.
    EXPECT_NE(status_label(OnlineStatus(OnlineStatus::Refused, {.code = "banned", .text = "x", .args = {}})), "x");
    // For a lost connection the reason's words become the `why` of a longer sentence, where a
    // refusal shows them alone.
    EXPECT_EQ(status_label(OnlineStatus(OnlineStatus::Lost, reason)), translate("online-lost", {{"why", "Weg"}}));
}

// Failure texts may carry details at the end, such as " (403)", so an equality test would miss
// them. A text with no known beginning is passed on whole as the `why` of the general message.
TEST(OnlineStatusText, TellsSignInFailuresByTheirBeginning) {
    EXPECT_EQ(login_failure_text(login_too_long_text), translate("online-login-too-long"));
    EXPECT_EQ(login_failure_text(std::string(login_other_network_text) + " (403)"),
              translate("online-login-other-network"));
    EXPECT_EQ(login_failure_text(std::string(login_no_browser_text) + " No such file or directory"),
              translate("online-login-no-browser"));
    EXPECT_EQ(login_failure_text("Die Anmeldung"), translate("online-login-failed", {{"why", "Die Anmeldung"}}));
}

/// An `Online` with a connection to a loopback play service.
struct OnlineRequests : ::testing::Test {
    OnlineRequests() {
        online.client =
            connect_client(std::string(testing::play_url), "halvoria", auth::Dev{.name = "ann"}, testing::quick_timing);
    }

    // Waits for the mark, then drops each `Hello`, which belongs to connecting and would upset the
    // counts.
    std::vector<ToServer> sent() {
        std::vector<ToServer> requests = service.requests_until_mark(*online.client);
        std::erase_if(requests, [](const ToServer& r) { return std::holds_alternative<to_server::Hello>(r); });
        return requests;
    }

    PlayService service;
    // Declared after the service and so destroyed before it: the client goes while its server
    // still exists.
    Online online;
};

TEST_F(OnlineRequests, AskForBoardsRankingsAndGhostsOncePerKey) {
    online.now = 50.0;
    // `now` stands still over the three frames, so no waiting time runs out and each key may send
    // once: two boards, one ranking and one ghost make four requests.
    for (int frame = 0; frame < 3; ++frame) {
        online.get_board("solo-kueste", "c1");
        online.get_board("solo-kueste", "c2");
        online.get_ranking(4);
        online.get_ghost("solo-kueste", "c1", 9);
    }
    // An empty entry means that the ghost is known to be missing. It counts as an answer, so the
    // call below sends nothing.
    online.ghosts[{"endlos", 9}] = std::nullopt;
    online.get_ghost("endlos", "c1", 9);

    const auto requests = sent();
    const auto boards = of_kind<to_server::GetBoard>(requests);
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].course, "c1");
    EXPECT_EQ(boards[1].course, "c2");
    EXPECT_EQ(of_kind<to_server::GetRanking>(requests).size(), 1u);
    const auto ghosts = of_kind<to_server::GetGhost>(requests);
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts[0].board, "solo-kueste");
    EXPECT_EQ(requests.size(), 4u);
    EXPECT_TRUE(online.sent_at.contains("b:solo-kueste:c1"));
    EXPECT_TRUE(online.sent_at.contains("r:4"));
    // The ghost's key names board and player but not the course, unlike the board's key.
    EXPECT_TRUE(online.sent_at.contains("g:solo-kueste:9"));
}

TEST_F(OnlineRequests, PublishALobbyUnderTheOwnVersionAndSubmitTimes) {
    // A result left from an earlier run must vanish on submitting, or it would pass for the answer
    // to the new time.
    online.time_saved = TimeSaved{.board = "old"};
    online.now = 12.5;
    online.submit_time({.board = "endlos", .course = "c", .seconds = 61.5, .reached = 3, .hero = 2, .ghost = "g"});
    EXPECT_FALSE(online.time_saved);
    ASSERT_TRUE(online.submitted);
    EXPECT_EQ(online.submitted->board, "endlos");
    EXPECT_EQ(online.submitted->at, 12.5);

    // Everything from the first "@" is replaced by the own version in eight hex digits, so tags
    // from elsewhere cannot pile up: "Wettkampf@0badf00d@x" keeps only "Wettkampf" before the new
    // tag.
    online.set_public(Listing{.title = "T", .mode = "Wettkampf@0badf00d@x", .bracket = 3});
    // Withdrawing is a request as well, sent with an empty listing.
    online.set_public(std::nullopt);

    const auto requests = sent();
    ASSERT_EQ(of_kind<to_server::SubmitTime>(requests).size(), 1u);
    EXPECT_EQ(of_kind<to_server::SubmitTime>(requests)[0].seconds, 61.5);
    const auto published = of_kind<to_server::SetPublic>(requests);
    ASSERT_EQ(published.size(), 2u);
    ASSERT_TRUE(published[0].listing);
    EXPECT_EQ(published[0].listing->mode, fmt::format("Wettkampf@{:08x}", net_version()));
    EXPECT_FALSE(published[1].listing);
}

TEST(OnlineWithoutConnection, ChangesOnlyWhatItsOperationsKeepLocally) {
    Online online;
    online.submit_time({.board = "endlos", .course = "c", .seconds = 1.0});
    online.get_board("endlos", "c");
    online.set_public(Listing{});
    // The submitted time is remembered even though it could not be sent.
    EXPECT_TRUE(online.submitted);
    EXPECT_TRUE(online.boards.empty());
    EXPECT_EQ(online.board_count, 0u);
    EXPECT_EQ(online.status, OnlineStatus::NoServer);
}

TEST(OnlineDevBoards, AnswerLocallyAndSendNothing) {
    const ScopedEnv boards("HALVORIA_DEV_BOARDS", "");
    PlayService service;
    Online online;
    online.client =
        connect_client(std::string(testing::play_url), "halvoria", auth::Dev{.name = "ann"}, testing::quick_timing);
    online.get_board("solo-kueste", "c1");
    online.get_ranking(2);
    // Both local answers raise the counter, just as answers from the server do.
    EXPECT_EQ(online.board_count, 2u);
    ASSERT_NE(online.board("solo-kueste", "c1"), nullptr);
    EXPECT_EQ(online.board("solo-kueste", "c1")->entries.size(), 100u);

    online.time_saved = TimeSaved{.board = "old"};
    // The local answer comes within the call: `time_saved` is replaced, the board for "c2" exists
    // at once, and the ghost is stored under the player who leads it. `board_count` does not move.
    online.submit_time({.board = "endlos", .course = "c2", .seconds = 1.0, .reached = 30, .hero = 1, .ghost = "run"});
    EXPECT_EQ(online.board_count, 2u);
    ASSERT_TRUE(online.time_saved && online.submitted);
    EXPECT_EQ(online.time_saved->board, "endlos");
    const BoardRecord* endless = online.board("endlos", "c2");
    ASSERT_NE(endless, nullptr);
    EXPECT_EQ(online.ghosts.at({"endlos", endless->entries.front().player.id}), "run");

    // The client is connected, so an empty list shows that requests were held back and not merely
    // that nobody could receive them.
    std::vector<ToServer> sent = service.requests_until_mark(*online.client);
    std::erase_if(sent, [](const ToServer& r) { return std::holds_alternative<to_server::Hello>(r); });
    EXPECT_TRUE(sent.empty());
}

/// The stored sign-in, kept in memory for the test.
struct OnlineIdentity : ::testing::Test {
    OnlineIdentity() {
        // Must come before the write, or the test account would go to the user's own credential
        // store.
        os::keep_credentials_in_memory();
        store_account();
    }
    ~OnlineIdentity() override { forget_stored_account(); }

    // A separate void function because a fatal assertion returns from the function it stands in,
    // which GoogleTest does not allow in a constructor.
    static void store_account() {
        const std::string account = fmt::format(
            R"({{"account_id":5,"battletag":"Ann#1234","access_token":"t","expires_at":{}}})", unix_seconds() + 3600);
        ASSERT_TRUE(os::write_credential({.service = "Veldra", .user = "battlenet"}, account));
    }

    // Fills the fields that ending an identity may clear, so that a cleared field differs from one
    // that was never set.
    Online signed_in() {
        Online online;
        online.status = OnlineStatus::Online;
        online.me = Player{.id = 7, .name = "Ann#1234"};
        online.group = Group{.code = "ABC123"};
        online.away = {3};
        online.friends = {Friend{}};
        online.incoming = {Player{}};
        online.report = RaceReport{.score = 2.0};
        // Names under ".invalid" do not resolve, so there is a client to drop but no server behind
        // it.
        online.client = connect_client("wss://nowhere.invalid/ws", "halvoria", auth::Dev{.name = "x"});
        return online;
    }
};

TEST_F(OnlineIdentity, LogOutForgetsTheStoredSignInOnlyWhenItWasInUse) {
    // A guest or developer session did not use the stored account, so leaving it must not delete
    // it. The player's case comes last because it removes the account that the others check.
    Online guest = signed_in();
    guest.guest_name = "Gast";
    guest.log_out();
    EXPECT_TRUE(load_stored_account());

    Online developer = signed_in();
    developer.dev_identity = true;
    developer.log_out();
    EXPECT_TRUE(load_stored_account());

    Online player = signed_in();
    player.log_out();
    EXPECT_FALSE(load_stored_account());
    EXPECT_EQ(player.status, OnlineStatus::LoggedOut);
    EXPECT_FALSE(player.client || player.me || player.group || player.report);
    EXPECT_TRUE(player.away.empty() && player.friends.empty());
    // Requests to the player stay until the server says otherwise.
    EXPECT_EQ(player.incoming.size(), 1u);
}

TEST_F(OnlineIdentity, PlayingAsAGuestStartsAfreshWithoutTheLastIdentitysReport) {
    Online online = signed_in();
    online.sign_in = PendingLogin::begin("https://auth.invalid");
    online.play_as_guest("Gast");
    EXPECT_EQ(online.status, OnlineStatus::Connecting);
    EXPECT_EQ(online.guest_name, "Gast");
    // The status already says Connecting while `client` is empty: the call prepares the state and
    // does not open the connection itself.
    EXPECT_FALSE(online.client || online.sign_in || online.me || online.group || online.report);
    EXPECT_TRUE(load_stored_account());
}

TEST_F(OnlineIdentity, SigningInEndsOnlyAGuestsConnection) {
    // No browser opens for this address, so the sign-in fails at once and leaves the status alone.
    const ScopedEnv server("HALVORIA_SERVER", "ftp://auth.invalid");
    Online player = signed_in();
    player.start_login();
    EXPECT_TRUE(player.client && player.me && player.group);
    EXPECT_EQ(player.status, OnlineStatus::Online);
    ASSERT_EQ(player.notices.size(), 1u);
    EXPECT_EQ(player.notices[0].text, translate("online-login-no-browser"));

    Online guest = signed_in();
    guest.guest_name = "Gast";
    guest.start_login();
    // The guest's connection ends even though the sign-in then fails, whereas the player above
    // kept everything.
    EXPECT_FALSE(guest.guest_name || guest.client || guest.me || guest.group);
    EXPECT_FALSE(guest.sign_in);
}

} // namespace
} // namespace halvoria::online
