/*
 * Steers the orbit cameras around a subject on the course, a little each frame. The subject comes
 * from the backdrop racers or, without them, from the course; the kept focus eases towards it, and
 * the yaw points outward from the course's axis with a slow sway. At intervals the line from focus
 * to eye is tested, and the yaw offset changes if something hides the subject. Focus, offset and
 * check time persist in the state, which must be placed before it is eased.
 */
#include "showcase/loading_flight.hpp"

#include "course/course.hpp"
#include "course/site.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"

#include <array>
#include <cmath>

namespace halvoria {
namespace {

/// Metres within which backdrop racers count as one group.
constexpr float group_radius = 7.0f;
/// Metres above a group's middle that the camera looks at.
constexpr float group_lift = 0.8f;
/// Metres from a group: farther on a site with a rock, which a nearer camera would be inside.
constexpr float group_distance_rock = 17.0f;
constexpr float group_distance = 15.0f;
/// Without a group, the camera looks at this share of the climb above the water, from this far beyond the climb.
constexpr float middle_share = 0.4f;
constexpr float course_distance_factor = 1.1f;
constexpr float course_distance_margin = 20.0f;
/// Per second.
constexpr float focus_rate = 0.9f;
constexpr float yaw_rate = 1.5f;
/// Radians and radians a second of the gentle sway.
constexpr float sway_size = 0.3f;
constexpr float sway_speed = 0.06f;
/// Seconds between view checks.
constexpr float check_interval = 0.5f;
// Offsets are tried in this order, so small turns come before wide ones and both sides get a
// chance at each size.
constexpr std::array yaw_tries{0.4f, -0.4f, 0.8f, -0.8f, 1.2f, -1.2f, 1.7f, -1.7f, 2.4f, -2.4f, 0.0f};
constexpr float widest_offset = 2.4f;
/// Radians below level at which the camera looks down.
constexpr float flight_pitch = 0.3f;
constexpr int view_samples = 12;
/// Metres that the ground must stay below the sight line, and above the water that it may reach.
constexpr float ground_clearance = 1.0f;
constexpr float water_margin = 0.5f;
/// The first sample at which the water rule holds; nearer ones may pass over the course itself.
constexpr int first_water_sample = 4;

// A rock decides two things: the camera stands farther out, and the water rule is lifted from its
// sight line.
bool has_rock(course::SiteId site) {
    return course::site_row(site).rock.has_value();
}

} // namespace

FlightTarget flight_target(const course::Course& course, std::span<const Vec3> backdrops) {
    // With a climb of 100 m, the camera looks 40 m above the water from 130 m away.
    if (backdrops.empty()) {
        const float climb = course.end.y - course.water_level;
        return {Vec3(course.axis.x, course.water_level + middle_share * climb, course.axis.z),
                climb * course_distance_factor + course_distance_margin};
    }
    std::size_t centre = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < backdrops.size(); ++i) {
        std::size_t near = 0;
        for (const Vec3& other : backdrops)
            if (distance(backdrops[i], other) < group_radius) ++near;
        // Each racer counts itself, so the winning group has at least one member and the mean
        // below never divides by zero. Among equal groups the later one wins.
        if (near >= most) {
            most = near;
            centre = i;
        }
    }
    Vec3 sum(0.0f);
    float count = 0.0f;
    for (const Vec3& other : backdrops)
        if (distance(backdrops[centre], other) < group_radius) {
            sum += other;
            count += 1.0f;
        }
    const Vec3 mean = sum / count;
    return {mean + Vec3(0.0f, group_lift, 0.0f), has_rock(course.site) ? group_distance_rock : group_distance};
}

bool clear_view(Vec3 focus, float distance, float yaw, const ViewBlockers& blockers) {
    // Yaw 0 puts the eye on the positive z side of the focus, and the positive pitch raises it
    // above.
    const Vec3 eye = focus + distance * Vec3(std::cos(flight_pitch) * std::sin(yaw), std::sin(flight_pitch),
                                             std::cos(flight_pitch) * std::cos(yaw));
    if (blockers.collision && render::collision_raycast(*blockers.collision, focus, eye)) return false;
    if (!blockers.terrain) return true;
    for (int k = 1; k <= view_samples; ++k) {
        const float t = static_cast<float>(k) / view_samples;
        const Vec3 sample = focus * (1.0f - t) + eye * t;
        const auto ground = render::terrain_ground_height(*blockers.terrain, sample.x, sample.z);
        // Where the terrain gives no height, the sample hides nothing.
        if (!ground) continue;
        // Written as a negated less-than, so that a height that is not a number counts as
        // blocking.
        if (!(*ground < sample.y - ground_clearance)) return false;
        if (blockers.over_water && k >= first_water_sample && !(*ground < blockers.water_level + water_margin))
            return false;
    }
    return true;
}

