/*
 * Drives the community view by hand, without drawing it, and checks its state after a step. Clicks
 * go in through community_action, which changes the view, returns an outcome for the caller and
 * queues requests in view.requests. community_send then empties that queue towards the server, and
 * community_update takes the answers that lie in Online. community_set_status tells the view how
 * the link stands: it either shows a reason or starts loading a list. The tests put answers into
 * Online themselves, while the CommunityWire fixture connects a client to a test service and reads
 * what arrived there.
 */
#include "editor/community_view.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "course/level_conversion.hpp"
#include "course/share_code.hpp"
#include "editor/tests/small_level.hpp"
#include "online/tests/play_service.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using online::Online;
using online::OnlineStatus;
namespace to_server = veldra::online::to_server;

// The author's id 9 differs from the id 7 that ready_online signs in with, so these tracks belong
// to someone else until a test changes the author.
online::TrackInfo track(std::uint64_t id, std::string title = "T") {
    return {.id = id, .title = std::move(title), .site = "Kristallsee", .author = {.id = 9, .name = "Bo#12"}};
}

/// Signed in, but without a connection: what the view hands on is dropped.
Online ready_online() {
    Online online;
    online.status = OnlineStatus::Online;
    // The status alone is not enough: community_link reports Ready only when the player is known
    // too.
    online.me = online::Player{.id = 7, .name = "Ann#1234"};
    return online;
}

// Ids run one ahead of the index: an Open with payload 1 picks the second card, which has id 2.
CommunityView with_cards(std::size_t count, bool more = false) {
    CommunityView view;
    view.list.state = TrackList::Cards;
    view.list.more = more;
    for (std::size_t at = 0; at < count; ++at)
        view.list.cards.push_back({.title = "T", .id = at + 1});
    return view;
}

template <class Outcome>
bool is(const CommunityOutcome& outcome) {
    return std::holds_alternative<Outcome>(outcome);
}

TEST(CommunityView, FiltersAndPagesFollowTheirRules) {
    CommunityView view = with_cards(2);
    view.page = 2;
    // The payload is not stored as it comes: 4 leaves sort at 1. The page goes back to 0 because a
    // page number counted in one order means nothing in another.
    EXPECT_TRUE(is<outcome::Reload>(community_action(view, {CommunityAction::Sort, 4})));
    EXPECT_EQ(view.sort, 1);
    EXPECT_EQ(view.page, 0u);
    // Payload 0 stands for all places and the others lie one above the site index, so 5 selects
    // site 4, while 6 and 200 are out of range and fall back to all places. Site is set to 2
    // before each click so that an ignored payload would show.
    for (const int payload : {0, 6, 200}) {
        view.site = 2;
        community_action(view, {CommunityAction::Site, payload});
        EXPECT_EQ(view.site, all_places) << payload;
    }
    community_action(view, {CommunityAction::Site, 5});
    EXPECT_EQ(view.site, 4);

    // One row sets the list's state, its `more` flag and the page, clicks one step and gives the
    // page expected afterwards.
    struct Step {
        TrackList::State list;
        bool more;
        std::uint32_t page;
        int step;
        std::uint32_t after;
    };
    // The page is unsigned, so a step back from page 0 has to stop there instead of wrapping to
    // 4294967295. A step forward needs both cards on show and `more`.
    const auto steps = std::to_array<Step>({
        {TrackList::Cards, false, 0, -1, 0},
        {TrackList::Cards, false, 0, +1, 0},
        {TrackList::Cards, true, 0, +1, 1},
        {TrackList::Cards, false, 3, -1, 2},
        // Back is possible while a message shows, forward is not.
        {TrackList::Message, true, 2, -1, 1},
        {TrackList::Message, true, 2, +1, 2},
    });
    for (const Step& step : steps) {
        view.list.state = step.list;
        view.list.more = step.more;
        view.page = step.page;
        const CommunityOutcome outcome = community_action(view, {CommunityAction::Page, step.step});
        EXPECT_EQ(view.page, step.after);
        // A click that moves nothing must not cause a reload, so the outcome is tied to whether
        // the page changed.
        EXPECT_EQ(is<outcome::Reload>(outcome), step.after != step.page);
    }
}

