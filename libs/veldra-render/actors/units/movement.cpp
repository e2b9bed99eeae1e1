#include "veldra-render/actors/units/movement.hpp"

#include "veldra-base/easing.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace veldra::render {
namespace {

/// Seconds. Longer, and a fast unit outruns its wall probe.
constexpr float longest_substep = 0.008333334f;
/// Ground this far below the feet is stepped down to; any farther, the unit falls.
constexpr float deepest_step_down = 0.8f;
/// Keeps a rising head from ending a step exactly in the ceiling.
constexpr float ceiling_margin = 0.05f;
constexpr float waypoint_reach = 0.2f;
/// Of the flying speed, at the walking gait.
constexpr float slow_flight_share = 0.25f;
/// A unit that coasts to a stop no longer moves at this speed.
constexpr float coasting_stop_speed_squared = 0.0025f;
/// `Unit::probe_height` for what is no unit.
constexpr float prop_probe_height = 1.0f;
/// Radians.
constexpr float least_turn = 1e-4f;

/// Where the ground is felt for: a unit stands on an edge with its heel, and does not drop through a crack.
const std::array<Vec2, 5> foot_offsets{{{0.0f, 0.0f}, {0.2f, 0.0f}, {-0.2f, 0.0f}, {0.0f, 0.2f}, {0.0f, -0.2f}}};

/// Tells apart what `==` takes as equal, such as 0 and -0.
std::array<std::uint32_t, 3> bits_of(Vec3 point) {
    return {std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
            std::bit_cast<std::uint32_t>(point.z)};
}

bool is_motionless(const Unit& unit) {
    return (unit.state == UnitState::Standing || unit.state == UnitState::Inactive) && !unit.airborne && !unit.flying &&
           !(unit.air_lock > 0.0f) && unit.vertical_speed == 0.0f && unit.velocity == Vec3(0.0f);
}

GroundCache ground_cache_key(const Ground& ground, Vec3 position) {
    const Rect footprint{xz(position) - unit_radius, xz(position) + unit_radius};
    return {collision_area_stamp(ground.collision, footprint), terrain_area_stamp(ground.terrain, footprint), position};
}

/// Whatever moved the unit between two frames, a platform above all, as a velocity.
Vec3 take_carried_velocity(Unit& unit, Vec3 position, float frame_time) {
    if (!unit.last_position) return Vec3(0.0f);
    const Vec3 carried = horizontal(position - *std::exchange(unit.last_position, position)) / frame_time;
    return unit.airborne ? Vec3(0.0f) : carried;
}

/// One unit's substeps of one frame.
class Mover {
public:
    Mover(Transform& transform, Unit& unit, const Ground& ground, Vec3 carried_velocity, float dt)
        : position_(transform.translation),
          rotation_(transform.rotation),
          unit_(unit),
          ground_(ground),
          carried_velocity_(carried_velocity),
          dt_(dt) {}

    void move_across() {
        if (unit_.airborne && !unit_.flying) return drift();
        switch (unit_.state) {
        case UnitState::Standing: return coast();
        case UnitState::GoTo: return follow_path();
        case UnitState::Walking: return walk();
        case UnitState::Inactive: return;
        }
    }

    void follow_ground() {
        const auto floor = floor_under(position_ + axis_y * unit_.probe_height);
        if (unit_.flying) {
            position_.y = std::max(position_.y, floor.value_or(position_.y));
            return;
        }
        measure_ground_velocity();
        // Over land that has not loaded yet a unit waits, instead of falling out of the world.
        if (!floor) return;
        if (!unit_.airborne && position_.y - deepest_step_down > *floor) start_falling();
        if (unit_.airborne) {
            fall(*floor);
        } else {
            position_.y = *floor;
        }
    }

private:
    /// The ground does not change within a frame, and a unit held by a wall or standing feels for it at the same
    /// place in substep after substep: about a fifth of a race's feeling.
    std::optional<float> floor_under(Vec3 probe) {
        if (!last_floor_ || bits_of(last_floor_->probe) != bits_of(probe))
            last_floor_ = {probe, ground_.height_under(probe, foot_offsets)};
        return last_floor_->floor;
    }

    /// Returns the motion that the walls allowed.
    Vec3 slide(Vec3 motion) {
        const Vec3 allowed = slide_move(ground_.collision, unit_.step_height, position_, motion);
        position_ += allowed;
        return allowed;
    }

    void drift() {
        unit_.air_lock = max_num(unit_.air_lock - dt_, 0.0f);
        if (unit_.air_lock == 0.0f && unit_.state == UnitState::Walking) {
            const float speed = unit_.walks_backwards(rotation_) ? unit_.back_speed : unit_.gait_speed();
            const Vec3 wish = horizontal(unit_.direction) * speed;
            unit_.air_velocity += (wish - unit_.air_velocity) * ease_fraction(unit_.air_control, dt_);
        }
        unit_.air_velocity = slide(unit_.air_velocity * dt_) / dt_;
    }

    void coast() {
        if (unit_.airborne) return;
        const Vec3 velocity = unit_.smooth_velocity(Vec3(0.0f), dt_);
        if (length_squared(velocity) > coasting_stop_speed_squared) slide(velocity * dt_);
    }

