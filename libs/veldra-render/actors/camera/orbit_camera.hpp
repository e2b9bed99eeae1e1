#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/input/keyboard.hpp"
#include "veldra-engine/input/mouse.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace veldra {
class App;
class Commands;
} // namespace veldra

namespace veldra::render {

/// Component: a camera that circles a point. Its transform follows these numbers in `RenderStep::OrbitCamera`.
struct OrbitCamera {
    /// Radians up or down that input may reach.
    static constexpr float steepest_pitch = 1.5f;

    Vec3 focus{0.0f};
    /// Radians. At 0 the camera stands on the +z side, so behind a unit of the same yaw.
    float yaw = 0.0f;
    /// Radians; positive looks down.
    float pitch = 0.25f;
    float distance = 10.0f;
    /// The range of zooming. The first must not exceed the second.
    float min_distance = 0.2f;
    float max_distance = 500.0f;

    /// The focus stays `target_height` above this entity.
    std::optional<Entity> target{};
    float target_height = 1.8f;
    /// Per second: how fast `PlayerControl` swings the camera behind a unit that runs forward.
    float turn_rate = 0.0f;

    /// Whether the user moves this camera at all.
    bool input = true;
    /// The arrow keys, Page Up and Down and the right stick move it too.
    bool keys = false;
    bool smooth_zoom = false;
    /// The one button that turns the view, which leaves none for panning.
    std::optional<MouseButton> button{};

    /// A camera that follows a target avoids walls in any case.
    bool avoid_walls = false;
    /// A height to stay above, besides the terrain.
    std::optional<float> floor{};

    /// The view that the R key restores.
    Vec3 home_focus{0.0f};
    float home_yaw = 0.0f;
    float home_pitch = 0.25f;
    float home_distance = 10.0f;

    /// The distance that a zoom is easing towards.
    std::optional<float> zoom_target{};
    /// The distance that walls leave, while they are checked.
    std::optional<float> eye_distance{};
    /// The target that `eye_distance` was found for, with its count of `Unit::placements`. Another target, or one
    /// that has been put elsewhere since, is viewed afresh: the walls of the old view say nothing of the new one.
    struct Viewed {
        Entity target;
        std::uint32_t placements = 0;

        bool operator==(const Viewed&) const = default;
    };
    std::optional<Viewed> viewed{};

    /// Where the camera stands when nothing is in the way.
    Vec3 position() const { return focus + rotation_yxz(yaw, -pitch, 0.0f) * (axis_z * distance); }
};

/// Resource, optional: how mouse and stick turn the view.
struct LookSettings {
    float sensitivity = 1.0f;
    bool invert_y = false;
    /// Keys that the player has bound to something else: the view's own keys leave them alone, so that a racer run
    /// with the arrow keys does not tip the view down as well.
    std::vector<KeyCode> taken{};

    bool operator==(const LookSettings&) const = default;
};

/// Spawns the game's camera with the listener for spatial sound. It looks at something that faces `yaw` from the
/// front, a little to one side.
Entity spawn_orbit_camera(Commands commands, Vec3 focus, float distance, float yaw);

struct OrbitCameraPlugin {
    void build(App& app);
};

} // namespace veldra::render
