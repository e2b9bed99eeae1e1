// Small list routines of the menu's dispatcher, its community input, its ratings card and its fake group.
#pragma once

#include "base/action.hpp"
#include "base/community_action.hpp"
#include "veldra-online/records.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvoria::profile {
struct Profile;
}

namespace halvoria::menu {

/// Removes every entry equal to `name`, ASCII letters compared without case; the rest keep their order.
void dedup_names(std::vector<std::string>& names, std::string_view name);

/// A community action, or the request to open the community picker (kind `open_community_kind`).
struct CommunityItem {
    std::uint8_t kind = 0;
    int value = 0;

    bool operator==(const CommunityItem&) const = default;
};

inline constexpr std::uint8_t open_community_kind = 255;

/// Moves the community picker's actions, in their order, from the queue to the end of `drained`.
void drain_community_actions(UiActions& actions, std::vector<CommunityItem>& drained);

/// The player's rating in each bracket of runners; below two runners counts as a duel, six and more as the largest.
std::vector<std::pair<std::uint8_t, std::int32_t>> bracket_ratings(std::span<const std::uint8_t> brackets,
                                                                   const halvoria::profile::Profile& profile);

/// The members `from` to `to` (exclusive) of a made-up group, for trying the lobby without a server.
void fake_group_members(std::span<const std::string, 6> names, std::span<const std::int32_t, 6> fame, std::size_t from,
                        std::size_t to, std::vector<veldra::online::Member>& members);

} // namespace halvoria::menu
