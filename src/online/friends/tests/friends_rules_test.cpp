/*
 * Calls handle_social_action directly, without frames, and checks what an action changes in the
 * window, the typed fields, the settings and the online state, and which requests go to the
 * server. The base fixture supplies a connected Online that is already in a group. apply() plays
 * the part of the input system, sent() gives the requests and notices() the messages for the
 * player. The steps within a test build on one another, so their order matters.
 */
#include "online/friends/friends_rules.hpp"

#include "base/i18n.hpp"
#include "online/friends/tests/connected_online.hpp"
#include "veldra-base/records/json.hpp"

#include <gtest/gtest.h>

namespace halvoria::friends {
namespace {

using namespace online;
using online::testing::of_kind;

struct FriendsRules : testing::ConnectedOnline {
    /// Applies the actions as the input system does, and gives back those that stayed.
    std::vector<Action> apply(std::vector<Action> actions) {
        // The predicate does the work as well as the choosing: each action is handled while
        // erase_if goes through the list, and the ones that stay keep their order.
        std::erase_if(actions, [&](const Action& action) {
            return !handle_social_action(action, open, inputs, settings, online, ready);
        });
        return actions;
    }

    // For a single action that must be taken from the queue. The vector is spelled out so that the
    // call reaches the other overload and not this one again.
    void apply(SocialAction action) { EXPECT_TRUE(apply(std::vector<Action>{Action(action)}).empty()); }

    std::vector<std::string> notices() const {
        std::vector<std::string> texts;
        texts.reserve(online.notices.size());
        for (const Notice& notice : online.notices)
            texts.push_back(notice.text);
        return texts;
    }

    FriendsOpen open;
    Inputs inputs;
    Settings settings;
    GroupReady ready;
};

TEST_F(FriendsRules, TakeOnlyTheirOwnActionsOutOfTheQueueAndKeepTheOrderOfTheRest) {
    settings.online_guest = "Bergfink";
    // Three actions of other screens stand between three of the window's own, so a wrong removal
    // or a changed order would show.
    const std::vector<Action> left = apply({Action::Start,
                                            Action::Friends,
                                            {Action::PickHero, 3},
                                            Action(SocialAction::Ready),
                                            Action::CloseFriends,
                                            Action::MenuBack});
    EXPECT_EQ(left, (std::vector<Action>{Action::Start, {Action::PickHero, 3}, Action::MenuBack}));
    // Friends opened the window and CloseFriends shut it later in the same list, so it ends
    // closed, while the guest name that opening took from the settings stays.
    EXPECT_FALSE(open.open);
    EXPECT_TRUE(ready.ready);
    EXPECT_EQ(inputs.guest, "Bergfink");

    // Opening fills an empty guest field from the settings, but leaves a typed name alone; closing drops the focus.
    inputs.guest = "Firn";
    inputs.focus = InputField::Guest;
    apply({Action::Friends});
    EXPECT_TRUE(open.open);
    EXPECT_EQ(inputs.guest, "Firn");
    EXPECT_EQ(inputs.focus, InputField::Guest);
    apply({Action::CloseFriends});
    EXPECT_FALSE(inputs.focus);
}

TEST_F(FriendsRules, SendWhatTheButtonsAskForWithTheTypedTextTidied) {
    // The first code is deliberately not in normal form, to show below that an invitation's code
    // is passed on untouched.
    online.invites = {{.from = {.id = 30, .name = "Nebelhorn#7419"}, .code = "ab-cdef"},
                      {.from = {.id = 31, .name = "Steinadler#3366"}, .code = "WQ8DNA"}};
    // Both texts need tidying: the name loses its outer spaces, and "k7m-4qx" becomes "K7M4QX".
    inputs = {.name = "  Bergfink#2741 ", .code = "k7m-4qx", .focus = InputField::Code};
    // Twelve actions but ten requests. Accepting invitation 0 removes it and leaves one, so the
    // indices 5 and 3 that follow point past the end and are ignored without a request.
    for (const SocialAction action :
         {SocialAction(SocialAction::AddFriend), SocialAction(SocialAction::Accept, 5),
          SocialAction(SocialAction::Decline, 6), SocialAction(SocialAction::Remove, 9),
          SocialAction(SocialAction::Invite, 8), SocialAction(SocialAction::CreateGroup),
          SocialAction(SocialAction::JoinGroup), SocialAction(SocialAction::LeaveGroup),
          SocialAction(SocialAction::Kick, 8), SocialAction(SocialAction::AcceptInvite, 0),
          SocialAction(SocialAction::AcceptInvite, 5), SocialAction(SocialAction::DeclineInvite, 3)})
        apply(action);
    // A text that was sent leaves its field, and the focus goes with it.
    EXPECT_TRUE(inputs.name.empty() && inputs.code.empty());
    EXPECT_FALSE(inputs.focus);
    ASSERT_EQ(online.invites.size(), 1u);
    EXPECT_EQ(online.invites[0].code, "WQ8DNA");

    const std::vector<ToServer> requests = sent();
    // One each for add, remove, invite, create, leave and kick, and two each for answers and
    // joins.
    ASSERT_EQ(requests.size(), 10u);
    EXPECT_EQ(of_kind<to_server::AddFriend>(requests).at(0).name, "Bergfink#2741");
    const auto answers = of_kind<to_server::AnswerFriend>(requests);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].id == 5 && answers[0].accept);
    EXPECT_TRUE(answers[1].id == 6 && !answers[1].accept);
    EXPECT_EQ(of_kind<to_server::RemoveFriend>(requests).at(0).id, 9u);
    EXPECT_EQ(of_kind<to_server::Invite>(requests).at(0).id, 8u);
    EXPECT_EQ(of_kind<to_server::Kick>(requests).at(0).id, 8u);
    EXPECT_EQ(of_kind<to_server::CreateGroup>(requests).size(), 1u);
    EXPECT_EQ(of_kind<to_server::LeaveGroup>(requests).size(), 1u);
    // The typed code in its normal form, the invitation's code as the server sent it.
    const auto joins = of_kind<to_server::JoinGroup>(requests);
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(joins[0].code, "K7M4QX");
    EXPECT_EQ(joins[1].code, "ab-cdef");
}

