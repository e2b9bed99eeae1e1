#pragma once

#include "editor/apply.hpp"
#include "editor/editor_state.hpp"
#include "editor/placing.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"

#include <functional>
#include <optional>
#include <span>

// The editor's camera: orbit, pan, zoom, gliding to a point, and a view kept free of terrain and buildings.
namespace halvoria::editor {

/// A segment through the scene: whether something hides its far end from its near one.
using SegmentBlocked = std::function<bool(Vec3 from, Vec3 to)>;

/// Whether the collision (the segment test), or the terrain more than 5 m from `near`, blocks the view.
bool view_blocked(const SegmentBlocked& collision, const TerrainHeight& terrain, Vec3 near, Vec3 far);

/// A yaw and pitch near the given ones from which the focus can be seen.
struct ViewAngles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};
std::optional<ViewAngles> find_clear_view(const SegmentBlocked& collision, const TerrainHeight& terrain, Vec3 focus,
                                          float yaw, float pitch, float distance);

/// Where an orbit camera with these values stands.
Vec3 orbit_position(Vec3 focus, float yaw, float pitch, float distance);

/// One orbit camera with what the editor reads of it.
struct EditorCamera {
    render::OrbitCamera* orbit = nullptr;
    bool active = false;
    /// From its world transform.
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, -1.0f};
};

/// What the camera step reads of this frame's input.
struct CameraInput {
    bool right_held = false;
    bool middle_held = false;
    Vec2 motion{0.0f};
    /// Lines; pixels count as pixels / 40.
    float wheel = 0.0f;
    bool wheel_moved = false;
    bool keys_w = false, keys_a = false, keys_s = false, keys_d = false;
    bool home = false;
    bool ctrl = false;
    bool shift = false;
    float dt = 0.0f;
};

/// Moves the cameras and the next piece's height from the input; gives the active camera's view directions.
ViewDirections camera_step(Editor& editor, std::span<EditorCamera> cameras, const CameraInput& input,
                           const SegmentBlocked* collision, const TerrainHeight& terrain);

/// The horizontal forward and right of a camera that looks along `forward`; the defaults when it looks straight down.
ViewDirections view_of(Vec3 forward);

} // namespace halvoria::editor
