// The developer switch that fills the online state with a made-up group, identity and lobbies, so that the menu's
// group and lobby views can be seen without a server.
#pragma once

#include "base/online.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace halvoria::menu {

/// The parts of the online state that the fake group writes.
struct FakeGroupTarget {
    online::OnlineStatus& status;
    std::optional<online::Player>& me;
    std::optional<online::Rating>& rating;
    std::optional<online::Group>& group;
    std::vector<online::LobbyInfo>& lobbies;
};

inline constexpr std::size_t smallest_fake_group = 2;
inline constexpr std::size_t largest_fake_group = 6;

/// `HALVORIA_FAKE_GROUP` as a count of members, clamped to 2 to 6; none unless it is an unsigned decimal number.
std::optional<std::size_t> fake_group_size();

/// Writes a group of `size` with the player as its first member; `player_follows` makes member 2 its leader.
/// What the menu set in the group's settings and listing last frame stays.
void fill_fake_group(FakeGroupTarget target, std::size_t size, bool player_follows);

/// Every title frame while the switch is set.
void run_fake_group(online::Online* online);

} // namespace halvoria::menu
