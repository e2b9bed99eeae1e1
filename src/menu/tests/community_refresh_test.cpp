/*
 * Checks the built-in demo list of the community picker and when the picker asks the server again.
 * Asking shows up in two places, the queued requests for an opened track and the list_wanted flag
 * for the list, and the demo must leave both alone.
 */
#include "course/own_tracks.hpp"
#include "menu/community/community_refresh.hpp"
#include "menu/input/start_switches.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/engine.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu::community {
namespace {

TEST(DemoCommunity, ShowsSixTracksTheFirstOpenAndMorePages) {
    MenuCommunity community;
    // Set beforehand so that the fill has something to clear.
    community.view.report_armed = 7;
    community.fill_demo_community();
    EXPECT_TRUE(community.demo);
    EXPECT_EQ(community.view.list.state, editor::TrackList::Cards);
    EXPECT_EQ(community.view.list.cards.size(), 6u);
    EXPECT_TRUE(community.view.list.more);
    ASSERT_TRUE(community.view.detail);
    EXPECT_EQ(community.view.detail->card, community.view.list.cards.front());
    EXPECT_EQ(community.view.report_armed, std::nullopt);
    // The whole fill counts as one change.
    EXPECT_EQ(community.changes, 1u);
}

TEST(CommunityRefresh, ReturningToTheMenuAsksAgainOnlyForAnOpenServerPicker) {
    struct Case {
        MenuPicker picker;
        bool demo;
        bool track_open;
        std::size_t requests;
        bool list_wanted;
    };
    // An open server picker wants its list again, and with a track open it also queues one Get for
    // that track. The demo and another picker ask nothing, even with a track open.
    for (const Case& c :
         {Case{MenuPicker::Community, false, false, 0, true}, Case{MenuPicker::Community, false, true, 1, true},
          Case{MenuPicker::Community, true, true, 0, false}, Case{MenuPicker::Profile, false, true, 0, false}}) {
        App app;
        // The app starts in Loading, because the system under test runs on entering Title and
        // needs a real change of phase.
        app.init_state(Phase::Loading).init_resource<MenuCommunity>().insert_resource(c.picker);
        app.add(OnEnter(Phase::Title), group(refresh_community_on_title));
        MenuCommunity& community = app.world().edit_resource<MenuCommunity>();
        if (c.demo) community.fill_demo_community();
        // This replaces the track that the demo opened, so id 42 is the one expected in the
        // request.
        if (c.track_open) community.view.detail = editor::TrackDetail{.card = {.id = 42}};
        app.world().edit_resource<NextState<Phase>>().set(Phase::Title);
        app.update();
        const MenuCommunity& after = app.world().resource<MenuCommunity>();
        ASSERT_EQ(after.view.requests.size(), c.requests);
        if (c.requests) {
            EXPECT_EQ(after.view.requests[0], editor::CommunityRequest(editor::request::Get{42}));
        }
        EXPECT_EQ(after.list_wanted, c.list_wanted);
    }
}

TEST(CommunityRefresh, TheTracksSwitchFillsTheDemoAndAsksNoServer) {
    const veldra::ScopedEnv menu("HALVORIA_MENU", "eigene:community");
    const veldra::ScopedEnv tracks("HALVORIA_MENU_TRACKS", "1");
    App app;
    app.init_resource<MenuScreen, MenuPicker, RaceChoice, profile::ProfileView, UiActions, MenuCommunity,
                      course::OwnTrackFiles>();
    // The track list is read in First, ahead of the start switches in Update.
    app.add(First, group(course::watch_own_tracks));
    app.add(Update, group(menu_env_start));
    app.update();
    EXPECT_TRUE(app.world().resource<MenuCommunity>().demo);
    // OpenCommunity is the action that makes the picker want its list, so it must not be queued
    // here.
    EXPECT_FALSE(app.world().resource<UiActions>().contains(Action::OpenCommunity));
}

} // namespace
} // namespace halvoria::menu::community
