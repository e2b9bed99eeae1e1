#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/scene/transform.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Lengths are in world units (about a yard), times in seconds, angles in radians. A unit faces along its -z.

namespace veldra::render {

/// Units per second squared.
inline constexpr float unit_gravity = 19.29f;
/// How much of a direction must point behind a unit for it to walk backwards.
inline constexpr float backward_share = 0.3f;

/// An index into `Unit::speeds`. It is a plain number because other players' games send it.
using Gait = std::uint8_t;
inline constexpr Gait walk_gait = 0;
inline constexpr Gait run_gait = 1;
inline constexpr Gait fast_gait = 2;

/// What a unit means to do.
enum class UnitState : std::uint8_t {
    Standing,
    /// Walks to `Unit::target` along `Unit::path`.
    GoTo,
    /// Walks along `Unit::direction`.
    Walking,
    /// Takes no orders and does not walk.
    Inactive,
};

/// A unit's motion as another player's game reports it.
struct UnitNetState {
    Vec3 direction{0.0f};
    float air_time = 0.0f;
    Gait gait = walk_gait;
    bool airborne = false;
    bool jumping = false;
};

/// The conditions under which a unit came to rest. While they hold it needs no ground search.
struct GroundCache {
    std::uint64_t collision_stamp = 0;
    std::uint64_t terrain_stamp = 0;
    Vec3 position{0.0f};

    bool operator==(const GroundCache&) const = default;
};

/// What a unit's model is showing.
struct AnimPhase {
    enum class Kind : std::uint8_t { Stand, Move, Backward, Air, Land, Fly, Emote, Action, Frozen };

    Kind kind = Kind::Stand;
    /// `Move`: the gait. `Air`: 1 when it has lasted long. `Land` and `Fly`: 1 when moving. `Emote` and `Action`: the
    /// animation id.
    std::uint16_t detail = 0;

    bool operator==(const AnimPhase&) const = default;
};

/// Component: an actor that walks, jumps, falls and flies. The game says what it should do; with `FollowGround` the
/// library moves its transform, and animates its model either way.
struct Unit {
    using Requires = Required<Transform>;

    UnitState state = UnitState::Standing;
    /// While `Walking` or `GoTo`.
    Gait gait = run_gait;
    /// While `Walking`. A length below 1 walks that much slower.
    Vec3 direction{0.0f};
    /// While `GoTo`.
    Vec3 target{0.0f};

    /// By gait. The last is also the flying speed.
    std::array<float, 3> speeds{2.5f, 7.0f, 21.0f};
    float back_speed = 4.5f;
    /// Per second, while following a path.
    float turn_rate = tau;
    /// Zero or less forbids jumping.
    float jump_speed = 7.96f;
    /// Per second: how fast `velocity` follows the wish. Infinite is at once; low is ice.
    float smoothing = infinity;
    /// Per second: how fast `air_velocity` follows the wish.
    float air_control = infinity;
    /// The ground is looked for from this far above the feet, so it is the highest ledge that the unit steps onto.
    float probe_height = 1.0f;
    /// Height of the lower wall ray: what is lower is no wall.
    float step_height = 0.5f;
    /// Where the head meets a ceiling.
    float height = 1.8f;
    float max_fall_speed = infinity;
    /// With finite `smoothing`, a jump keeps `velocity`.
    bool jump_momentum = true;

    /// The smoothed walking velocity.
    Vec3 velocity{0.0f};
    /// As measured, with the motion of what the unit stands on. Horizontal.
    Vec3 ground_velocity{0.0f};
    Vec3 air_velocity{0.0f};
    float vertical_speed = 0.0f;
    /// Seconds for which it cannot steer in the air.
    float air_lock = 0.0f;
    float air_time = 0.0f;
    bool airborne = false;
    bool flying = false;
    /// The air phase began with a jump or a launch, not with a fall.
    bool jumping = false;
    /// Set on touching down, until the animation has seen it.
    bool landed = false;

    /// Asks for a search for the way to `target`.
    bool path_wanted = false;
    /// The waypoints still to reach.
    std::vector<Vec3> path{};
    /// Where the last step ended. Clear it after a teleport, or the leap counts as `ground_velocity`.
    std::optional<Vec3> last_position{};
    /// Counts the times that it was put elsewhere (`put`, `mark_put`). A camera that follows it views it afresh after
    /// each, rather than from the walls around where it was.
    std::uint32_t placements = 0;
    std::optional<GroundCache> ground_cache{};

    std::optional<std::uint16_t> pending_emote{};
    std::vector<std::uint16_t> emote_ids{};
    /// Asks for a quick gesture: the first of these animations that the model has plays once, even on the run.
    std::vector<std::uint16_t> action_ids{};
    /// Nothing forces a fresh choice.
    std::optional<AnimPhase> anim_phase{};
    /// Seconds left of an action.
    float anim_timer = 0.0f;
    /// The mount's model, while that shows the locomotion.
    std::optional<Entity> anim_mount{};

    // An inactive unit ignores all of these orders.

    /// Walks along `wish`, or stands if that is next to nothing. Only a flying unit keeps the vertical part.
    void steer(Vec3 wish, Gait wished_gait);
    /// Finds a way to `destination` and follows it.
    void go_to(Vec3 destination, Gait wished_gait);
    /// Only from the ground.
    void jump();
    /// Only in the air: a second jump, with the horizontal part of `push` added to the flight.
    void launch(float upward_speed, Vec3 push);
    /// Drops all motion, as where its transform has just been set: standing, with nothing of its earlier flight,
    /// walk or path, and no memory of where it was.
    void come_to_rest();
    /// Sets it down at `position`, as a racer put back after a fall: it comes to rest there, and is marked as put.
    void put(Transform& transform, Vec3 position);
    /// Marks it as put elsewhere, where something else has set its transform and its motion.
    void mark_put() { ++placements; }
    /// Stops, and plays the first of these animations that the model has.
    void play_emote(std::vector<std::uint16_t> ids);
    void apply_net_state(const UnitNetState& report);

    /// Moves `velocity` towards `wish`, and returns it.
    Vec3 smooth_velocity(Vec3 wish, float dt);

    /// The entry of `speeds` for `gait`; the last for any higher one.
    float gait_speed() const { return speeds[std::min(gait, fast_gait)]; }
    bool walks_backwards(Quat facing) const;
};

/// Component: gives a unit gravity and the ground under its feet. Any other entity is just kept on the ground.
struct FollowGround {};

/// Component: the game places this actor itself. It is animated, but neither moved nor pushed.
struct Puppet {};

/// Component: sounds a step for every `stride` that the unit covers on the ground.
struct Footsteps {
    /// FileDataIDs, picked from at random.
    std::vector<std::uint32_t> sound_files{};
    float stride = 1.5f;
    /// Covered since the last step.
    float distance = 0.0f;
    std::uint32_t seed = 0;
};

} // namespace veldra::render
