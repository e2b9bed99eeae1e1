#pragma once

namespace halvoria::race {

/// Resource: whether the pause overlay is shown.
struct PauseMenu {
    bool open = false;

    bool operator==(const PauseMenu&) const = default;
};

} // namespace halvoria::race
