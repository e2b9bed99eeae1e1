/*
 * Checks which rating counts as a member's fame, and when the member state goes to the server. The
 * first test calls member_fame on an Online made by hand. The others run sync_member_state alone
 * in an app and count the messages after a number of frames. They first move the fixture's online
 * into the world, and from then on reach it through state().
 */
#include "online/friends/member_state.hpp"

#include "online/friends/tests/connected_online.hpp"
#include "online/net_version.hpp"

#include <gtest/gtest.h>

namespace halvoria::friends {
namespace {

using namespace online;
using online::testing::of_kind;

TEST(MemberFame, IsTheRatingOfTheGroupsSizeWithItsBotsElseTheOverallOne) {
    // Without this, a value in the environment could count in place of the group's bots and change
    // the size.
    const ScopedEnv no_dev_bots("HALVORIA_DEV_BOTS", std::nullopt);
    Online online;
    EXPECT_EQ(member_fame(online), std::nullopt);
    online.rating = Rating{.rating = 1500};
    online.brackets = {{.bracket = 2, .rating = {.rating = 1620}}, {.bracket = 6, .rating = {.rating = 1960}}};
    EXPECT_EQ(member_fame(online), 1500) << "without a group, the overall rating";

    online.group = Group{.members = {Member{}}};
    EXPECT_EQ(member_fame(online), 1620) << "a player alone races against at least one bot";
    // Five members and three bots make eight, which is held to six and so finds the rating 1960.
    online.group->members.resize(5);
    online.group->settings = Value::Object{{"bots", 3}};
    EXPECT_EQ(member_fame(online), 1960) << "no bracket is larger than six";
    // Five members without bots make a size of five. There are brackets for two and six only, so
    // the overall rating of 1500 is used again.
    online.group->settings = Value::Object{{"bots", 0}};
    EXPECT_EQ(member_fame(online), 1500) << "no rating for five";
}

/// The member state system alone, on the title screen, with a connected `Online`.
struct MemberStateSync : testing::ConnectedOnline {
    MemberStateSync() {
        app.init_state(Phase::Title).insert_resource(RaceChoice{.hero = 4}).init_resource<GroupReady>();
        app.add(Update, sync_member_state);
    }

    Online& state() { return world.edit_resource<Online>(); }

    // Reads the client of the Online in the world, as the fixture's own has been moved there. Each
    // call gives only what was sent since the one before, on which the later check for silence
    // relies.
    std::vector<to_server::SetMember> sent_states() {
        return of_kind<to_server::SetMember>(sent(*world.resource<Online>().client));
    }

    App app;
    World& world = app.world();
};

TEST_F(MemberStateSync, SendsAChangeAtOnceAndRepeatsItOnlyWhileTheServerHoldsAnother) {
    online.rating = Rating{.rating = 1910};
    world.insert_resource(std::move(online));
    // Three frames with an unchanged state send it only once.
    app.update(3);
    world.insert_resource(GroupReady{.ready = true});
    app.update(80);

    const std::vector<to_server::SetMember> states = sent_states();
    // Two changes, then two repeats in 80 frames of 1/60 s while the server still shows the first.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0].state["ready"], Value(false));
    EXPECT_EQ(states[1].state["ready"], Value(true));
    EXPECT_EQ(states[1].state["hero"], Value(4));
    EXPECT_EQ(states[1].state["fame"], Value(1910));
    EXPECT_EQ(states[1].state["v"], Value(net_version()));
    EXPECT_EQ(states[3].state, states[1].state);

    // Once the server's copy agrees, nothing more goes out, whatever its order of keys.
    state().group->members[0].state = states[3].state;
    // Two seconds of frames, longer than the stretch that brought two repeats above.
    app.update(120);
    EXPECT_TRUE(sent_states().empty());
}

TEST_F(MemberStateSync, ClearsTheReadyMarkOutsideTheGroupItWasGivenForAndInARace) {
    world.insert_resource(std::move(online));
    world.insert_resource(GroupReady{.ready = true});
    // This frame ties the ready mark to the present group, so that the new code below counts as
    // another group.
    app.update();
    EXPECT_TRUE(world.resource<GroupReady>().ready);

    state().group->code = "WQ8DNA";
    app.update();
    EXPECT_FALSE(world.resource<GroupReady>().ready) << "another group";

    world.insert_resource(GroupReady{.ready = true});
    // The mark is given anew and lasts a frame in the new group, so that only the race can clear
    // it next.
    app.update();
    world.edit_resource<NextState<Phase>>().set(Phase::Racing);
    app.update();
    EXPECT_FALSE(world.resource<GroupReady>().ready) << "a race";

    world.edit_resource<NextState<Phase>>().set(Phase::Title);
    world.insert_resource(GroupReady{.ready = true});
    // The phase returns to the title in the same frame, which leaves the missing group as the
    // reason for clearing the mark.
    state().group.reset();
    app.update();
    EXPECT_FALSE(world.resource<GroupReady>().ready) << "no group";
}

} // namespace
} // namespace halvoria::friends
