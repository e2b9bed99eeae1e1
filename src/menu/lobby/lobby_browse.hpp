#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::menu::lobby {

/// Resource: the lobby browser's choice.
struct LobbyBrowse {
    /// The code of the lobby picked in the list.
    std::optional<std::string> selected{};
    /// Only lobbies of this many runners.
    std::optional<std::uint8_t> bracket{};

    bool operator==(const LobbyBrowse&) const = default;
};

} // namespace halvoria::menu::lobby
