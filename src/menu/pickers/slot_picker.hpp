#pragma once

#include "base/spells.hpp"
#include "combat/abilities.hpp"
#include "ui/kit.hpp"

#include <cstdint>

namespace halvoria::menu {

/// Every ability of one slot as a card with its icon, name and description, in the order of the abilities file.
/// A slot beyond the four builds nothing.
void spawn_slot_picker(UiBuilder parent, const combat::AbilityList& abilities, const combat::Spells& spells,
                       std::uint8_t slot);

} // namespace halvoria::menu
