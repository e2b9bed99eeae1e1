/*
 * Lays out the friends window and the toasts in German and English and checks that their texts fit
 * and that no raw translation keys show. Two builders make the Online states by hand, and a
 * ScreenStudio app receives state and plugin before it runs its frames. The window test uses a
 * fresh studio for each size and state, and takes a picture at one size to check a pixel. The
 * toast test keeps one app and compares the texts shown before and after the window opens.
 */
#include "online/friends/friends_plugin.hpp"

#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "base/settings.hpp"
#include "online/friends/friends_state.hpp"
#include "shell/tests/language_scope.hpp"
#include "ui/palette.hpp"
#include "ui/testing/screen_shots.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/testing/photo_studio.hpp"

#include <gtest/gtest.h>

namespace halvoria::friends {
namespace {

using namespace online;

/// The fullest window: requests both ways, friends in every presence, an invitation, and a group of six.
Online crowded() {
    Online online;
    online.status = OnlineStatus::Online;
    online.me = Player{.id = 1, .name = "Kaminlaeufer#9120"};
    online.rating = Rating{.rating = 2760, .games = 1, .wins = 1};
    online.season = "Vavo-Season";
    online.incoming = {{.id = 20, .name = "Wolkenzieher#8127"}};
    online.outgoing = {{.id = 21, .name = "Lawinenhund#4406"}};
    for (const auto& [id, name, presence] :
         {std::tuple{2, "Bergfink#2741", Presence::Online}, std::tuple{3, "Firnkatze#1088", Presence::InGroup},
          std::tuple{4, "Gratwanderer#5302", Presence::Playing}, std::tuple{5, "Nebelhorn#7419", Presence::Offline}})
        online.friends.push_back({.player = {.id = static_cast<PlayerId>(id), .name = name}, .presence = presence});
    online.invites = {{.from = {.id = 22, .name = "Steinadler#3366"}, .code = "WQ8DNA"}};
    // The leader has the id of online.me, so the window is laid out as the leader sees it.
    Group group{.code = "K7M4QX", .leader = 1, .settings = Value::Object{{"bots", 0}}};
    for (PlayerId id = 1; id <= 6; ++id) {
        // Odd ids are ready and even ones are not: member 3 gets hero 12 and is ready, member 4
        // gets hero 16 and is not, so rows of both kinds are measured.
        const Value state = Value::Object{{"hero", id * 4}, {"ready", id % 2 == 1}};
        group.members.push_back(
            {.player = {.id = id, .name = "Gratwanderer#" + std::to_string(5300 + id)}, .state = state});
    }
    online.group = std::move(group);
    // Id 4 is both a friend and a group member, and not ready because it is even.
    online.away = {4};
    return online;
}

Online signed_out() {
    Online online;
    // The status carries a reason with a code, a text and an argument, so there is more to lay out
    // than the bare state.
    online.status =
        OnlineStatus(OnlineStatus::Refused, {.code = "banned", .text = "Gesperrt", .args = {{"minutes", "90"}}});
    return online;
}

class FriendsLayout : public ::testing::TestWithParam<Language> {};

TEST_P(FriendsLayout, EveryTextFitsTheWindowInEverySize) {
    const LanguageScope language(GetParam());
    // Unset for the whole test, so that a value in the developer's own environment has no part in
    // the result.
    const ScopedEnv no_dev_name("HALVORIA_DEV_NAME", std::nullopt);
    for (const UVec2& size : screens::screen_sizes) {
        using Make = Online (*)();
        for (const auto& [name, state] : {std::pair<std::string_view, Make>{"crowded", crowded},
                                          std::pair<std::string_view, Make>{"signed-out", signed_out}}) {
            SCOPED_TRACE(fmt::format("{} {}x{}", name, size.x, size.y));
            // One size is drawn, to be looked at.
            const bool drawn = size == UVec2{1600, 900};
            // Each combination gets its own studio, so no nodes or resources carry over from the
            // size before.
            screens::ScreenStudio studio(size, drawn);
            studio.app.init_state(Phase::Title).insert_resource(Settings{}).insert_resource(RaceChoice{});
            studio.app.insert_resource(state()).insert_resource(Inputs{.guest = "Firn", .focus = InputField::Guest});
            studio.app.add_plugin<FriendsPlugin>();
            // Inserted after the plugin, because the plugin overrides an open state that was there
            // before it.
            studio.world.insert_resource(FriendsOpen{.open = true});
            studio.app.update(2);
            studio.expect_texts_fit();
            studio.expect_no_raw_keys();
            if (!drawn) continue;
            const Image picture = studio.shoot(fmt::format("friends-{}-{}", name, language_tag(GetParam())));
            // The window's ground is opaque, so that the menu's texts never show through it: in the card's padding.
            Vec2 corner{0.0f};
            // The point 16 pixels up and left of the body's corner lies in the padding, clear of
            // any text: a body that starts at 500, 200 is checked at 484, 184.
            for (auto [node] : studio.world.query<const ComputedNode, With<FriendsBody>>())
                corner = node.rect().min - Vec2(16.0f);
            EXPECT_TRUE(
                looks_like(picture.pixel(static_cast<std::uint32_t>(corner.x), static_cast<std::uint32_t>(corner.y)),
                           palette::navy, 3));
        }
    }
}

TEST_P(FriendsLayout, ToastsShowTheInvitationsOnlyWhileTheWindowIsClosed) {
    const LanguageScope language(GetParam());
    screens::ScreenStudio studio({1600, 900});
    Online online = crowded();
    online.notify(translate("online-friend-request", {{"name", "Wolkenzieher#8127"}}));
    online.notify(translate("friends-muted"));
    studio.app.init_state(Phase::Title).insert_resource(Settings{}).insert_resource(RaceChoice{});
    studio.app.insert_resource(std::move(online)).add_plugin<FriendsPlugin>();
    studio.app.update(2);
    const std::string invited = translate("friends-invite-toast", {{"name", "Steinadler#3366"}});
    // Compares whole texts, so a toast counts only when its translation and the name in it both
    // match.
    const auto shows = [&](const std::string& text) {
        return std::ranges::any_of(studio.shown_texts(), [&](const auto& shown) { return shown.first == text; });
    };
    (void)studio.shoot(fmt::format("friends-toasts-{}", language_tag(GetParam())));
    EXPECT_TRUE(shows(invited));
    EXPECT_TRUE(shows(translate("friends-muted")));
    studio.expect_texts_fit();
    studio.expect_no_raw_keys();

    studio.world.insert_resource(FriendsOpen{.open = true});
    // One frame has to be enough to take the invitation away, while the notice stays, as the
    // window lists only the invitations itself.
    studio.app.update();
    EXPECT_FALSE(shows(invited));
    EXPECT_TRUE(shows(translate("friends-muted")));
}

// Each test runs once for each language, and its name ends in the language tag instead of an
// index. gtest accepts only letters, digits and underscores in such a name.
INSTANTIATE_TEST_SUITE_P(BothLanguages, FriendsLayout, ::testing::Values(Language::German, Language::English),
                         [](const auto& language) { return std::string(language_tag(language.param)); });

} // namespace
} // namespace halvoria::friends
