#pragma once

#include <optional>

namespace halvoria::race {

/// Resource: the times of the current race, in seconds.
struct RaceClock {
    /// Nothing while the race waits for its racers. It runs on below zero during the race.
    std::optional<float> countdown{};
    /// The race time at which the player reached the summit.
    std::optional<float> summit{};
    /// The time left until the results.
    std::optional<float> ending{};
    float elapsed = 0.0f;
    /// Infinite in an endless climb.
    float limit = 0.0f;
    /// By how much this game started a group race late; `elapsed` starts from it.
    float late = 0.0f;
    /// How long the race has waited for its racers, and how long all of them have been ready.
    float waited = 0.0f;
    float settled = 0.0f;
    /// The last minute has been announced.
    bool warned = false;
};

} // namespace halvoria::race