TEST(CommunityView, OpeningLikingReportingAndWithdrawing) {
    CommunityView view = with_cards(2);
    // The payload is an index into the cards. With two cards, 2 is one past the end and opens
    // nothing.
    EXPECT_TRUE(is<outcome::None>(community_action(view, {CommunityAction::Open, 2})));
    EXPECT_FALSE(view.detail);
    community_action(view, {CommunityAction::Open, 1});
    ASSERT_TRUE(view.detail);
    EXPECT_EQ(view.detail->card.id, 2u);
    EXPECT_EQ(view.requests.back(), CommunityRequest{request::Get{2}});

    // Report needs two clicks on the same track.
    const auto first = community_action(view, CommunityAction::Report);
    ASSERT_TRUE(is<outcome::Message>(first));
    EXPECT_FALSE(std::get<outcome::Message>(first).ok);
    // Opening the other card between the clicks disarms the report. The next click on track 1
    // therefore counts as a first one again, and the click after it queues the report.
    community_action(view, {CommunityAction::Open, 0});
    EXPECT_FALSE(view.report_armed);
    community_action(view, CommunityAction::Report);
    const auto second = community_action(view, CommunityAction::Report);
    EXPECT_EQ(std::get<outcome::Message>(second).text, translate("work-report-thanks"));
    EXPECT_EQ(view.requests.back(), (CommunityRequest{request::Report{1, "vom Spieler gemeldet"}}));

    // From here to the size check nothing may be queued: a guest can neither like nor report, and
    // a track already liked is not liked again. The guest flag is cleared before the repeated
    // like, so that one is refused for `liked` alone.
    const std::size_t queued = view.requests.size();
    view.guest = true;
    community_action(view, CommunityAction::Like);
    community_action(view, CommunityAction::Report);
    view.guest = false;
    view.detail->card.liked = true;
    community_action(view, CommunityAction::Like);
    // Not own: no withdrawing.
    EXPECT_TRUE(is<outcome::None>(community_action(view, CommunityAction::Withdraw)));
    EXPECT_EQ(view.requests.size(), queued);

    // Ownership is read from the card at the time of the click, so setting the flag is enough to
    // let the same action queue a Delete.
    view.detail->card.own = true;
    community_action(view, CommunityAction::Withdraw);
    EXPECT_EQ(view.requests.back(), CommunityRequest{request::Delete{1}});
    community_action(view, CommunityAction::Close);
    EXPECT_FALSE(view.detail);
}

TEST(CommunityView, PlaysAndImportsShareCodesAndLevelTexts) {
    const std::string level_text = testing::small_level("Grat");
    const auto level = course::level_from_text(level_text);
    ASSERT_TRUE(level);
    CommunityView view = with_cards(1);
    // With no track opened, Play has nothing to act on and gives no message either.
    EXPECT_TRUE(is<outcome::None>(community_action(view, CommunityAction::Play)));
    community_action(view, {CommunityAction::Open, 0});
    EXPECT_EQ(std::get<outcome::Message>(community_action(view, CommunityAction::Play)).text,
              translate("work-still-loading"));
    // A text that has arrived but cannot be read needs a different message from one still on its
    // way, or the player would wait for something that has already come.
    view.detail->level = "neither code nor level";
    for (const auto action : {CommunityAction::Play, CommunityAction::Import}) {
        const CommunityOutcome unreadable = community_action(view, action);
        ASSERT_TRUE(is<outcome::Message>(unreadable));
        EXPECT_EQ(std::get<outcome::Message>(unreadable).text, translate("work-cant-start")) << "it has arrived";
    }

    view.detail->level = level_text;
    const auto played = community_action(view, CommunityAction::Play);
    ASSERT_TRUE(is<outcome::Play>(played));
    // The card travels with the level in the outcome, so the caller still knows which track is
    // being played.
    EXPECT_EQ(std::get<outcome::Play>(played).card.id, 1u);
    EXPECT_EQ(std::get<outcome::Play>(played).level.name, "Grat");
    // The same level now comes as a share code, the other form a track's text may have. Both of
    // its route points must survive the way through the code.
    view.detail->level = course::level_to_share_code(*level);
    const auto imported = community_action(view, CommunityAction::Import);
    ASSERT_TRUE(is<outcome::Import>(imported));
    EXPECT_EQ(std::get<outcome::Import>(imported).level.route.size(), 2u);
}

