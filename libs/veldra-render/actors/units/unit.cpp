/*
 * Turns orders into the state that the movement step reads: `steer`, `go_to`, `jump` and `launch`
 * set intentions and speeds but never touch a transform, and `smooth_velocity` is called back from
 * each substep to ease the walk. Only `put` places a unit directly.
 */
#include "veldra-render/actors/units/unit.hpp"

#include "veldra-base/easing.hpp"

namespace veldra::render {
namespace {

/// Squared length below which a direction means standing.
constexpr float least_wish = 1e-6f;

/// Setting off, or speeding up straight ahead, is this much quicker than turning or braking.
constexpr float acceleration_boost = 5.0f;
constexpr float setting_off_speed = 0.5f;
// Within about 26 degrees of the present course.
constexpr float straight_ahead_cosine = 0.9f;

} // namespace

void Unit::steer(Vec3 wish, Gait wished_gait) {
    if (state == UnitState::Inactive) return;
    direction = clamp_length_max(flying ? wish : horizontal(wish), 1.0f);
    gait = wished_gait;
    // Squared, so a direction shorter than 0.001 stands.
    state = length_squared(direction) >= least_wish ? UnitState::Walking : UnitState::Standing;
    path.clear();
}

void Unit::go_to(Vec3 destination, Gait wished_gait) {
    if (state == UnitState::Inactive) return;
    state = UnitState::GoTo;
    gait = wished_gait;
    target = destination;
    path.clear();
    path_wanted = true;
}

void Unit::jump() {
    // Written as a negation so that a NaN speed forbids the jump too.
    if (state == UnitState::Inactive || airborne || !(jump_speed > 0.0f)) return;
    airborne = true;
    jumping = true;
    air_time = 0.0f;
    vertical_speed = jump_speed;
    if (std::isfinite(smoothing) && jump_momentum) {
        air_velocity = velocity;
    } else {
        // Without momentum, a walking unit leaves the ground at full gait speed at once; any other
        // takes along its measured speed, including that of a platform beneath it.
        air_velocity = state == UnitState::Walking ? direction * gait_speed() : ground_velocity;
    }
}

void Unit::launch(float upward_speed, Vec3 push) {
    if (state == UnitState::Inactive || !airborne || flying) return;
    jumping = true;
    air_time = 0.0f;
    // Gives back steering in the air at once.
    air_lock = 0.0f;
    vertical_speed = upward_speed;
    air_velocity += horizontal(push);
}

void Unit::come_to_rest() {
    if (state != UnitState::Inactive) state = UnitState::Standing;
    direction = Vec3(0.0f);
    path.clear();
    velocity = Vec3(0.0f);
    ground_velocity = Vec3(0.0f);
    air_velocity = Vec3(0.0f);
    vertical_speed = 0.0f;
    air_lock = 0.0f;
    airborne = false;
    jumping = false;
    // Otherwise the next step would take the shift for motion: 30 units within a 0.1 second frame
    // would count as 300 per second.
    last_position.reset();
    ground_cache.reset();
}

void Unit::put(Transform& transform, Vec3 position) {
    transform.translation = position;
    come_to_rest();
    mark_put();
}

void Unit::play_emote(std::vector<std::uint16_t> ids) {
    if (state == UnitState::Inactive || ids.empty()) return;
    state = UnitState::Standing;
    // Read before the move below empties `ids`.
    pending_emote = ids.front();
    emote_ids = std::move(ids);
}

void Unit::apply_net_state(const UnitNetState& report) {
    if (state == UnitState::Inactive) return;
    // Compares with the old `airborne`, so it has to come before the assignment.
    if (airborne && !report.airborne) landed = true;
    airborne = report.airborne;
    jumping = report.jumping;
    air_time = report.air_time;
    direction = report.direction;
    gait = report.gait;
    state = length_squared(direction) >= least_wish ? UnitState::Walking : UnitState::Standing;
}

Vec3 Unit::smooth_velocity(Vec3 wish, float dt) {
    if (!std::isfinite(smoothing)) return velocity = wish;
    const float speed = length(velocity);
    // The speed test comes first and also keeps the division from a zero speed. With a `smoothing`
    // of 4, setting off from rest eases at 20, while stopping eases at 4.
    const bool boosted =
        length(wish) > speed &&
        (speed < setting_off_speed || dot(velocity / speed, normalize_or_zero(wish)) > straight_ahead_cosine);
    const float rate = boosted ? acceleration_boost * smoothing : smoothing;
    return velocity += (wish - velocity) * ease_fraction(rate, dt);
}

bool Unit::walks_backwards(Quat facing) const {
    // `axis_z` points behind the unit. Pure strafing gives 0 and keeps the gait's speed; a full
    // backward diagonal gives about 0.71 and counts as backwards.
    return state == UnitState::Walking && dot(direction, facing * axis_z) > backward_share;
}

} // namespace veldra::render
