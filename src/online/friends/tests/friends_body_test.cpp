/*
 * Checks what the friends window's body shows for a given `Online` state and given text fields.
 * `build` fills a body in a fresh world and collects its texts and actions into a `Shown`, in
 * which the tests look for translated texts and for the actions that buttons and fields raise.
 * Most tests start from `signed_in` and change that state between builds, so later expectations
 * depend on earlier lines. The last test calls `member_line` and `is_ready` directly, without
 * building a tree.
 */
#include "online/friends/friends_body.hpp"

#include "base/action.hpp"
#include "base/i18n.hpp"
#include "race/heroes.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/engine.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace halvoria::friends {
namespace {

using namespace online;

/// What the body shows, in the order of the tree.
struct Shown {
    std::vector<std::string> texts;
    std::vector<Action> actions;

    bool has(std::string_view text) const { return std::ranges::find(texts, text) != texts.end(); }
    bool has(const Action& action) const { return std::ranges::find(actions, action) != actions.end(); }
};

// Each call has a world of its own, so nothing is left over from an earlier build. The tree is
// filled in one run and read in a second, because the queries can find the nodes only once the
// commands of the first have taken effect.
Shown build(const Online& online, const Inputs& inputs = {}) {
    App app;
    World& world = app.world();
    const Entity body = world.spawn(Style{});
    world.run([&](Commands commands) { fill_friends_body(UiBuilder(commands, body), online, inputs); });
    Shown shown;
    world.run([&](Query<const Children> children, Query<const Text> texts, Query<const Action> actions) {
        for (const Entity node : descendants(children, body)) {
            if (const Text* text = texts.get(node)) shown.texts.push_back(text->value);
            if (const Action* action = actions.get(node)) shown.actions.push_back(*action);
        }
    });
    return shown;
}

// The player is Ann, id 7, with an account and without a group. The tests make her the leader by
// giving a group the leader 7.
Online signed_in() {
    Online online;
    online.status = OnlineStatus::Online;
    online.me = Player{.id = 7, .name = "Ann#1234"};
    return online;
}

// The name follows from the id, as in "P8" for 8, and the state is what that member's game would
// have sent.
Member member(PlayerId id, Value state) {
    return {.player = {.id = id, .name = "P" + std::to_string(id)}, .state = std::move(state)};
}

TEST(FriendsBody, ShowsTheIntroductionWhileNotOnlineWithWhatTheStatusAllows) {
    // Unset for the length of the test, so that a value in the shell that runs it cannot change
    // the outcome.
    const ScopedEnv no_dev_name("HALVORIA_DEV_NAME", std::nullopt);
    Online online;
    online.status = OnlineStatus::Connecting;
    const Shown connecting = build(online);
    EXPECT_TRUE(connecting.has(translate("online-connecting")));
    EXPECT_TRUE(connecting.has(translate("friends-intro")));
    // Compares the whole list instead of looking for one entry, so that a log-in or guest button
    // offered while connecting would fail here.
    EXPECT_EQ(connecting.actions, std::vector<Action>{Action::CloseFriends});

    // A refusal carries a code and a text. "banned" has a short text of its own, and the server's
    // text is shown as well; "full", further down, gets the general one.
    online.status = OnlineStatus(OnlineStatus::Refused, {.code = "banned", .text = "Gesperrt bis morgen", .args = {}});
    const Shown banned = build(online, {.guest = "", .focus = InputField::Guest});
    EXPECT_TRUE(banned.has(translate("friends-banned-short")));
    EXPECT_TRUE(banned.has(server_text("banned", "Gesperrt bis morgen")));
    EXPECT_TRUE(banned.has(Action(SocialAction::LogIn)));
    EXPECT_TRUE(banned.has(Action(SocialAction::PlayAsGuest)));
    EXPECT_TRUE(banned.has(Action(SocialAction::focus(InputField::Guest))));
    EXPECT_TRUE(banned.has("|")) << "an empty focused field shows only the caret";

    online.status = OnlineStatus(OnlineStatus::Refused, {.code = "full", .text = "Voll", .args = {}});
    EXPECT_TRUE(build(online).has(translate("friends-refused-short")));
}

TEST(FriendsBody, ShowsTheColumnsOnceOnlineAndTheGuestNoteForAGuest) {
    const ScopedEnv no_dev_name("HALVORIA_DEV_NAME", std::nullopt);
    // Online but without `me`: the connection stands and the server has not yet said who the
    // player is. Logging out is not offered yet, while the friends and group columns already are.
    Online before_welcome;
    before_welcome.status = OnlineStatus::Online;
    const Shown player = build(before_welcome);
    EXPECT_TRUE(player.has(translate("online-online")));
    EXPECT_FALSE(player.has(Action(SocialAction::LogOut)));
    EXPECT_TRUE(player.has(Action(SocialAction::AddFriend)));
    EXPECT_TRUE(player.has(Action(SocialAction::CreateGroup)));
    EXPECT_TRUE(player.has(translate("friends-battletag-field")));

    // The chosen name alone makes the player a guest before the welcome, so the note takes the
    // place of the field for adding friends.
    before_welcome.guest_name = "Firn";
    const Shown guest = build(before_welcome);
    EXPECT_TRUE(guest.has(translate("friends-guest-note")));
    EXPECT_FALSE(guest.has(Action(SocialAction::AddFriend)));

    Online online = signed_in();
    EXPECT_TRUE(build(online).has(Action(SocialAction::LogOut)));
    online.me->guest = true;
    EXPECT_TRUE(build(online).has(translate("friends-status-guest", {{"status", translate("online-online")}})));
    const ScopedEnv dev_name("HALVORIA_DEV_NAME", "");
    EXPECT_FALSE(build(online).has(Action(SocialAction::LogOut)));
}

// Ties the body to `shows_field`: a field's focus action must be in the tree exactly when that
// function says the field is shown. If one of them changes alone, either a field on screen could
// not be typed into or keys would go to a field that nobody sees.
TEST(FriendsBody, ShowsExactlyTheFieldsThatCanHoldTheFocus) {
    const ScopedEnv no_dev_name("HALVORIA_DEV_NAME", std::nullopt);
    const auto check = [](const Online& online) {
        const Shown shown = build(online);
        // Tests for equality, so both a missing field and a surplus one fail. The message gives
        // the status and the field as numbers.
        for (const InputField field : {InputField::Name, InputField::Code, InputField::Guest})
            EXPECT_EQ(shown.has(Action(SocialAction::focus(field))), shows_field(online, field))
                << static_cast<int>(online.status.kind) << " " << static_cast<int>(field);
    };
    // The states without a session. Being online is left to the lines below, since there the group
    // and the kind of player matter too.
    for (const OnlineStatus::Kind kind : {OnlineStatus::NoServer, OnlineStatus::LoggedOut, OnlineStatus::Connecting,
                                          OnlineStatus::Lost, OnlineStatus::Refused}) {
        Online online;
        online.status = OnlineStatus(kind);
        check(online);
    }
    // Four online states in turn: an account without a group, an account in a group, a guest in a
    // group and a guest without one.
    Online online = signed_in();
    check(online);
    online.group = Group{.code = "K7M4QX", .leader = 7, .members = {{.player = *online.me}}};
    check(online);
    online.me->guest = true;
    check(online);
    online.group.reset();
    check(online);
}

TEST(FriendsBody, ListsRequestsAndFriendsWithTheButtonsThatFitThem) {
    Online online = signed_in();
    EXPECT_TRUE(build(online).has(translate("friends-none-yet")));
    // A request that is still open counts as content, so the hint about having no friends goes
    // away. It is withdrawn with the same `Remove` action that ends a friendship.
    online.outgoing = {{.id = 20, .name = "Firn#1088"}};
    const Shown asked = build(online);
    EXPECT_FALSE(asked.has(translate("friends-none-yet")));
    EXPECT_TRUE(asked.has(translate("friends-asked")));
    EXPECT_TRUE(asked.has(Action(SocialAction(SocialAction::Remove, 20))));

    online.incoming = {{.id = 21, .name = "Grat#5302"}};
    online.friends = {{.player = {.id = 8, .name = "Bo#5678"}, .presence = Presence::Online},
                      {.player = {.id = 9, .name = "Cy#9120"}, .presence = Presence::Online},
                      {.player = {.id = 10, .name = "Di#3366"}, .presence = Presence::Offline},
                      {.player = {.id = 11, .name = "Ed#7419"}, .presence = Presence::Playing}};
    // Bo, id 8, is a friend and a member at once, which is the case that must not offer an
    // invitation.
    online.group = Group{.code = "K7M4QX", .leader = 7, .members = {member(7, {}), member(8, {})}};
    const Shown listed = build(online);
    EXPECT_TRUE(listed.has(Action(SocialAction(SocialAction::Accept, 21))));
    EXPECT_TRUE(listed.has(Action(SocialAction(SocialAction::Decline, 21))));
    EXPECT_TRUE(listed.has(to_upper(translate("friends-racing"))));
    for (const PlayerId friend_id : {8, 9, 10, 11})
        EXPECT_TRUE(listed.has(Action(SocialAction(SocialAction::Remove, friend_id)))) << friend_id;
    // Only friends who are online and not in the group yet can be invited.
    EXPECT_FALSE(listed.has(Action(SocialAction(SocialAction::Invite, 8))));
    EXPECT_TRUE(listed.has(Action(SocialAction(SocialAction::Invite, 9))));
    EXPECT_FALSE(listed.has(Action(SocialAction(SocialAction::Invite, 10))));
    // A friend who is racing can be invited just like one who is idle.
    EXPECT_TRUE(listed.has(Action(SocialAction(SocialAction::Invite, 11))));
    // With the group gone Bo is no longer a member, and his presence alone brings the button back.
    online.group.reset();
    EXPECT_TRUE(build(online).has(Action(SocialAction(SocialAction::Invite, 8))));
}

TEST(FriendsBody, GivesOnlyTheLeaderTheButtonsThatChangeTheGroup) {
    Online online = signed_in();
    online.invites = {{.from = {.id = 30, .name = "Nebel#7419"}, .code = "WQ8DNA"}};
    online.group = Group{.code = "K7M4QX",
                         .leader = 7,
                         .members = {member(7, Value::Object{{"ready", true}}), member(8, {}), member(9, {})},
                         .settings = Value::Object{{"bots", 2}}};
    const Shown leading = build(online);
    EXPECT_TRUE(leading.has("K7M4QX"));
    // The action carries the invitation's place in the list, here 0, and not the id 30 of the
    // player who sent it.
    EXPECT_TRUE(leading.has(Action(SocialAction(SocialAction::AcceptInvite, 0))));
    EXPECT_TRUE(leading.has(Action(SocialAction(SocialAction::DeclineInvite, 0))));
    // The leader, id 7, gets no button to remove herself.
    EXPECT_FALSE(leading.has(Action(SocialAction(SocialAction::Kick, 7))));
    EXPECT_TRUE(leading.has(Action(SocialAction(SocialAction::Kick, 8))));
    EXPECT_TRUE(leading.has(Action(SocialAction::bots(-1))));
    EXPECT_TRUE(leading.has(translate("friends-bots", {{"n", 2}})));
    EXPECT_TRUE(leading.has(to_upper(translate("friends-not-ready"))));
    // One of three: member 7 has the mark, and the empty states of 8 and 9 count as not ready.
    EXPECT_TRUE(leading.has(translate("friends-ready-lead", {{"n", 1}, {"of", 3}})));

    online.group->leader = 8;
    const Shown member_of = build(online);
    // Counts by kind instead of looking for single ids, so that a kick button for whichever member
    // would be noticed.
    EXPECT_EQ(std::ranges::count_if(member_of.actions,
                                    [](const Action& action) {
                                        return action.social.kind == SocialAction::Kick ||
                                               action.social.kind == SocialAction::Bots;
                                    }),
              0);
    EXPECT_TRUE(member_of.has(translate("friends-ready-member", {{"n", 1}, {"of", 3}})));
}

// A member's state comes from another player's game, so it may hold anything. The cases check that
// an unusable value is left out of the line and does not spoil the rest of it.
TEST(FriendsBody, SaysOfEachMemberTheHeroWhetherTheyLeadAndWhetherTheyAreAwayOrReady) {
    Online online = signed_in();
    online.away = {9};
    // Needs no list of members: each case hands its member over directly, and the leader's id
    // decides who gets the tag.
    const Group group{.code = "K7M4QX", .leader = 7};
    const std::string hero = to_upper(named("hero", race::heroes[3].name));
    const std::string leader = translate("friends-tag-leader");
    const std::string ready = translate("friends-tag-ready");
    const std::string away = translate("friends-tag-away");
    struct Case {
        Member member;
        std::string line;
        bool counts_ready;
    };
    // Member 8 neither leads nor is away, so an empty line shows that the hero was rejected: 29
    // names none, "3" is a text, -1 is below the range and 3.0 is no integer. The mark must be a
    // true boolean; 1 and "true" do not count. Member 9 is away and ready: the line says only
    // away, yet `is_ready` still holds, as it looks at the member alone.
    const std::vector<Case> cases{
        {member(7, Value::Object{{"hero", 3}, {"ready", true}}), hero + " · " + leader + " · " + ready, true},
        {member(8, Value::Object{{"hero", 29}, {"ready", 1}}), "", false},
        {member(8, Value::Object{{"hero", "3"}, {"ready", "true"}}), "", false},
        {member(8, Value::Object{{"hero", -1}}), "", false},
        {member(8, Value::Object{{"hero", 3.0}}), "", false},
        {member(7, Value()), leader, false},
        {member(9, Value::Object{{"hero", 3}, {"ready", true}}), hero + " · " + away, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(member_line(c.member, group, online), c.line) << c.line;
        EXPECT_EQ(is_ready(c.member), c.counts_ready) << c.line;
    }
}

} // namespace
} // namespace halvoria::friends