TEST(CommunityView, LinkFollowsTheConnection) {
    Online online;
    // `known` says whether Online has a player, which is independent of the status.
    struct Case {
        OnlineStatus::Kind status;
        bool known;
        CommunityLink link;
    };
    // Two rows are easy to get wrong: Online without a player is still Offline, and Lost stays
    // Offline although the player is known.
    const auto cases = std::to_array<Case>({
        {OnlineStatus::NoServer, false, CommunityLink::Offline},
        {OnlineStatus::LoggedOut, false, CommunityLink::LoggedOut},
        {OnlineStatus::LoggingIn, false, CommunityLink::LoggedOut},
        {OnlineStatus::Connecting, false, CommunityLink::Connecting},
        {OnlineStatus::Online, false, CommunityLink::Offline},
        {OnlineStatus::Online, true, CommunityLink::Ready},
        {OnlineStatus::Lost, true, CommunityLink::Offline},
        {OnlineStatus::Refused, false, CommunityLink::Offline},
    });
    for (const Case& one : cases) {
        online.status = one.status;
        // One Online serves all rows, so the player is written anew each time; otherwise the one
        // from the Lost row would carry over into Refused.
        online.me = one.known ? std::optional(online::Player{.id = 1}) : std::nullopt;
        EXPECT_EQ(community_link(online), one.link) << to_string(online.status);
    }
}

TEST(CommunityView, WithoutALinkRequestsAreDroppedAndTheReasonShown) {
    Online online;
    online.status = OnlineStatus::LoggedOut;
    CommunityView view = with_cards(1);
    // Opening queues a Get first, so that the send below has something to drop.
    community_action(view, {CommunityAction::Open, 0});
    community_set_status(view, community_link(online));
    EXPECT_EQ(view.list.state, TrackList::Message);
    EXPECT_EQ(view.list.message, translate("work-online-logged-out"));
    // Without a link the queue is emptied rather than kept, and no waiting begins, so no timeout
    // can run for a list that was never asked for.
    community_send(view, online);
    EXPECT_TRUE(view.requests.empty());
    EXPECT_FALSE(view.waiting);
    // The message is written during community_set_status, so in_menu has to be set before that
    // call to have an effect on the wording.
    view.in_menu = true;
    community_set_status(view, CommunityLink::Connecting);
    EXPECT_EQ(view.list.message, translate("community-online-connecting"));
}

TEST(CommunityView, AnOpenedTrackStillWithoutItsTextIsAskedForAgainWhenTheLinkIsBack) {
    CommunityView view = with_cards(2);
    community_action(view, {CommunityAction::Open, 1});
    // The Get from opening is removed, so one found below can only come from the link's return.
    view.requests.clear();
    community_set_status(view, CommunityLink::Offline);
    community_set_status(view, CommunityLink::Ready);
    EXPECT_THAT(view.requests, ::testing::Contains(CommunityRequest{request::Get{2}}));

    // Any text counts as arrived here, readable or not; only a track with no text at all is asked
    // for again.
    view.detail->level = "HV1:...";
    view.requests.clear();
    community_set_status(view, CommunityLink::Ready);
    EXPECT_THAT(view.requests, ::testing::Not(::testing::Contains(CommunityRequest{request::Get{2}}))) << "it has come";
}

TEST(CommunityView, AnOpenedTrackThatTheServerNoLongerHasStopsLoading) {
    Online online = ready_online();
    CommunityView view = with_cards(2);
    community_action(view, {CommunityAction::Open, 0});
    // The flag carries no track id. The view has to work out from its own state whether the
    // refusal concerns the opened track, which is what the cases below go through.
    online.track_gone = true;
    EXPECT_TRUE(community_update(view, online, 0.0f));
    EXPECT_FALSE(online.track_gone) << "taken";
    ASSERT_TRUE(view.detail);
    EXPECT_TRUE(view.detail->gone);
    for (const auto action : {CommunityAction::Play, CommunityAction::Import}) {
        const CommunityOutcome refused = community_action(view, action);
        ASSERT_TRUE(is<outcome::Message>(refused));
        EXPECT_EQ(std::get<outcome::Message>(refused).text, translate("server-track-gone"));
    }
    // A track known to be gone is not asked for again when the link is ready, unlike one that is
    // merely still loading.
    view.requests.clear();
    community_set_status(view, CommunityLink::Ready);
    EXPECT_THAT(view.requests, ::testing::Not(::testing::Contains(CommunityRequest{request::Get{1}})));

    // Opening another track forgets the refusal, and its own answer in the same frame outweighs an earlier one.
    view.list = with_cards(2).list;
    community_action(view, {CommunityAction::Open, 1});
    EXPECT_FALSE(view.detail->gone);
    // Refusal and answer lie in Online together. The answer names track 2, the opened one, so it
    // wins over the flag that names none.
    online.track_gone = true;
    online.track = online::TrackDetail{.info = track(2), .level = "lvl"};
    community_update(view, online, 0.0f);
    EXPECT_FALSE(view.detail->gone);
    EXPECT_EQ(view.detail->level, "lvl");

    // A refusal of a like or a report leaves a track whose text has come as it is.
    online.track_gone = true;
    community_update(view, online, 0.0f);
    EXPECT_FALSE(view.detail->gone);

    // Nor does one that no view took before another track was asked for answer that track.
    online.track_gone = true;
    view.list = with_cards(2).list;
    community_action(view, {CommunityAction::Open, 0});
    // community_action has no Online at hand, so it is this send that keeps the older flag from
    // counting against track 1. A flag raised after the opening, as at the start of this test,
    // does mark the track as gone.
    community_send(view, online);
    community_update(view, online, 0.0f);
    EXPECT_FALSE(view.detail->gone);
}

