// The six cards of the mode page: the four modes, the player's own tracks, and racing with friends.
#pragma once

#include "base/site_id.hpp"
#include "ui/kit.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria::profile {
struct Profile;
}

namespace halvoria::menu {

/// The name of a site's cover picture.
std::string_view site_cover(course::SiteId site);

/// How many run in a race with this many bots wanted: at least a duel, at most six.
std::uint32_t runners_for(std::uint8_t rival_count);

/// A short fact on a card; highlighted ones stand out.
struct Fact {
    std::string text;
    bool highlighted = false;

    bool operator==(const Fact&) const = default;
};

struct CardSpec {
    /// Only the four mode cards: their clip slot, Wettkampf 0, Endlos 1, Solo 2, Wochenturm 3.
    std::optional<std::size_t> mode_slot;
    std::string title;
    std::string blurb;
    std::string cover;
    std::vector<Fact> facts;
    Action action;
};

struct ModeFacts {
    const halvoria::profile::Profile& profile;
    std::uint8_t rival_count = 0;
    std::size_t own_tracks = 0;
    /// The running week number of the weekly tower.
    std::uint64_t week = 0;
};

/// In the order of the grid, which is also that of their numbers 1 to 6.
std::array<CardSpec, 6> mode_cards(const ModeFacts& facts);

/// The player's best Solo time over all sites, as the fact of the Solo card.
std::string solo_best_fact(const halvoria::profile::Profile& profile);

/// A card of the grid, with its number.
UiBuilder spawn_mode_card(UiBuilder grid, const CardSpec& card, std::size_t number);

} // namespace halvoria::menu
