#include "veldra-render/actors/camera/orbit_camera.hpp"

#include "veldra-base/easing.hpp"
#include "veldra-engine/audio/audio.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/input/axes.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

/// Added to the yaw of what a new camera looks at: a three-quarter view from the front.
constexpr float front_view_yaw = pi + 0.5f;

constexpr float radians_per_pixel = 0.006f;
/// Of the distance.
constexpr float pan_per_pixel = 0.0015f;
/// Radians per second.
constexpr float key_turn_rate = 1.8f;
constexpr float stick_yaw_rate = 3.0f;
constexpr float stick_pitch_rate = 1.8f;

constexpr float zoom_per_notch = 0.9f;
constexpr float pixels_per_notch = 40.0f;
/// Per second.
constexpr float zoom_ease_rate = 12.0f;
constexpr float key_zoom_rate = 1.5f;
constexpr float zoom_snap_distance = 0.01f;

/// From farther out a ray costs too much, and the view is an overview anyway.
constexpr float longest_wall_check = 60.0f;
/// Keeps the near plane out of walls and the ground.
constexpr float wall_gap = 0.25f;
constexpr float ground_gap = 0.3f;
constexpr float least_eye_distance = 0.2f;
/// Units per second. The camera jumps in at once, but would flicker along a fence if it jumped out too.
constexpr float slide_out_speed = 8.0f;

/// System parameter: all that moves a camera.
struct CameraInput {
    using Params = SystemParams<const MouseButtons&, const MouseMotion&, const MouseScroll&, const Keyboard&,
                                Query<const Gamepad>, const LookSettings*>;

    /// The factors from input to yaw and pitch.
    Vec2 look_scale() const {
        if (!settings) return Vec2(1.0f);
        return Vec2(1.0f, settings->invert_y ? -1.0f : 1.0f) * settings->sensitivity;
    }

    /// As `key_axis`, with a key that something else is bound to counting as released.
    float key_axis(KeyCode positive, KeyCode negative) const {
        const auto held = [&](KeyCode key) {
            return keyboard.pressed(key) &&
                   !(settings && std::ranges::find(settings->taken, key) != settings->taken.end());
        };
        return static_cast<float>(held(positive) - held(negative));
    }

    const MouseButtons& buttons;
    const MouseMotion& motion;
    const MouseScroll& scroll;
    const Keyboard& keyboard;
    Query<const Gamepad> gamepads;
    const LookSettings* settings;
};

void turn(OrbitCamera& camera, float yaw, float pitch) {
    camera.yaw += yaw;
    camera.pitch = std::clamp(camera.pitch + pitch, -OrbitCamera::steepest_pitch, OrbitCamera::steepest_pitch);
}

float within_zoom_range(const OrbitCamera& camera, float distance) {
    return std::min(std::max(distance, camera.min_distance), camera.max_distance);
}

void drag(OrbitCamera& camera, const Transform& view, bool following, const CameraInput& input) {
    const bool right = input.buttons.pressed(MouseButton::Right);
    const bool turns = camera.button ? input.buttons.pressed(*camera.button)
                                     : input.buttons.pressed(MouseButton::Left) || (right && following);
    const bool pans = !camera.button && (input.buttons.pressed(MouseButton::Middle) || (right && !following));
    const Vec2 pixels = input.motion.delta;
    if (turns) {
        const Vec2 angles = pixels * radians_per_pixel * input.look_scale();
        turn(camera, -angles.x, angles.y);
    }
    if (pans) camera.focus += (view.up() * pixels.y - view.right() * pixels.x) * (pan_per_pixel * camera.distance);
}

void zoom_by_wheel(OrbitCamera& camera, const MouseScroll& scroll) {
    if (scroll.delta.y == 0.0f) return;
    const float notches = scroll.unit == ScrollUnit::Pixel ? scroll.delta.y / pixels_per_notch : scroll.delta.y;
    const float factor = std::pow(zoom_per_notch, notches);
    if (camera.smooth_zoom) {
        camera.zoom_target = within_zoom_range(camera, factor * camera.zoom_target.value_or(camera.distance));
    } else {
        camera.distance = within_zoom_range(camera, factor * camera.distance);
    }
}