TEST(CommunityView, ListAnswersAreMatchedByServerPage) {
    Online online = ready_online();
    CommunityView view;
    // Two view pages of ten cards share one server page. View page 3 asks for server page 3 / 2 =
    // 1 and shows its second half, so the first card is the eleventh track.
    view.page = 3;
    community_set_status(view, CommunityLink::Ready);
    community_action(view, CommunityAction::Refresh);
    community_set_status(view, CommunityLink::Ready);
    community_send(view, online);
    EXPECT_TRUE(view.waiting);
    EXPECT_EQ(view.awaited_page, 1u);
    // While the answer is outstanding, the page number holds the largest value, which cannot be
    // taken for the awaited page 1.
    EXPECT_EQ(online.tracks_page, std::numeric_limits<std::uint32_t>::max());

    // A stale page is not taken.
    online.tracks = {track(1)};
    online.tracks_page = 0;
    EXPECT_FALSE(community_update(view, online, 0.1f));
    EXPECT_EQ(view.list.state, TrackList::Loading);

    online.tracks.clear();
    for (std::uint64_t id = 1; id <= 21; ++id)
        online.tracks.push_back(track(id, id == 12 ? "Mein Grat" : "T"));
    // Index 11 is the track with id 12. Its author is now the signed-in player, which puts it
    // among the view's own tracks.
    online.tracks[11].author = {.id = 7, .name = "Ann#1234"};
    online.tracks_page = 1;
    EXPECT_TRUE(community_update(view, online, 0.1f));
    EXPECT_FALSE(view.waiting);
    ASSERT_EQ(view.list.state, TrackList::Cards);
    ASSERT_EQ(view.list.cards.size(), 10u);
    EXPECT_EQ(view.list.cards.front().id, 11u);
    // The server's page holds more than this view's page shows.
    EXPECT_TRUE(view.list.more);
    // The answer is moved out of Online, so the next frame does not take it a second time.
    EXPECT_TRUE(online.tracks.empty());
    // Own tracks are looked up by title in lower case, so "Mein Grat" is found as "mein grat".
    EXPECT_EQ(view.own.at("mein grat"), 12u);
}

TEST(CommunityView, AnUnansweredListIsAskedForAgainOnceThenGivenUp) {
    Online online = ready_online();
    CommunityView view;
    community_set_status(view, CommunityLink::Ready);
    community_send(view, online);
    float waited = 0.0f;
    // Plays frames of 0.1 s and stops as soon as a request is queued, so `waited` tells when that
    // happened. Rounding keeps the frame count right where the float division lands just below a
    // whole number.
    const auto wait = [&](float seconds) {
        for (int frame = 0; frame < std::lround(seconds / 0.1f); ++frame) {
            community_update(view, online, 0.1f);
            waited += 0.1f;
            if (!view.requests.empty()) return;
        }
    };
    wait(5.0f);
    ASSERT_EQ(view.requests.size(), 1u);
    // The tolerance is one frame and a little rounding, as the repeat can only fall on a frame.
    EXPECT_NEAR(waited, 1.5f, 0.11f);
    community_send(view, online);
    // The limit lies between 9.9 and 10.1 s after the second send. The 1.5 s before it are not
    // part of that span.
    wait(9.9f);
    EXPECT_EQ(view.list.state, TrackList::Loading);
    wait(0.2f);
    EXPECT_EQ(view.list.state, TrackList::Message);
    EXPECT_EQ(view.list.message, translate("work-server-silent"));
    // Giving up queues no third request.
    EXPECT_TRUE(view.requests.empty());
}

