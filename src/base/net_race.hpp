#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/net_messages.hpp"
#include "veldra-base/math.hpp"

// In a group race every game simulates only its own climbers: its player and, in the leader's game, the bots. Across
// games a climber is named by its owner's player id and an index, 0 for the player and k for the k-th bot.
namespace halvoria::online {

/// A player of a group race.
struct Seat {
    std::string name{};
    PlayerId id = 0;
    std::size_t hero = 0;
};

/// One of the leader's bots, as the members learn of it.
struct BotSeat {
    std::string name{};
    std::size_t hero = 0;
};

/// Where one of this game's climbers was before the game dropped out of the race.
struct ClimberNote {
    std::uint32_t index = 0;
    /// The furthest route node reached.
    std::uint64_t best = 0;
    std::uint32_t falls = 0;
    /// Seconds; -1 while it has not finished.
    float finish = -1.0f;
    float height = 0.0f;
    std::string name{};
};

/// Resource: the current or the last group race. Every start replaces all of it.
struct NetRace {
    /// The setup and go time of a start that is announced and not yet followed.
    std::optional<Value> pending{};
    double pending_at = 0.0;

    /// The go time on the server's clock; 0 before the first group race. It outlives the race.
    double at = 0.0;
    /// As they were at the start.
    PlayerId leader = 0;
    PlayerId me = 0;
    /// In the leader's order.
    std::vector<Seat> players{};
    std::size_t bots = 0;
    /// Stays empty in the leader's own game.
    std::vector<BotSeat> bot_names{};
    /// Where the own climbers were, waiting to be applied.
    std::optional<std::vector<ClimberNote>> answers{};

    /// The time limit.
    float minutes = 0.0f;
    bool attacks = false;
    /// The seed of the weather; none for a race without.
    std::optional<std::uint64_t> weather{};

    /// Seconds until the climbers' states go out again, and how often they have.
    float send_timer = 0.0f;
    std::uint32_t send_count = 0;
    /// After rejoining: seconds waited for `answers`, and until the others are asked again.
    float back_wait = 0.0f;
    float where_timer = 0.0f;

    /// A group race is running in this game.
    bool active = false;
    /// The menu has yet to start it.
    bool launch = false;
    /// This game came into a race that was already running.
    bool rejoined = false;
    /// Its climbers have been put back where they were.
    bool placed = false;
};

/// Component: one of this game's own climbers in a group race.
struct NetIndex {
    std::uint32_t index = 0;
};

/// Component: a climber that another game simulates.
struct RemoteRacer {
    struct Pose {
        Vec3 position{};
        float yaw = 0.0f;
    };

    PlayerId from = 0;
    /// The last one received.
    std::optional<Pose> target{};
    /// Its index in the owner's game.
    std::uint32_t bot = 0;
    /// Seconds since its last state.
    float silent = 0.0f;
    /// Its player has left the group for good.
    bool gone = false;
};

/// Component: a remote climber that is out of the race, because its player is lost or has left.
struct Left {};

} // namespace halvoria::online
