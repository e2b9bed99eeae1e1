#include "veldra-render/actors/units/player_control.hpp"

#include "veldra-base/easing.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/input/axes.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/steps.hpp"

#include <optional>
#include <vector>

namespace veldra::render {
namespace {

/// Radians per second.
constexpr float key_turn_rate = pi;
/// Deflection of the stick from which the unit runs.
constexpr float stick_run_threshold = 0.55f;

/// What the player asks for in one frame. The axes go from -1 to 1.
struct Controls {
    float forward = 0.0f;
    /// Left is positive.
    float turn = 0.0f;
    /// Right is positive.
    float strafe = 0.0f;
    float climb = 0.0f;
    Vec2 stick{0.0f};
    bool walk = false;
    bool jump = false;
    /// The left mouse button: the camera moves alone.
    bool looks_around = false;
    /// The right mouse button: the unit faces where the camera does.
    bool steers_by_camera = false;
};

Controls read_controls(const ControlKeys& keys, const Keyboard& keyboard, const MouseButtons& mouse,
                       Query<const Gamepad> gamepads) {
    Controls controls{
        .forward = key_axis(keyboard, keys.forward, keys.back),
        .turn = key_axis(keyboard, keys.turn_left, keys.turn_right),
        .strafe = key_axis(keyboard, keys.strafe_right, keys.strafe_left),
        .climb = key_axis(keyboard, keys.jump, keys.descend),
        .stick = first_deflected_stick(gamepads, &Gamepad::left_stick),
        .walk = keyboard.any_pressed({keys.walk, KeyCode::ShiftRight}),
        .jump = keyboard.just_pressed(keys.jump),
        .looks_around = mouse.pressed(MouseButton::Left),
        .steers_by_camera = mouse.pressed(MouseButton::Right),
    };
    if (controls.steers_by_camera) controls.strafe -= std::exchange(controls.turn, 0.0f);
    for (auto [gamepad] : gamepads)
        controls.jump |= gamepad.just_pressed(GamepadButton::South);
    return controls;
}

/// Autorun, and the unit that it was last kept for.
struct Autorun {
    bool on = false;
    std::optional<Entity> driven{};
};

/// A unit that comes under control after another starts without autorun: a run switched on in one race, or by the
/// key pressed in a menu, would carry the next race's hero off the start by itself. The same unit given back its
/// control, as after a pause, runs on, and so does one that the key was pressed for while it awaited control.
void hand_autorun_to(Autorun& autorun, std::optional<Entity> unit) {
    if (!unit || unit == autorun.driven) return;
    autorun.on = false;
    autorun.driven = unit;
}

std::optional<Entity> first_of(const std::vector<Entity>& entities) {
    return entities.empty() ? std::nullopt : std::optional(entities.front());
}

/// Runs forward under autorun, and while both mouse buttons are held.
void apply_autorun(Controls& controls, bool& autorun, const ControlKeys& keys, const Keyboard& keyboard,
                   const MouseButtons& mouse) {
    if (keyboard.just_pressed(keys.autorun) || mouse.just_pressed(MouseButton::Back)) autorun = !autorun;
    const bool both_buttons = controls.looks_around && controls.steers_by_camera;
    if (both_buttons || keyboard.any_just_pressed({keys.forward, keys.back})) autorun = false;
    if (both_buttons || (autorun && controls.forward == 0.0f)) controls.forward = 1.0f;
}

/// The unit's new yaw. Unless a mouse button holds the camera, that turns along and swings in behind.
float turn_with_camera(float yaw, OrbitCamera* camera, const Controls& controls, float dt) {
    if (controls.steers_by_camera) return camera ? camera->yaw : yaw;
    const float turn = controls.turn * key_turn_rate * dt;
    yaw += turn;
    if (camera && !controls.looks_around) {
        camera->yaw += turn;
        if (controls.forward > 0.0f && camera->turn_rate > 0.0f) {
            camera->yaw += wrap_angle(yaw - camera->yaw) * ease_fraction(camera->turn_rate, dt);
        }
    }
    return yaw;
}

Vec3 flight_direction(const Controls& controls, float yaw, float camera_pitch) {
    const Vec3 ahead = rotation_yxz(yaw, -camera_pitch, 0.0f) * -axis_z;
    const Vec3 right = rotation_y(yaw) * axis_x;
    return normalize_or_zero(ahead * controls.forward + right * controls.strafe + axis_y * controls.climb);
}

void drive(Unit& unit, Transform& transform, OrbitCamera* camera, Controls controls, float dt) {
    float yaw = turn_with_camera(transform.yaw(), camera, controls, dt);
    if (controls.stick != Vec2(0.0f) && controls.forward == 0.0f && controls.strafe == 0.0f) {
        // Up on the stick is away from the camera.
        yaw = (camera ? camera->yaw : yaw) + std::atan2(-controls.stick.x, controls.stick.y);
        controls.forward = 1.0f;
        controls.walk |= length(controls.stick) < stick_run_threshold;
    }
    transform.rotation = rotation_y(yaw);

    const Vec3 direction = unit.flying
                               ? flight_direction(controls, yaw, camera ? camera->pitch : 0.0f)
                               : transform.rotation * normalize_or_zero(Vec3(controls.strafe, 0.0f, -controls.forward));
    unit.steer(direction, controls.walk ? walk_gait : run_gait);
    if (controls.jump && !unit.flying) unit.jump();
}

OrbitCamera* camera_following(Query<Mut<OrbitCamera>> cameras, Entity unit) {
    for (auto [camera] : cameras.in_spawn_order()) {
        if (camera->target == unit) return &camera.edit();
    }
    return nullptr;
}

void player_controller(Query<Entity, Unit, Transform, With<PlayerControl>> players,
                       Query<Entity, With<AwaitsControl>> awaiting, Query<Mut<OrbitCamera>> cameras,
                       const ControlKeys* chosen_keys, const Keyboard& keyboard, const MouseButtons& mouse,
                       Query<const Gamepad> gamepads, const GameClock& clock, Local<Autorun> autorun) {
    const ControlKeys keys = chosen_keys ? *chosen_keys : ControlKeys{};
    Controls controls = read_controls(keys, keyboard, mouse, gamepads);
    // Kept for the first unit under control, else for the first that is about to come under it.
    hand_autorun_to(*autorun, first_of(players.entities()).or_else([&] { return first_of(awaiting.entities()); }));
    apply_autorun(controls, autorun->on, keys, keyboard, mouse);
    for (auto [entity, unit, transform] : players) {
        drive(unit, transform, camera_following(cameras, entity), controls, clock.delta());
    }
}

/// Water mirrors the world around it from the picture drawn before it, which only a camera with transmission keeps.
void ensure_camera_transmission(Query<Entity, With<OrbitCamera>, Without<ScreenTransmission>> cameras,
                                Commands commands) {
    for (auto [camera] : cameras) {
        commands.entity(camera).insert(ScreenTransmission{.steps = 1, .quality = TransmissionQuality::Medium});
    }
}

} // namespace

void PlayerControlPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    app.add(Update, group(player_controller).in_set(RenderStep::PlayerControl));
    app.add(Update, ensure_camera_transmission);
}

} // namespace veldra::render
