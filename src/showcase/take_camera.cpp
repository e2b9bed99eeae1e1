#include "showcase/take_camera.hpp"

#include "course/course.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvoria {
namespace {

/// How the camera stands to the pack in each filmed mode.
struct Framing {
    /// How far it turns from straight outward towards the side the route winds to.
    float side_weight = 0.0f;
    /// Metres above the focus.
    float height = 0.0f;
    /// Metres from the pack, at the least.
    float nearest = 0.0f;
};

Framing framing_of(Mode mode) {
    switch (mode) {
    case Mode::Endlos: return {0.4f, 8.0f, 14.0f};
    case Mode::Solo: return {0.5f, 3.5f, 10.0f};
    default: return {0.7f, 6.0f, 15.0f};
    }
}

/// Metres below the highest racer at which racers stop counting, and over which their weight rises to full.
constexpr float weight_floor = 9.0f;
constexpr float weight_band = 5.0f;
/// Metres above the pack that the camera looks at.
constexpr float focus_lift = 0.8f;
/// The distance grows with the pack's spread by this factor, plus this margin in metres.
constexpr float spread_factor = 1.6f;
constexpr float spread_margin = 5.0f;
/// A fall pulls the focus down at most this many metres a second, and this many metres in one frame.
constexpr float fall_speed = 100.0f;
constexpr float fall_step = 8.0f;
/// Seconds of the longest frame that the fall speed counts.
constexpr float longest_frame = 0.1f;
/// Route segments either side of the pack's nearest node that tell which way the route winds.
constexpr std::size_t winding_window = 12;
/// Per second: how fast the camera's place and its focus follow their targets.
constexpr float place_rate = 0.6f;
constexpr float focus_rate = 1.4f;
/// A wall pulls the camera to this share of the way to its hit, and never closer than this share.
constexpr float wall_pull = 0.92f;
constexpr float wall_least = 0.15f;
/// Metres.
constexpr float least_orbit = 0.5f;

/// The larger value, where a NaN counts as absent.
float larger(float a, float b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

float ease(float dt, float rate) {
    return 1.0f - std::exp(-rate * dt);
}

/// Positive when the route around `nearest` runs anticlockwise about the axis, seen from above in engine terms.
float winding_near(const course::Course& course, std::size_t nearest) {
    const std::size_t n = course.route.size();
    const std::size_t first = nearest > winding_window ? nearest - winding_window : 0;
    const std::size_t last = std::min(nearest + winding_window, n - 1);
    const float ax = course.axis.x;
    const float az = course.axis.z;
    float sum = 0.0f;
    for (std::size_t j = first; j < last; ++j) {
        const Vec3 a = course.route[j].position;
        const Vec3 b = course.route[j + 1].position;
        sum += (b.z - az) * (a.x - ax) - (b.x - ax) * (a.z - az);
    }
    return sum;
}

std::size_t nearest_node(const course::Course& course, Vec3 point) {
    std::size_t best = 0;
    float best_distance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < course.route.size(); ++i) {
        const float d = distance(course.route[i].position, point);
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

OrbitView take_view(Vec3 focus, Vec3 eye, std::optional<float> hit) {
    if (hit) eye = focus + (eye - focus) * std::max(wall_pull * *hit, wall_least);
    const Vec3 away = eye - focus;
    const float d = std::max(length(away), least_orbit);
    return {.focus = focus,
            .distance = d,
            .yaw = std::atan2(away.x / d, away.z / d),
            .pitch = std::asin(std::clamp(away.y / d, -1.0f, 1.0f))};
}

void take_camera_step(TitleClips::Take& take, std::span<const Vec3> racers, const course::Course& course, Mode mode,
                      float dt) {
    if (racers.empty()) return;
    const Framing framing = framing_of(mode);

    float top = -std::numeric_limits<float>::infinity();
    for (const Vec3& p : racers)
        top = larger(top, p.y);
    const float base = top - weight_floor;
    float total = 0.0f;
    Vec3 weighted(0.0f);
    for (const Vec3& p : racers) {
        const float w = std::clamp((p.y - base) / weight_band, 0.0f, 1.0f);
        total += w;
        weighted += p * w;
    }
    total = std::max(total, 0.001f);
    const float cx = weighted.x / total;
    const float cz = weighted.z / total;
    float y = weighted.y / total;
    if (take.camera_placed) {
        const float was = take.focus.y;
        y = larger(y, was - fall_speed * std::min(dt, longest_frame));
        y = larger(y, was - fall_step);
    }
    float spread = 0.0f;
    for (const Vec3& p : racers)
        if (std::clamp((p.y - base) / weight_band, 0.0f, 1.0f) > 0.5f)
            spread = larger(spread, std::hypot(p.x - cx, p.z - cz));

    const Vec3 target_focus(cx, y + focus_lift, cz);
    Vec2 outward(cx - course.axis.x, cz - course.axis.z);
    const float outward_length = length(outward);
    outward = std::isnormal(outward_length) ? outward / outward_length : Vec2(1.0f, 0.0f);

    const std::size_t nearest = course.route.empty() ? 0 : nearest_node(course, Vec3(cx, y, cz));
    const float winding = course.route.empty() ? 0.0f : winding_near(course, nearest);
    const Vec2 side = winding >= 0.0f ? Vec2(-outward.y, outward.x) : Vec2(outward.y, -outward.x);
    Vec2 view = outward - framing.side_weight * side;
    const float view_length = length(view);
    view = std::isnormal(view_length) ? view / view_length : outward;

    const float reach = std::max(framing.nearest, spread * spread_factor + spread_margin);
    const Vec3 target_place(cx + view.x * reach, y + focus_lift + framing.height, cz + view.y * reach);
    if (!take.camera_placed) {
        take.camera_position = target_place;
        take.focus = target_focus;
    } else {
        take.camera_position += (target_place - take.camera_position) * ease(dt, place_rate);
        take.focus += (target_focus - take.focus) * ease(dt, focus_rate);
    }
    take.camera_placed = true;
}

} // namespace halvoria