float clear_yaw_offset(float current, const std::function<bool(float offset)>& clear) {
    if (clear(current)) return current;
    for (const float turn : yaw_tries) {
        const float offset = current + turn;
        if (clear(offset)) return std::clamp(offset, -widest_offset, widest_offset);
    }
    return 0.0f;
}

// From 3 to -3 the plain difference is -6, but the result is about 0.28: fmod keeps the negative
// sign, hence the added full turn.
float turn_towards(float from, float to) {
    float wrapped = std::fmod(to - from + pi, 2.0f * pi);
    if (wrapped < 0.0f) wrapped += 2.0f * pi;
    return wrapped - pi;
}

std::vector<Vec3> backdrop_positions(const Query<const Transform, With<Backdrop>>& backdrops) {
    std::vector<Vec3> positions;
    // Spawn order matters because flight_target settles ties by position in this list.
    for (auto [place] : backdrops.in_spawn_order())
        positions.push_back(place.translation);
    return positions;
}

void loading_flight(const GameClock& clock, const course::Course* course, const render::TerrainHeights* terrain,
                    const render::WorldCollision* collision, Query<const Transform, With<Backdrop>> backdrops,
                    const course::WantedCourse& wanted, const TitleClips& clips, Query<render::OrbitCamera> cameras,
                    Local<FlightState> state) {
    if (clips.take) return;
    for (auto [orbit] : cameras)
        orbit.input = false;
    if (!course || course->site != wanted.request.site) {
        // Once the wanted course is there, the flight starts at its subject instead of gliding
        // over from the old one.
        state->placed = false;
        return;
    }
    const float dt = clock.delta();
    const float now = clock.elapsed();
    const FlightTarget target = flight_target(*course, backdrop_positions(backdrops));
    // The early check time makes the view test below due in this same frame.
    if (!state->placed) *state = {.placed = true, .focus = target.focus, .yaw_offset = 0.0f, .last_check = -1.0f};
    // The exponential makes the easing independent of frame rate: one second covers about 59% of
    // the way, however many frames it has.
    const float t = 1.0f - std::exp(-focus_rate * dt);
    state->focus = target.focus * t + state->focus * (1.0f - t);

    const float dx = state->focus.x - course->axis.x;
    const float dz = state->focus.z - course->axis.z;
    const float reach = std::hypot(dx, dz);
    // Without backdrops the focus is placed on the axis itself, where there is no direction to
    // normalise, so a fixed yaw of a quarter turn stands in.
    const float base = std::isnormal(reach) ? std::atan2(dx / reach, dz / reach) : std::atan2(1.0f, 0.0f);
    const float aim = base + sway_size * std::sin(sway_speed * now);
    if (now - state->last_check > check_interval) {
        state->last_check = now;
        const ViewBlockers blockers{.collision = collision,
                                    .terrain = terrain,
                                    .over_water = !has_rock(course->site),
                                    .water_level = course->water_level};
        // The test uses the eased focus but the full target distance, which is where the cameras
        // are put below.
        state->yaw_offset = clear_yaw_offset(state->yaw_offset, [&](float offset) {
            return clear_view(state->focus, target.distance, aim + offset, blockers);
        });
    }
    const float wanted_yaw = aim + state->yaw_offset;
    for (auto [orbit] : cameras) {
        orbit.target.reset();
        orbit.focus = state->focus;
        orbit.distance = target.distance;
        orbit.pitch = flight_pitch;
        // Adding the short difference, rather than blending the two angles, keeps the camera from
        // spinning the long way round when the aim wraps past pi.
        orbit.yaw += turn_towards(orbit.yaw, wanted_yaw) * (1.0f - std::exp(-yaw_rate * dt));
    }
}

} // namespace halvoria
