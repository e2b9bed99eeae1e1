// The first section of the setup page: what the race is run on.
#pragma once

#include "menu/menu_params.hpp"
#include "menu/mode_cards.hpp"
#include "ui/kit.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace halvoria::menu {

struct FeatureCard {
    std::string tag;
    std::string title;
    std::string blurb;
    std::vector<Fact> facts;
    std::string cover;
};

/// One wide card: the picture on the left, the texts and facts beside it.
UiBuilder feature_card(UiBuilder parent, const FeatureCard& card);

/// The texts of a small card: a name, a line in capitals and a small line.
UiBuilder pick_card_text(UiBuilder card, std::string_view name, std::string_view second, std::string_view third);

/// The card of the Sky Ladder, from the player's best time and the highest section reached.
FeatureCard sky_ladder_card(const halvoria::profile::Profile& profile);

/// The card of the weekly tower of this running week number.
FeatureCard weekly_tower_card(const halvoria::profile::Profile& profile, std::uint64_t week);

/// The world cards and the own-course card, or the card of the mode's tower.
void track_section(UiBuilder parent, const MenuParams& menu);

/// The height of the track section's cards.
inline constexpr float track_row_height = 226;

} // namespace halvoria::menu
