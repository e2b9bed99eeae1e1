// What the friends window, its toasts, the lobby and the group race share: whether the window is open, its text
// fields, the player's ready mark, and the marks on its nodes.
#pragma once

#include "base/prelude.hpp"
#include "base/social_action.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::friends {

/// Resource: the friends window is open. `HALVORIA_SHOW_FRIENDS` opens it at start.
struct FriendsOpen {
    bool open = false;

    bool operator==(const FriendsOpen&) const = default;
};

/// Resource: the player has said they are ready in the group. Sent as the member state's "ready".
struct GroupReady {
    bool ready = false;

    bool operator==(const GroupReady&) const = default;
};

/// Resource: the window's text fields, which live as long as the game, and the one that typing goes into.
struct Inputs {
    /// A BattleTag to befriend.
    std::string name{};
    /// A group code to join.
    std::string code{};
    /// The name to play under as a guest.
    std::string guest{};
    std::optional<InputField> focus{};

    bool operator==(const Inputs&) const = default;

    [[nodiscard]] std::string& text(InputField field) {
        return const_cast<std::string&>(static_cast<const Inputs&>(*this).text(field));
    }
    [[nodiscard]] const std::string& text(InputField field) const {
        switch (field) {
        case InputField::Code: return code;
        case InputField::Guest: return guest;
        default: return name;
        }
    }
};

/// Characters that each field holds at most.
constexpr std::size_t field_limit(InputField field) {
    switch (field) {
    case InputField::Name: return 32;
    case InputField::Code: return 8;
    case InputField::Guest: return 16;
    }
    return 0;
}

/// The most bots that race along with a group.
inline constexpr std::int64_t most_group_bots = 5;

// Marks on nodes

/// The root of the friends window.
struct FriendsOverlay {};

/// The node inside the window's card whose content is built anew whenever what it shows changes.
struct FriendsBody {};

/// The area at the top of the screen where notices and invitations show.
struct Toasts {};

/// A text that shows the player's Online Fame.
struct OnlineFame {};

} // namespace halvoria::friends
