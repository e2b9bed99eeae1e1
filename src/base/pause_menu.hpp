#pragma once

namespace halvoria::race {

/// Resource: whether the pause overlay is shown.
struct PauseMenu {
    bool open = false;

    bool operator==(const PauseMenu&) const = default;
};

/// Component: the player's racer, whose control is held back while the pause overlay is open in a group race.
struct HeldControl {};

} // namespace halvoria::race
