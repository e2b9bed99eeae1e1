#include "course/share_code.hpp"
#include "editor/community_view.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "editor/tests/small_level.hpp"
#include "online/plugin.hpp"
#include "standin/serve/services.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/engine.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

/// A player's game as far as the community needs it: the online plugin against the stand-in's services.
struct Player {
    // The name is set before the app exists, since members are built in the order of their
    // declaration. Waiting for Ready here also means that a second player changes the same
    // variable only once the first one's wait is over.
    explicit Player(std::string name) : dev_name("HALVORIA_DEV_NAME", std::move(name)) {
        app.add_plugin<online::OnlinePlugin>();
        step_until([&] { return community_link(online()) == CommunityLink::Ready; });
        // frame() never passes the link's status to the view, so it is handed over here.
        community_set_status(view, CommunityLink::Ready);
    }

    online::Online& online() { return app.world().edit_resource<online::Online>(); }

    /// One frame of the view's owner.
    void frame() {
        // The app goes first, so that the view is updated from what online holds after this frame.
        app.update();
        community_send(view, online());
        community_update(view, online(), 1.0f / 60.0f);
    }

    // Gives up after 3000 frames, which sleep at least 6 s in total. The condition is tested
    // before the first frame and once more after the last, so it must bear repeated calls.
    bool step_until(const std::function<bool()>& done) {
        for (int frame_count = 0; frame_count < 3000 && !done(); ++frame_count) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    ScopedEnv dev_name;
    App app;
    CommunityView view;
};

struct StandinCommunity : ::testing::Test {
    StandinCommunity() {
        for (const auto& [name, value] : services.environment())
            env.push_back(std::make_unique<ScopedEnv>(name, value));
    }

    // Declared before env, so the services exist when the constructor body asks for their
    // environment and outlive the variables set from it.
    standin::Services services{standin::testing::installation_dir()};
    std::vector<std::unique_ptr<ScopedEnv>> env;
    ScopedEnv no_repair{"VELDRA_REPAIR", "0"};
};

TEST_F(StandinCommunity, PublishBrowseLikeAndPlayATrack) {
    const auto level = course::level_from_text(testing::small_level("Grat", "site = \"Dirazud\"\n"));
    ASSERT_TRUE(level);
    Player ann("Ann");
    ann.view.requests.emplace_back(request::Upload{.title = "Grat",
                                                   .level = course::level_to_share_code(*level),
                                                   .pieces = 1,
                                                   .points = 2,
                                                   .length = 1,
                                                   .site = 3,
                                                   .difficulty = 2});
    ASSERT_TRUE(ann.step_until([&] { return ann.view.own.contains("grat"); }));
    ASSERT_TRUE(
        ann.step_until([&] { return ann.view.list.state == TrackList::Cards && !ann.view.list.cards.empty(); }));
    EXPECT_TRUE(ann.view.list.cards.front().own);

    Player bo("Bo");
    ASSERT_TRUE(bo.step_until([&] { return bo.view.list.state == TrackList::Cards; }));
    ASSERT_EQ(bo.view.list.cards.size(), 1u);
    // A copy, as the list is loaded again before the test ends.
    const TrackCard card = bo.view.list.cards.front();
    EXPECT_EQ(card.title, "Grat");
    EXPECT_EQ(std::string(without_tag(card.author)), "Ann");
    EXPECT_EQ(card.site, 3);
    EXPECT_EQ(card.points, 2u);
    EXPECT_FALSE(card.own);

    community_action(bo.view, {CommunityAction::Open, 0});
    ASSERT_TRUE(bo.step_until([&] { return bo.view.detail && bo.view.detail->level; }));
    community_action(bo.view, CommunityAction::Like);
    bo.frame();
    EXPECT_EQ(bo.view.detail->card.likes, 1u);
    const CommunityOutcome played = community_action(bo.view, CommunityAction::Play);
    ASSERT_TRUE(std::holds_alternative<outcome::Play>(played));
    EXPECT_EQ(std::get<outcome::Play>(played).level.route.size(), 2u);
    // Playing only hands the level to the caller; the play is reported by this request, queued
    // before the refresh whose card has to count it.
    bo.view.requests.emplace_back(request::Played{card.id});

    // The server kept the like and the play.
    community_action(bo.view, CommunityAction::Refresh);
    community_set_status(bo.view, CommunityLink::Ready);
    ASSERT_TRUE(bo.step_until([&] { return bo.view.list.state == TrackList::Cards; }));
    ASSERT_EQ(bo.view.list.cards.size(), 1u);
    EXPECT_TRUE(bo.view.list.cards.front().liked);
    EXPECT_EQ(bo.view.list.cards.front().likes, 1u);
    EXPECT_EQ(bo.view.list.cards.front().plays, 1u);
}

TEST_F(StandinCommunity, ATrackWithdrawnWhileListedSaysSoWhenOpened) {
    const auto level = course::level_from_text(testing::small_level("Grat", "site = \"Dirazud\"\n"));
    ASSERT_TRUE(level);
    Player ann("Ann");
    ann.view.requests.emplace_back(request::Upload{.title = "Grat", .level = course::level_to_share_code(*level)});
    ASSERT_TRUE(ann.step_until([&] { return ann.view.detail && ann.view.detail->level; }));
    Player bo("Bo");
    ASSERT_TRUE(bo.step_until([&] { return bo.view.list.state == TrackList::Cards && !bo.view.list.cards.empty(); }));

    // Only Ann is stepped until her notice confirms the deletion. Bo's view stands still
    // meanwhile, so index 0 of his list still names the withdrawn track.
    community_action(ann.view, CommunityAction::Withdraw);
    const std::string deleted = translate("server-track-deleted");
    ASSERT_TRUE(ann.step_until([&] {
        return std::ranges::find(ann.online().notices, deleted, &online::Notice::text) != ann.online().notices.end();
    }));
    community_action(bo.view, {CommunityAction::Open, 0});
    ASSERT_TRUE(bo.step_until([&] { return bo.view.detail && bo.view.detail->gone; }))
        << "the server's refusal ends the loading";
    EXPECT_FALSE(bo.view.detail->level);
}

} // namespace
} // namespace halvoria::editor
