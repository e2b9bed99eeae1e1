#pragma once

#include "base/prelude.hpp"
#include "base/spells.hpp"
#include "combat/ability.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veldra {
class App;
}

// What the game data know of the abilities' spells, how often each ability is used, and the slot texts.
namespace halvoria::combat {

struct AbilityUse {
    std::uint32_t uses = 0;
    std::uint32_t hits = 0;

    bool operator==(const AbilityUse&) const = default;
};

/// Resource: by ability `id`, how often it was used and how many rivals it struck, since the game started.
struct AbilityLog {
    std::map<std::string, AbilityUse> uses{};
};

/// Looks the spells up, and clears away the circles of racers that are gone.
struct AbilitiesPlugin {
    void build(App& app);
};

/// The spells whose names, icons and visuals the abilities need, in the order of the list, repeats kept.
std::vector<std::uint32_t> ability_spells(const AbilityList& abilities);

/// Steps `step` places through the slot's abilities from `current`, round in either direction. From an ability of
/// another slot it counts from the slot's first.
std::size_t cycle_slot_ability(const AbilityList& abilities, std::uint8_t slot, std::size_t current, std::int32_t step);

/// "Bewegung" and the like. Any number beyond the four slots is the basic slot.
std::string slot_label(std::uint8_t slot);

} // namespace halvoria::combat
