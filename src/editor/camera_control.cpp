/*
 * Turns a frame of mouse and key input into new orbit values for the editor's cameras, and looks
 * for angles at which terrain and buildings do not hide the focus. camera_step applies the
 * player's orbiting, panning and zooming first, then the glide to editor.camera.look_at, and last
 * the check that runs while editor.camera.clear_view_time lasts. Glide and check share
 * find_clear_view, which tests places from orbit_position with view_blocked. Their state lives in
 * the Editor, so panning or key movement ends both for the whole group of cameras.
 */
#include "editor/camera_control.hpp"

#include "course/site.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace halvoria::editor {
namespace {

/// Radians per pixel of dragging with the right button.
constexpr float orbit_rate = 0.006f;
constexpr float lowest_pitch = -0.2f;
// Stays short of a right angle (1.57), so a drag cannot carry the camera over the top of the
// focus.
constexpr float highest_pitch = 1.45f;
/// Focus metres per pixel of panning, per metre of distance.
constexpr float pan_rate = 0.0016f;
/// Distance factor per wheel line.
constexpr float zoom_step = 0.88f;
constexpr float nearest = 4.0f;
constexpr float farthest = 220.0f;
constexpr float lift_step = 0.5f;
constexpr float lowest_lift = -12.0f;
constexpr float highest_lift = 8.0f;
/// How fast the focus glides to a requested point: the share left after one second is e^-4.
constexpr float glide_rate = 4.0f;
constexpr float glide_done = 0.05f;
constexpr float glide_pitch = 0.78f;
constexpr float glide_distance = 24.0f;
/// Terrain nearer than this to the near end does not hide the view; it rises this much above the line to count.
constexpr float terrain_free_radius = 5.0f;
constexpr float terrain_margin = 1.0f;
constexpr float terrain_sample_spacing = 0.75f;

// Radians added to the wanted yaw, small turns first and to either side in turn, so the first
// clear view found stays close to the wanted one.
constexpr std::array<float, 12> yaw_offsets{0.4f, -0.4f, 0.8f, -0.8f, 1.2f, -1.2f,
                                            1.6f, -1.6f, 2.1f, -2.1f, 2.6f, -2.6f};

// A metre from the focus towards the camera, so that what stands right at the focus does not count
// as hiding it. At 24 m the share is 1/24; below 2 m it is capped at half the way.
Vec3 near_point(Vec3 focus, Vec3 camera, float distance) {
    return focus + (camera - focus) * std::min(1.0f / std::max(distance, 1.0f), 0.5f);
}

} // namespace

// Yaw 0 puts the camera on the +z side and a growing yaw turns it towards +x; the atan2 in
// camera_step relies on this.
Vec3 orbit_position(Vec3 focus, float yaw, float pitch, float distance) {
    return focus + distance * Vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
}

bool view_blocked(const SegmentBlocked& collision, const TerrainHeight& terrain, Vec3 near, Vec3 far) {
    if (collision && collision(near, far)) return true;
    if (!terrain) return false;
    const float length = distance(near, far);
    // At least one step, so the division below holds when both ends meet. A 23 m line gets 31
    // steps, and the far end is tested after them.
    const auto count = std::max(1, static_cast<int>(std::ceil(length / terrain_sample_spacing)));
    const auto hides = [&](Vec3 q) {
        if (horizontal_distance(q, near) <= terrain_free_radius) return false;
        const auto ground = terrain(q.x, q.z);
        return ground && *ground > q.y + terrain_margin;
    };
    for (int i = 0; i < count; ++i) {
        if (hides(near + (far - near) * (static_cast<float>(i) / static_cast<float>(count)))) return true;
    }
    return hides(far);
}

std::optional<ViewAngles> find_clear_view(const SegmentBlocked& collision, const TerrainHeight& terrain, Vec3 focus,
                                          float yaw, float pitch, float distance) {
    // Steeper views come after the yaws at the wanted pitch have failed: from 0.78 the passes use
    // 0.78, 1.0 and 1.3. A pitch steeper than these is not lowered.
    for (const float p : {pitch, std::max(pitch, 1.0f), std::max(pitch, 1.3f)}) {
        for (int k = -1; k < static_cast<int>(yaw_offsets.size()); ++k) {
            const float y = k < 0 ? yaw : yaw + yaw_offsets[static_cast<std::size_t>(k)];
            const Vec3 camera = orbit_position(focus, y, p, distance);
            if (!view_blocked(collision, terrain, near_point(focus, camera, distance), camera)) return ViewAngles{y, p};
        }
    }
    return std::nullopt;
}

ViewDirections view_of(Vec3 forward) {
    const Vec2 flat(forward.x, forward.z);
    if (!(length(flat) > 1e-4f)) return {};
    const Vec2 f = normalize(flat);
    return {.forward = {f.x, 0.0f, f.y}, .right = {-f.y, 0.0f, f.x}};
}