TEST(CommunityView, OpenedTrackKeepsTheTenFastestValidTimes) {
    Online online = ready_online();
    CommunityView view;
    std::vector<online::TrackBest> best;
    // Zero, negative and infinite times are no results and must not take one of the ten places.
    for (const double seconds : {0.0, -3.0, std::numeric_limits<double>::infinity()})
        best.push_back({.player = {.name = "Bad"}, .seconds = seconds});
    // The times come slowest first, from 90 s for P0 down to 68 s for P11, so the view has to sort
    // them. P3 would have 84 s and gets 2 s more to tie with P2. P0 and P1 are the two that drop
    // out.
    for (int at = 0; at < 12; ++at)
        best.push_back({.player = {.name = fmt::format("P{}#1", at)}, .seconds = 90.0 - at * 2 + (at == 3 ? 2 : 0)});
    online.track = online::TrackDetail{.info = track(5), .level = "lvl", .best = best};
    // Nothing was opened before: the arriving track itself creates the detail.
    EXPECT_TRUE(community_update(view, online, 0.0f));
    ASSERT_TRUE(view.detail);
    EXPECT_EQ(view.detail->level, "lvl");
    const auto& times = view.detail->card.best;
    ASSERT_EQ(times.size(), 10u);
    // The part of the name from the # on is cut off for display: "P11#1" becomes "P11".
    EXPECT_EQ(times.front().player, "P11");
    EXPECT_FLOAT_EQ(times.front().seconds, 68.0f);
    // P2 and P3 share 86 s, in the server's order.
    const auto p2 = std::ranges::find(times, std::string("P2"), &BestTime::player);
    ASSERT_NE(p2, times.end());
    // The order of equal times holds only with a stable sort. P2 is ninth of ten, so there is an
    // entry after it.
    EXPECT_EQ(std::next(p2)->player, "P3");
    EXPECT_FALSE(online.track);
}

TEST(CommunityView, ASavedTrackOpensAndIsRemembered) {
    Online online = ready_online();
    CommunityView view;
    // A saved track arrives as info without its level text, so the view opens the detail and has
    // to fetch the text itself.
    online.saved_track = track(44, "Grat");
    EXPECT_TRUE(community_update(view, online, 0.0f));
    EXPECT_TRUE(view.open);
    EXPECT_EQ(view.own.at("grat"), 44u);
    ASSERT_TRUE(view.detail);
    EXPECT_FALSE(view.detail->level);
    // The list is asked for before the track, and both wait in the queue for the next send.
    ASSERT_EQ(view.requests.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<request::List>(view.requests[0]));
    EXPECT_EQ(view.requests[1], CommunityRequest{request::Get{44}});
}

