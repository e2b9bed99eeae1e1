// The player's ratings at a glance, and the developer's sheet of every rank badge.
#pragma once

#include "base/profile.hpp"
#include "ui/kit.hpp"

namespace halvoria::menu {

/// A card that lists the rank and rating of every bracket, and opens the profile when clicked.
void spawn_ratings_card(UiBuilder parent, const halvoria::profile::Profile& career);

/// The seven rank badges at three sizes, the largest with their names.
void spawn_badge_sheet(UiBuilder parent);

} // namespace halvoria::menu