TEST_F(FriendsRules, RefuseTextsThatBreakTheirRulesAndKeepThemForCorrection) {
    // Each text just misses its rule: the name is empty once trimmed, the code has five characters
    // without its hyphen, and the guest name is one short of the minimum of two.
    inputs = {.name = "   ", .code = "k7m4-q", .guest = "A", .focus = InputField::Code};
    apply(SocialAction::AddFriend);
    apply(SocialAction::JoinGroup);
    apply(SocialAction::PlayAsGuest);
    EXPECT_EQ(inputs, (Inputs{.name = "   ", .code = "k7m4-q", .guest = "A", .focus = InputField::Code}));
    // Three refusals give two notices, since an empty name is passed over silently.
    EXPECT_EQ(notices(), (std::vector<std::string>{translate("friends-code-rule"),
                                                   translate("friends-guest-name-rule", {{"min", 2}, {"max", 16}})}));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(online.guest_name, std::nullopt);
}

TEST_F(FriendsRules, PlayAsAGuestUnderTheTidiedNameAndRememberItUntilASignIn) {
    // Tidying strips the ends and also shrinks the run of three spaces inside to one.
    inputs = {.guest = "  Firn   Katze ", .focus = InputField::Guest};
    apply(SocialAction::PlayAsGuest);
    EXPECT_EQ(inputs.guest, "Firn Katze");
    EXPECT_FALSE(inputs.focus);
    EXPECT_EQ(settings.online_guest, "Firn Katze");
    // Loaded afresh, which shows that the name was saved and not merely changed in memory.
    EXPECT_EQ(load_settings().online_guest, "Firn Katze");
    EXPECT_EQ(online.guest_name, "Firn Katze");
    EXPECT_EQ(online.status, OnlineStatus::Connecting);

    // Logging out forgets the remembered name both in memory and in the saved settings.
    apply(SocialAction::LogOut);
    EXPECT_TRUE(settings.online_guest.empty());
    EXPECT_TRUE(load_settings().online_guest.empty());
    EXPECT_EQ(online.status, OnlineStatus::LoggedOut);
}