    /// The unit walks where it faces, and bends towards the waypoint.
    void follow_path() {
        const Vec3 way = horizontal((unit_.path.empty() ? unit_.target : unit_.path.front()) - position_);
        const float distance = length(way);
        if (distance < waypoint_reach) {
            if (!unit_.path.empty()) unit_.path.erase(unit_.path.begin());
            if (unit_.path.empty()) unit_.state = UnitState::Standing;
            return;
        }
        rotation_ = turn_towards(rotation_, look_rotation(way, axis_y), unit_.turn_rate * dt_);
        slide(rotation_ * -axis_z * min_num(unit_.gait_speed() * dt_, distance));
    }

    float walking_speed() const {
        const bool slow = unit_.gait == walk_gait;
        if (unit_.flying) return unit_.speeds[fast_gait] * (slow ? slow_flight_share : 1.0f);
        if (unit_.walks_backwards(rotation_)) return unit_.back_speed;
        return unit_.speeds[slow ? walk_gait : run_gait];
    }

    void walk() { slide(unit_.smooth_velocity(unit_.direction * walking_speed(), dt_) * dt_); }

    void measure_ground_velocity() {
        const auto before = std::exchange(unit_.last_position, position_);
        if (before && !unit_.airborne)
            unit_.ground_velocity = horizontal(position_ - *before) / dt_ + carried_velocity_;
    }

    void start_falling() {
        unit_.airborne = true;
        unit_.jumping = false;
        unit_.vertical_speed = 0.0f;
        unit_.air_velocity = unit_.ground_velocity;
        unit_.air_time = 0.0f;
    }

    bool hits_ceiling(float rise) const {
        const Vec3 head = position_ + axis_y * unit_.height;
        return collision_raycast(ground_.collision, head, head + axis_y * (rise + ceiling_margin)).has_value();
    }

    void fall(float floor) {
        unit_.air_time += dt_;
        float speed = max_num(unit_.vertical_speed - unit_gravity * dt_, -unit_.max_fall_speed);
        // The mean of both speeds makes the arc exact at any step.
        float rise = (speed + unit_.vertical_speed) / 2.0f * dt_;
        if (rise > 0.0f && hits_ceiling(rise)) speed = rise = 0.0f;
        unit_.vertical_speed = speed;
        position_.y += rise;
        if (speed <= 0.0f && floor >= position_.y) land(floor);
    }

    void land(float floor) {
        position_.y = floor;
        unit_.airborne = false;
        unit_.landed = true;
        unit_.vertical_speed = 0.0f;
        unit_.air_lock = 0.0f;
        if (std::isfinite(unit_.smoothing)) unit_.velocity = unit_.air_velocity;
    }

    Vec3& position_;
    Quat& rotation_;
    Unit& unit_;
    const Ground& ground_;
    Vec3 carried_velocity_;
    float dt_;
    struct FeltFloor {
        Vec3 probe;
        std::optional<float> floor;
    };
    std::optional<FeltFloor> last_floor_;
};

} // namespace

void unit_move_step(Transform& transform, Unit& unit, bool follows_ground, const Ground& ground, float frame_time) {
    if (!(frame_time > 0.0f)) return;
    const Vec3 start = transform.translation;
    const Vec3 carried_velocity = take_carried_velocity(unit, start, frame_time);

    std::optional<GroundCache> rest;
    if (follows_ground && is_motionless(unit)) rest = ground_cache_key(ground, start);
    if (rest && rest == unit.ground_cache) {
        unit.ground_velocity = Vec3(0.0f);
        unit.last_position = start;
        return;
    }

    const int substeps = std::max(ceil_to<int>(frame_time / longest_substep), 1);
    Mover mover(transform, unit, ground, carried_velocity, frame_time / static_cast<float>(substeps));
    for (int substep = 0; substep < substeps; ++substep) {
        mover.move_across();
        if (follows_ground) mover.follow_ground();
    }
    unit.ground_cache = is_motionless(unit) && transform.translation == start ? rest : std::nullopt;
}

Vec3 put_on_ground(Vec3 position, const Ground& ground) {
    return with_y(position,
                  ground.height_under(position + axis_y * prop_probe_height, foot_offsets).value_or(position.y));
}

Vec3 slide_move(const WorldCollision& collision, float step_height, Vec3 position, Vec3 motion) {
    const auto wall_along = [&](Vec3 way) {
        return collision_wall_probe(collision, position, position + way, unit_radius, step_height);
    };
    const auto wall = wall_along(motion);
    if (!wall) return motion;
    const Vec3 along_wall = motion - dot(motion, *wall) * *wall;
    return wall_along(along_wall) ? Vec3(0.0f) : along_wall;
}

Quat turn_towards(Quat from, Quat to, float angle) {
    const float whole_angle = 2.0f * std::acos(std::min(std::abs(dot(from, to)), 1.0f));
    const float fraction = angle / std::max(whole_angle, least_turn);
    return fraction >= 1.0f ? to : normalize(glm::slerp(from, to, fraction));
}

} // namespace veldra::render
