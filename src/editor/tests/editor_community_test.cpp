/*
 * Runs `editor_community_tick` in a small app whose `Online` resource has no connection, so the
 * tests play the server by writing to that resource. They set a status, a player or a saved track,
 * update the app, and read the panel, the message or the queued actions. State carries over from
 * one update to the next within a test.
 */
#include "editor/editor_community.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "editor/dev_switches.hpp"

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using online::OnlineStatus;

/// The editor's community view over an `Online` without a connection.
struct EditorCommunity : ::testing::Test {
    EditorCommunity() {
        app.init_resource<Editor, UiActions, DevSwitchState>();
        app.add_plugin<AssetPlugin<Image>>();
        app.insert_resource(online::Online{});
        app.add(Update, editor_community_tick);
    }
    Editor& editor() { return app.world().edit_resource<Editor>(); }
    online::Online& online() { return app.world().edit_resource<online::Online>(); }

    void sign_in() {
        online().status = OnlineStatus::Online;
        online().me = online::Player{.id = 7, .name = "Ann#1234"};
    }

    App app;
};

TEST_F(EditorCommunity, ComingOnlineWithThePanelOpenFetchesTheList) {
    online().status = OnlineStatus::Connecting;
    editor().panels.community.open = true;
    editor().panels.community_refresh = true;
    app.update();
    EXPECT_EQ(editor().panels.community.list.state, TrackList::Message);
    sign_in();
    // Cleared so that the flag checked after the next update can only have been set by that
    // update.
    editor().hud_dirty = false;
    app.update();
    EXPECT_EQ(editor().panels.community.list.state, TrackList::Loading);
    EXPECT_TRUE(editor().panels.community.waiting) << "the request went to the server";
    EXPECT_TRUE(editor().hud_dirty);

    // A track that the player published opens with the panel, and the wait for the server is over.
    editor().panels.community.open = false;
    editor().message.say(translate("work-publishing"), true);
    app.update();
    EXPECT_EQ(editor().message.text, translate("work-publishing")) << "no answer yet";
    // This plays the server's answer to a publish. The author's id is 7, the same as that of the
    // player from `sign_in`.
    online().saved_track = online::TrackInfo{.id = 3, .title = "Grat", .author = {.id = 7}};
    app.update();
    EXPECT_TRUE(editor().panels.community.open);
    ASSERT_TRUE(editor().panels.community.detail);
    EXPECT_EQ(editor().panels.community.detail->card.id, 3u);
    EXPECT_FALSE(editor().message.text) << "the server's notice says that the track is shared";
}

TEST_F(EditorCommunity, TheDevelopersPublishingWaitsForAPlayableCourseAndTheServer) {
    app.world().edit_resource<DevSwitchState>().publish_frames = 1;
    // Two things hold the publishing back here, a problem in the course and the missing
    // connection. The wait runs well past `publish_after_frames`, so the frame count is not what
    // stops it. Once both are gone, a single update is enough.
    editor().course.problems = {2};
    app.update(publish_after_frames + 5);
    EXPECT_TRUE(app.world().resource<UiActions>().list.empty());
    editor().course.problems.clear();
    sign_in();
    app.update();
    ASSERT_EQ(app.world().resource<UiActions>().list.size(), 1u);
    EXPECT_EQ(app.world().resource<UiActions>().list[0], Action(EditorAction(EditorAction::Publish)));
    app.update(5);
    EXPECT_EQ(app.world().resource<UiActions>().list.size(), 1u) << "once for good";
}

} // namespace
} // namespace halvoria::editor