TEST_F(FriendsRules, MuteAndUnmuteSaveTheWholeSetInOrder) {
    online.muted = {40};
    // Muting also removes lines that are already in the chat: the one from player 8 goes, the one
    // from player 9 stays.
    online.chat = {{.name = "Bo", .text = "a", .from = 8}, {.name = "Cy", .text = "b", .from = 9}};
    apply({SocialAction::Mute, 8});
    // The new id is put in its sorted place before 40, not appended.
    EXPECT_EQ(settings.muted, (std::vector<std::uint64_t>{8, 40}));
    EXPECT_EQ(load_settings().muted, (std::vector<std::uint64_t>{8, 40}));
    ASSERT_EQ(online.chat.size(), 1u);
    EXPECT_EQ(online.chat[0].from, 9u);

    // The same action works as a switch, so the second one takes 8 out again and leaves 40 alone.
    apply({SocialAction::Mute, 8});
    EXPECT_EQ(load_settings().muted, (std::vector<std::uint64_t>{40}));
    EXPECT_EQ(notices(), (std::vector<std::string>{translate("friends-muted"), translate("friends-unmuted")}));
}

TEST_F(FriendsRules, ReportOnlyOnTheSecondPressOnTheSamePlayer) {
    apply({SocialAction::ReportPlayer, 8});
    // A press on another player sends nothing; it only moves the pending report from 8 to 9.
    apply({SocialAction::ReportPlayer, 9});
    EXPECT_EQ(online.pending_report, 9u);
    // Opening the seat menu drops the pending report, so the next press on 9 counts as a first one
    // again.
    apply({SocialAction::SeatMenu, 9});
    EXPECT_EQ(online.seat_menu, 9u);
    EXPECT_FALSE(online.pending_report);
    apply({SocialAction::ReportPlayer, 9});
    // The second press in a row on player 9 sends the report and clears both the pending mark and
    // the seat menu.
    apply({SocialAction::ReportPlayer, 9});
    EXPECT_FALSE(online.pending_report || online.seat_menu);
    apply({SocialAction::SeatMenu, 8});
    // Asking for the menu of the same seat again closes it.
    apply({SocialAction::SeatMenu, 8});
    EXPECT_FALSE(online.seat_menu);

    const auto reports = of_kind<to_server::ReportPlayer>(sent());
    // Four presses in all, but only the last followed directly on one for the same player.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, 9u);
    EXPECT_EQ(reports[0].reason, "Lobby-Chat");
}

TEST_F(FriendsRules, StepTheBotsOfTheLeadersGroupWithinItsRange) {
    struct Case {
        const char* dev_bots;
        Value settings;
        std::int8_t step;
        Value sent;
    };
    const Value other = Value::Object{{"strength", 2}, {"bots", 3}};
    // Bots stay between 0 and 5 here, and a step that changes nothing is still sent. Missing
    // settings count as no bots, and other members such as strength are kept. A number in the
    // variable takes the place of the group's own: "9" is held to 5, where the group's 1 would
    // have given 2. Text that is no number is ignored, so 2 becomes 1. The last case would
    // overflow if 127 were simply added to the largest 64-bit value.
    const std::vector<Case> cases{
        {nullptr, Value::Object{{"bots", 0}}, -1, Value::Object{{"bots", 0}}},
        {nullptr, Value::Object{{"bots", 5}}, 1, Value::Object{{"bots", 5}}},
        {nullptr, Value(), 1, Value::Object{{"bots", 1}}},
        {nullptr, other, 1, Value::Object{{"strength", 2}, {"bots", 4}}},
        {"9", Value::Object{{"bots", 1}}, 1, Value::Object{{"bots", 5}}},
        {"-", Value::Object{{"bots", 2}}, -1, Value::Object{{"bots", 1}}},
        {"9223372036854775807", Value(), 127, Value::Object{{"bots", 5}}},
    };
    for (const Case& c : cases) {
        // A null pointer means that the variable is unset; it has to be tested first, because a
        // std::string must not be built from null.
        const ScopedEnv bots("HALVORIA_DEV_BOTS", c.dev_bots ? std::optional<std::string>(c.dev_bots) : std::nullopt);
        online.group->settings = c.settings;
        apply(SocialAction::bots(c.step));
    }
    // Nobody but the leader changes the group.
    online.group->leader = 8;
    apply(SocialAction::bots(1));

    const auto changes = of_kind<to_server::SetGroup>(sent());
    // One message for each case, in the same order, and none for the step made after player 8 took
    // the lead. The loop below relies on this to pair them by index.
    ASSERT_EQ(changes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The wire keeps no order of keys.
        Value wanted = cases[i].sent;
        wanted.sort_members();
        Value got = changes[i].settings;
        got.sort_members();
        EXPECT_EQ(got, wanted) << write_json(changes[i].settings);
    }
    EXPECT_EQ(online.group->settings, Value()) << "the group changes when the server says so";
}

} // namespace
} // namespace halvoria::friends
