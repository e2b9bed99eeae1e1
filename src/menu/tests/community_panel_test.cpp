/*
 * Checks the play label for each kind of mode and what the panel offers when there is no online
 * service.
 */
#include "base/i18n.hpp"
#include "menu/community/community_panel.hpp"
#include "shell/tests/language_scope.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu::community {
namespace {

TEST(CommunityPanel, SharedTracksAreRacedAsACompetitionOrAlone) {
    const LanguageScope english(Language::English);
    EXPECT_EQ(community_play_label(Mode::Wettkampf), "Play · Competitive");
    // Modes other than Wettkampf share the Solo label.
    for (const Mode mode : {Mode::Solo, Mode::Endlos, Mode::Wochenturm})
        EXPECT_EQ(community_play_label(mode), "Play · Solo");
}

TEST(CommunityPanel, WithoutTheOnlineServiceItOffersToSignIn) {
    const LanguageScope english(Language::English);
    // The null pointer means no online service; the button then leads to Friends.
    const Fallback fallback = community_fallback(nullptr);
    EXPECT_EQ(fallback.label, "Sign in");
    EXPECT_EQ(fallback.action, Action(Action::Friends));
}

} // namespace
} // namespace halvoria::menu::community
