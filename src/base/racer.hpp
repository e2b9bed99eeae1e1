#pragma once

#include "base/prelude.hpp"
#include "veldra-base/random.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria::race {

/// The localisation key of the player's own name among the racers. The player's `Racer` is given its text when the
/// race begins; what the player reads follows the language of the moment.
inline constexpr std::string_view player_name_key = "race-you";

/// Component of every climber in a race: the player, the bots, and the other players of a group.
struct Racer {
    std::string name{};
    /// The route node that it stands at, and the furthest that it has reached.
    std::optional<std::size_t> node{};
    std::size_t best = 0;
    /// The race time at which it reached the last node. With one, it has finished.
    std::optional<float> summit{};
    /// Who pushed it since it last stood at a node.
    std::optional<Entity> pusher{};
    std::int32_t rating = 1500;
    /// How well a bot plays, from 0 to 1.
    float skill = 1.0f;
    /// The greatest height above the water so far.
    float height = 0.0f;
    std::uint32_t falls = 0;
    /// Seconds that it has stood away from the route.
    float progress_time = 0.0f;
    /// Creature displays: the mount of its hero's people, and what it rides now (0 on foot).
    std::uint32_t mount = 0;
    std::uint32_t riding = 0;
    bool is_player = false;
    /// It has dropped far below its node.
    bool progress_flag = false;

    /// Counts it as having climbed exactly this far.
    void set_progress(std::size_t route_node) {
        node = route_node;
        best = route_node;
    }
};

/// Component: the racer of the player at this machine.
struct PlayerRacer {};

/// Component of a bot: the hero index that it was built with, which may lie beyond the table.
struct HeroOf {
    std::size_t hero = 0;
};

/// Component: the racer steers itself. The autopilot is the player's racer with one of these.
struct Bot {
    /// Falls in a row on one trapped step.
    struct Mishap {
        std::size_t node = 0;
        std::uint32_t count = 0;
    };

    /// The route node that it is heading for, and the one whose step it is working on.
    std::optional<std::size_t> goal{};
    std::optional<std::size_t> step{};
    std::optional<Mishap> fell_at{};
    std::uint32_t falls_seen = 0;

    /// The flaws of this step: seconds left to stand still, radians of misaim, and how far too early it jumps.
    float hesitate = 0.0f;
    float aim_error = 0.0f;
    float takeoff_slip = 0.0f;
    /// Seconds near the take-off point without jumping.
    float ready_wait = 0.0f;

    /// One more than the node at which `stall_time` began to count; 0 for no node.
    std::size_t stall_key = 0;
    float stall_time = 0.0f;
    float stall_height = 0.0f;
    float log_time = 0.0f;

    Xorshift32 rng{};
    /// It has had its one chance at a rescue since it left the ground.
    bool rescue_tried = false;
    /// It never attacks.
    bool peaceful = false;
    /// It has committed to pass the lane of a resting barrel.
    bool dodging = false;
};

/// Resource: the racers of the current race in start order, the player first.
struct Racers {
    std::vector<Entity> list{};
};

/// Resource: a factor on how often bots attack; 0 in a race without attacks.
struct Aggression {
    float value = 1.0f;
};

/// Whether `HALVORIA_AUTOPILOT` or `HALVORIA_VERIFY` has a bot steer the player's racer.
bool autopilot_drives();

} // namespace halvoria::race
