// Who races in a title take, and from where.
#pragma once

#include "base/mode.hpp"
#include "base/prelude.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvoria::course {
struct Course;
}

namespace halvoria::combat {
struct AbilityList;
struct Loadout;
} // namespace halvoria::combat

namespace halvoria {

/// The mode whose clip the slot holds: Wettkampf, Endlos, Solo.
Mode slot_mode(std::size_t slot);

/// The route node around which a take of this mode is staged. Needs ten nodes or more.
std::size_t take_start_node(const course::Course& course, Mode mode);

struct CastMember {
    std::size_t node = 0;
    std::string name{};
    std::int32_t rating = 0;
    std::size_t hero = 0;
    std::uint32_t index = 0;
    /// A competition's bot races among the backdrop; the others act, and the ghost glows.
    bool backdrop = false;
    bool ghost = false;
    /// The attack and rescue of a competition's bot, by ability id.
    std::string_view attack{};
    std::string_view rescue{};
};

/// The racers of a take that starts at `start`, with the player's hero for the modes that show the player.
std::vector<CastMember> take_cast(Mode mode, std::size_t start, std::size_t player_hero);

/// The index of the first ability with exactly this id.
std::optional<std::size_t> find_ability(const combat::AbilityList& abilities, std::string_view id);

/// A competition bot's loadout: the first basic and movement abilities and its own attack and rescue. Nothing when
/// a slot has no ability or its picks are missing, and the bot keeps what it drew.
std::optional<combat::Loadout> cast_loadout(const combat::AbilityList& abilities, const CastMember& member);

} // namespace halvoria