void ease_zoom(OrbitCamera& camera, float dt) {
    if (!camera.zoom_target) return;
    const float wanted = *camera.zoom_target;
    camera.distance = lerp(camera.distance, wanted, ease_fraction(zoom_ease_rate, dt));
    if (camera.smooth_zoom && std::abs(wanted - camera.distance) >= zoom_snap_distance) return;
    camera.distance = wanted;
    camera.zoom_target.reset();
}

void steer_by_keys(OrbitCamera& camera, const CameraInput& input, float dt) {
    turn(camera, input.key_axis(KeyCode::ArrowLeft, KeyCode::ArrowRight) * key_turn_rate * dt,
         input.key_axis(KeyCode::ArrowUp, KeyCode::ArrowDown) * key_turn_rate * dt);
    const Vec2 stick = first_deflected_stick(input.gamepads, &Gamepad::right_stick) * input.look_scale();
    turn(camera, -stick.x * stick_yaw_rate * dt, -stick.y * stick_pitch_rate * dt);
    if (const float away = input.key_axis(KeyCode::PageDown, KeyCode::PageUp); away != 0.0f) {
        camera.distance = within_zoom_range(camera, (1.0f + key_zoom_rate * away * dt) * camera.distance);
    }
}

void go_home(OrbitCamera& camera) {
    camera.focus = camera.home_focus;
    camera.yaw = camera.home_yaw;
    camera.pitch = camera.home_pitch;
    camera.distance = camera.home_distance;
}

void steer(OrbitCamera& camera, const Transform& view, bool following, const CameraInput& input, float dt) {
    if (!camera.input) return ease_zoom(camera, dt);
    drag(camera, view, following, input);
    zoom_by_wheel(camera, input.scroll);
    ease_zoom(camera, dt);
    if (camera.keys) steer_by_keys(camera, input, dt);
    if (!following && input.keyboard.just_pressed(KeyCode::KeyR)) go_home(camera);
}

Transform unhindered_view(const OrbitCamera& camera) {
    return Transform::from_translation(camera.position()).looking_at(camera.focus);
}

float eye_distance_before_walls(const OrbitCamera& camera, bool following, const WorldCollision& collision, float dt) {
    // A free camera's focus may well lie in the floor, so its ray starts a unit farther out.
    const float start = following ? 0.0f : std::min(1.0f / camera.distance, 0.5f);
    const Vec3 position = camera.position();
    const auto hit = collision_raycast(collision, camera.focus + (position - camera.focus) * start, position);
    const float allowed =
        hit ? std::max(camera.distance * lerp(start, 1.0f, *hit) - wall_gap, least_eye_distance) : camera.distance;
    return std::min(camera.eye_distance.value_or(camera.distance) + slide_out_speed * dt, allowed);
}

void keep_before_walls(OrbitCamera& camera, Transform& view, bool following, const WorldCollision* collision,
                       float dt) {
    const bool in_range = camera.distance > 0.0f && camera.distance <= longest_wall_check;
    if (!collision || !in_range || !(following || camera.avoid_walls)) return camera.eye_distance.reset();
    camera.eye_distance = eye_distance_before_walls(camera, following, *collision, dt);
    view.translation = camera.focus + (view.translation - camera.focus) * (*camera.eye_distance / camera.distance);
}

void keep_above_ground(const OrbitCamera& camera, Transform& view, const TerrainHeights* terrain) {
    const auto land = terrain ? terrain_ground_height(*terrain, view.translation.x, view.translation.z) : std::nullopt;
    const float lowest = std::max(land, camera.floor).value_or(-infinity) + ground_gap;
    if (view.translation.y >= lowest) return;
    view.translation.y = lowest;
    view.look_at(camera.focus);
}

