#pragma once

#include "base/mode.hpp"
#include "base/own_track.hpp"
#include "base/prelude.hpp"
#include "base/race_choice.hpp"
#include "base/site_id.hpp"
#include "combat/ability.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace halvoria::profile {
struct Profile;
}

// The race that the game starts with: the player's last one, unless developer switches say otherwise.
namespace halvoria {

/// Whether the command line asks for the build id alone. The program's own path counts as an argument too.
bool asks_for_build_id(std::span<const std::string_view> arguments);

/// A mode word of `HALVORIA_MODE` in any ASCII case: "wettkampf", "endlos", "solo" or "wochenturm".
std::optional<Mode> mode_of_word(std::string_view word);

/// A site that players can pick, by its title or its name in any ASCII case.
std::optional<course::SiteId> race_site_named(std::string_view text);

/// For each slot, the first saved ability id, in the saved order, that names an ability of that slot; else the slot's
/// first ability, or 0 for a slot without any. The saved list is not by slot.
std::array<std::size_t, slot_count> loadout_of(const combat::AbilityList& abilities,
                                               std::span<const std::string> saved);

/// The profile's last race, with `HALVORIA_VERIFY`, `HALVORIA_MODE` and `HALVORIA_SITE` applied, and the own course
/// of exactly the name in `HALVORIA_TITLE_CUSTOM`, with its site.
RaceChoice start_choice(const profile::Profile& profile, const combat::AbilityList& abilities,
                        std::span<const course::OwnTrack> own_tracks);

} // namespace halvoria
