#pragma once

#include <cstdint>

namespace halvoria::menu::profile {

/// Resource: what the profile picker shows.
struct ProfileView {
    /// Raised to ask for fresh boards.
    std::uint32_t refresh = 0;
    /// 0 the profile, 1 to 5 the rankings of 2 to 6 runners, 6 the boards.
    std::uint8_t tab = 0;
    /// On the boards tab: 0 to 4 the solo boards of the five sites, 5 the weekly tower, 6 the endless tower.
    std::uint8_t board = 0;
    /// The whole board, not only its top.
    bool full = false;

    bool operator==(const ProfileView&) const = default;
};

inline constexpr std::uint8_t profile_tab_count = 7;
inline constexpr std::uint8_t boards_tab = 6;

} // namespace halvoria::menu::profile