ViewDirections camera_step(Editor& editor, std::span<EditorCamera> cameras, const CameraInput& input,
                           const SegmentBlocked* collision, const TerrainHeight& terrain) {
    const bool skip = !input.wheel_moved || editor.over_panel;
    if (input.shift && !skip)
        editor.placing.lift =
            std::clamp(editor.placing.lift + lift_step * signum(input.wheel), lowest_lift, highest_lift);

    bool user_moved = false;
    for (EditorCamera& camera : cameras) {
        render::OrbitCamera& orbit = *camera.orbit;
        orbit.button.reset();
        orbit.avoid_walls = true;
        if (input.right_held) {
            orbit.yaw -= input.motion.x * orbit_rate;
            orbit.pitch = std::clamp(orbit.pitch + input.motion.y * orbit_rate, lowest_pitch, highest_pitch);
        }
        // Taken from the transform passed in, so a yaw changed just above does not turn these
        // directions yet.
        const ViewDirections own = view_of(camera.forward);
        if (input.middle_held && input.motion != Vec2(0.0f)) {
            const float k = orbit.distance * pan_rate;
            orbit.focus += (-camera.right * input.motion.x + own.forward * input.motion.y) * k;
            user_moved = true;
        }
        if (!input.shift && !skip)
            orbit.distance = std::clamp(orbit.distance * std::pow(zoom_step, input.wheel), nearest, farthest);
        if (editor.typing == Typing::None && !input.ctrl) {
            const float a = static_cast<float>(input.keys_w) - static_cast<float>(input.keys_s);
            const float b = static_cast<float>(input.keys_d) - static_cast<float>(input.keys_a);
            if (a != 0.0f || b != 0.0f) {
                const float speed = std::clamp(orbit.distance * 0.8f, 8.0f, 60.0f) * input.dt;
                orbit.focus += (own.forward * a + own.right * b) * speed;
                user_moved = true;
            }
            if (input.home && !editor.course.route.empty()) orbit.focus = editor.course.route.back().position;
        }
        if (editor.camera.look_at) {
            const Vec3 target = *editor.camera.look_at;
            if (editor.camera.frame_all) {
                const course::Site& site = course::site_row(editor.course.site);
                // Puts the camera beyond the target as seen from the rock or start point, so it
                // looks back across the target to that point. The site's axes are swapped and
                // negated to give world x and z. Within 1 m the direction means little and the yaw
                // stays.
                const Vec2 axis = site.rock ? site.rock->point : site.start_point;
                const Vec2 offset = xz(target) - Vec2(-axis.y, -axis.x);
                if (length(offset) > 1.0f) orbit.yaw = std::atan2(offset.x, offset.y);
            }
            float least = 20.8f;
            if (editor.placing.zone && !editor.placing.zone->radii.empty())
                least = *std::ranges::max_element(editor.placing.zone->radii) * 2.6f;
            // Distance and pitch are raised to their least values, not lowered. A zone whose
            // largest radius is 10 asks for 26 m; without a zone, glide_distance outweighs the
            // 20.8.
            orbit.distance = std::max({orbit.distance, least, glide_distance});
            orbit.pitch = std::max(orbit.pitch, glide_pitch);
            // Judged from the target, not from the passing focus, so the angles suit the place
            // where the glide ends.
            if (collision) {
                if (const auto clear =
                        find_clear_view(*collision, terrain, target, orbit.yaw, orbit.pitch, orbit.distance)) {
                    orbit.yaw = clear->yaw;
                    orbit.pitch = clear->pitch;
                }
            }
            // The exponential makes the glide independent of the frame rate: two half steps leave
            // the same share as a whole one. It merely comes closer, so the snap below ends it.
            const float keep = std::exp(-glide_rate * input.dt);
            orbit.focus = orbit.focus * keep + target * (1.0f - keep);
            if (distance(orbit.focus, target) < glide_done) orbit.focus = target;
        }
    }

    // Read before the time is changed, so the frame that uses up or cancels the time still gets
    // its check.
    const bool clearing = editor.camera.clear_view_time > 0.0f;
    if (clearing) editor.camera.clear_view_time = user_moved ? 0.0f : editor.camera.clear_view_time - input.dt;
    if (clearing && collision) {
        for (EditorCamera& camera : cameras) {
            render::OrbitCamera& orbit = *camera.orbit;
            const Vec3 at = orbit_position(orbit.focus, orbit.yaw, orbit.pitch, orbit.distance);
            if (!view_blocked(*collision, terrain, near_point(orbit.focus, at, orbit.distance), at)) continue;
            if (const auto clear =
                    find_clear_view(*collision, terrain, orbit.focus, orbit.yaw, orbit.pitch, orbit.distance)) {
                orbit.yaw = clear->yaw;
                orbit.pitch = clear->pitch;
            }
        }
    }

    if (editor.camera.look_at) {
        // Cleared after the loop, so the cameras share the framing yaw in one frame and later
        // frames do not undo the player's orbiting.
        editor.camera.frame_all = false;
        const Vec3 target = *editor.camera.look_at;
        const bool arrived = std::ranges::all_of(
            cameras, [&](const EditorCamera& camera) { return distance(camera.orbit->focus, target) <= glide_done; });
        if (user_moved || arrived) editor.camera.look_at.reset();
    }

    for (const EditorCamera& camera : cameras) {
        if (camera.active) return view_of(camera.forward);
    }
    return {};
}

} // namespace halvoria::editor
