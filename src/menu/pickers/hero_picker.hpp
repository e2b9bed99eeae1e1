#pragma once

#include "showcase/hero_studio.hpp"
#include "ui/kit.hpp"

#include <cstddef>
#include <string_view>

namespace halvoria::menu {

/// The length from which a hero's name gets the smaller type, in characters.
inline constexpr std::size_t long_hero_name = 15;

/// The font size of a hero's name on its card.
float hero_card_name_size(std::string_view shown_name);

/// The grid of all heroes beside the studio's picture of the shown one. Without a studio every card shows the
/// initial of its hero.
void spawn_hero_picker(UiBuilder parent, const HeroStudio* studio);

} // namespace halvoria::menu