/// Moves the focus to the target. After a change of target, or once the target has been put elsewhere, the camera
/// stands where the new view's walls let it at once, instead of sliding out from the wall of the old view, which left
/// it inside the hero for a second after a fall. The speed of the focus tells nothing: a slow frame turns a short
/// put-back into a slow move, and a long fall is fast.
void follow(OrbitCamera& camera, Vec3 focus, OrbitCamera::Viewed viewed) {
    if (camera.viewed != viewed) camera.eye_distance.reset();
    camera.viewed = viewed;
    camera.focus = focus;
}

void orbit_camera_update(Query<OrbitCamera, Mut<Transform>> cameras, Query<const Transform> targets,
                         Query<const Unit> units, CameraInput input, const TerrainHeights* terrain,
                         const WorldCollision* collision, const GameClock& clock) {
    for (auto [camera, transform] : cameras) {
        const Transform* target = camera.target ? targets.get(*camera.target) : nullptr;
        const bool following = target != nullptr;
        if (following) {
            const Unit* unit = units.get(*camera.target);
            follow(camera, target->translation + axis_y * camera.target_height,
                   {*camera.target, unit ? unit->placements : 0});
        } else {
            camera.viewed.reset();
        }
        steer(camera, *transform, following, input, clock.delta());

        Transform view = unhindered_view(camera);
        keep_before_walls(camera, view, following, collision, clock.delta());
        keep_above_ground(camera, view, terrain);
        transform.set(view);
    }
}

bool is_drag_button_held(const MouseButtons& buttons, std::optional<MouseButton> only) {
    return std::ranges::any_of(
        std::array{MouseButton::Left, MouseButton::Right, MouseButton::Middle},
        [&](MouseButton button) { return only.value_or(button) == button && buttons.pressed(button); });
}

bool is_cursor_inside(const Window& window) {
    const auto cursor = window.cursor_position;
    return cursor && all(greaterThanEqual(*cursor, Vec2(0.0f))) && all(lessThan(*cursor, Vec2(window.size)));
}

/// Hides and holds the cursor during a drag of the view, so that the drag does not end at the screen's edge.
void orbit_cursor_grab(Query<const OrbitCamera, const Camera> cameras, const MouseButtons& buttons,
                       const MouseMotion& motion, const UiPointer* pointer, Mut<Window> window, Local<bool> grabbed) {
    const OrbitCamera* shown = nullptr;
    bool takes_input = false;
    for (auto [orbit, camera] : cameras.in_spawn_order()) {
        if (!camera.is_active) continue;
        if (!shown) shown = &orbit;
        takes_input |= orbit.input;
    }
    const bool drag_begins = takes_input && motion.delta != Vec2(0.0f) && is_cursor_inside(*window) &&
                             !(pointer && pointer->over_interface());
    const bool grabs = is_drag_button_held(buttons, shown ? shown->button : std::nullopt) && (*grabbed || drag_begins);
    if (grabs == std::exchange(*grabbed, grabs)) return;
    window.edit().cursor.visible = !grabs;
    window.edit().cursor.locked = grabs;
}

} // namespace

Entity spawn_orbit_camera(Commands commands, Vec3 focus, float distance, float yaw) {
    OrbitCamera orbit{.home_focus = focus, .home_yaw = yaw + front_view_yaw, .home_distance = distance};
    go_home(orbit);
    Camera camera;
    // The world's textures are painted in their final colours.
    camera.tone_mapping = false;
    camera.dithering = false;
    return commands.spawn(orbit, std::move(camera), unhindered_view(orbit), AudioListener{});
}

void OrbitCameraPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    app.add(PreUpdate, group(orbit_cursor_grab).after(Stage::Input).after(Stage::Picking));
    app.add(PostUpdate, group(orbit_camera_update).in_set(RenderStep::OrbitCamera));
}

} // namespace veldra::render
