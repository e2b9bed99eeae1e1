#pragma once

#include "race/ghost_run.hpp"

#include <optional>
#include <string>

namespace halvoria::race {

/// Component: a figure that repeats a recorded run. It is no racer, and takes no part in the race.
struct Ghost {
    GhostRun run{};
    /// The holder of the world record; nothing for the player's own best run.
    std::optional<std::string> name{};
};

/// Component of an absolutely placed text node. The race display spawns one of each kind, and the race moves, hides
/// and fills them.
struct GhostTag {
    /// It belongs to the world record's ghost.
    bool world = false;
};

} // namespace halvoria::race