TEST(CommunityView, CardsReadSizesSiteAndOwner) {
    online::TrackInfo info = track(3);
    // The numbers are pieces, points, length and height. An unreadable part is skipped without
    // leaving a gap, so 40 becomes the points and length stays 0. The second size tag is ignored.
    info.tags = {"x", "s:12/x/40", "s:1/2/3/4"};
    info.site = "KRISTALLSEE";
    info.updated = -5.0;
    TrackCard card = card_from_track(info, true, 9);
    EXPECT_EQ(card.pieces, 12u);
    EXPECT_EQ(card.points, 40u);
    EXPECT_EQ(card.length, 0.0f);
    EXPECT_EQ(card.site, 1);
    EXPECT_EQ(card.updated, 0u);
    EXPECT_TRUE(card.own);
    // The author's id still matches, but with the second argument false the track does not count
    // as own.
    EXPECT_FALSE(card_from_track(info, false, 9).own);
    info.site = "Nirgendwo";
    // Converting a double outside the target's range is undefined in C++, so the value is clamped:
    // -5 gives 0 and 1e30 the largest number.
    info.updated = 1e30;
    // The second part overflows and is skipped like an unreadable one, leaving 5, 7, 8 and 9.
    info.tags = {"s:+5/99999999999/7/8/9"};
    card = card_from_track(info, true, 1);
    EXPECT_EQ(card.site, 0);
    EXPECT_EQ(card.updated, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(card.pieces, 5u);
    EXPECT_EQ(card.points, 7u);
    EXPECT_EQ(card.height, 9.0f);
    EXPECT_EQ(card_from_track({.site = "Verheerte Küste"}, false, 0).site, 4);
    EXPECT_EQ(shown_site_name(200), shown_site_name(0)) << "no site index reads past the table";
}

TEST(CommunityView, DemoTracks) {
    const auto demo = demo_community_tracks();
    // The checks go by position, so reordering the demo tracks breaks them.
    ASSERT_EQ(demo.size(), 6u);
    EXPECT_EQ(demo[2].title, "Lavalauf");
    EXPECT_EQ(demo[0].points, 128u);
    EXPECT_FLOAT_EQ(demo[0].length, 57.6f);
    EXPECT_EQ(demo[0].best.size(), 4u);
    EXPECT_TRUE(demo[5].own);
    EXPECT_TRUE(demo[2].liked);
}

/// The view's requests as the play service hears them.
struct CommunityWire : ::testing::Test {
    // The client is set after ready_online, because that assignment replaces the whole Online.
    CommunityWire() {
        online = ready_online();
        online.client = connect_client(std::string(online::testing::play_url), "halvoria",
                                       veldra::online::auth::Dev{.name = "ann"}, online::testing::quick_timing);
    }

    // Declared before `online`, so the service exists before the client connects and outlives it
    // on destruction.
    online::testing::PlayService service;
    Online online;
};

TEST_F(CommunityWire, RequestsReachTheServerInTheirWireForm) {
    CommunityView view;
    view.search = "  grat ";
    view.site = 2;
    view.sort = 2;
    view.page = 2;
    community_set_status(view, CommunityLink::Ready);
    community_set_status(view, CommunityLink::Ready);
    // The list of an earlier answer is still shown.
    view.list = with_cards(2).list;
    // The starting count for the like below, which must show as 5.
    view.list.cards[1].likes = 4;
    community_action(view, {CommunityAction::Open, 1});
    community_action(view, CommunityAction::Like);
    view.requests.emplace_back(request::Upload{.id = 17,
                                               .title = "Grat",
                                               .level = "HV1:abc",
                                               .pieces = 12,
                                               .points = 40,
                                               .length = 96,
                                               .height = 7,
                                               .site = 3,
                                               .difficulty = 4});
    view.requests.emplace_back(request::Played{2});
    // No answer is taken in this test, so the raised count and the liked marks come from sending
    // alone, in the list's card and in the opened detail alike.
    community_send(view, online);
    ASSERT_EQ(view.list.cards.size(), 2u);
    EXPECT_EQ(view.list.cards[1].likes, 5u);
    EXPECT_TRUE(view.list.cards[1].liked);
    EXPECT_TRUE(view.detail->card.liked);

    const auto requests = service.requests_until_mark(*online.client);
    const auto lists = online::testing::of_kind<to_server::ListTracks>(requests);
    // Setting the status to Ready twice before a send must still cost only one list request.
    ASSERT_EQ(lists.size(), 1u);
    // The spaces around the search text are trimmed before it goes out.
    EXPECT_EQ(lists[0].query, "grat");
    EXPECT_EQ(lists[0].site, "Sulfuronspitze");
    EXPECT_EQ(lists[0].sort, veldra::online::Sort::MostPlayed);
    // View page 2 is the first half of server page 1.
    EXPECT_EQ(lists[0].page, 1u);
    // at(0) throws if no such request arrived, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(online::testing::of_kind<to_server::GetTrack>(requests).at(0).id, 2u);
    EXPECT_TRUE(online::testing::of_kind<to_server::LikeTrack>(requests).at(0).like);
    const auto uploads = online::testing::of_kind<to_server::UploadTrack>(requests);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].id, 17u);
    EXPECT_EQ(uploads[0].site, "Dirazud");
    // Pieces, points, length and height travel as one tag, in the form that card_from_track reads
    // back.
    EXPECT_THAT(uploads[0].tags, ::testing::ElementsAre("s:12/40/96/7"));
    EXPECT_EQ(uploads[0].difficulty, 4);
    EXPECT_EQ(uploads[0].level, "HV1:abc");
    EXPECT_EQ(online::testing::of_kind<to_server::TrackPlayed>(requests).at(0).id, 2u);
}

} // namespace
} // namespace halvoria::editor
