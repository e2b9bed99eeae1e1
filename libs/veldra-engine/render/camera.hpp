#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/color.hpp"
#include "veldra-engine/render/frustum.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/scene/visibility.hpp"

#include <cstdint>
#include <optional>

namespace veldra {

struct Image;

/// The factor from light to picture. With it, a sun of 3800 pi lux or an ambient light of 3800 shows a matt surface
/// in exactly its own colour.
inline constexpr float default_exposure = 1.0f / 3800.0f;

/// A perspective projection. Its aspect ratio is always that of the target.
struct Projection {
    /// Vertical, in radians.
    float fov = pi / 4;
    float near_plane = 0.1f;
    /// Meshes wholly beyond it are culled. Nothing is cut off there, since depth reaches to infinity.
    float far_plane = 1000;

    /// Reversed depth: 1 at the near plane, 0 at infinity.
    Mat4 clip_from_view(float aspect_ratio) const;

    bool operator==(const Projection&) const = default;
};

struct Ray {
    Vec3 origin{0.0f};
    /// Of unit length.
    Vec3 direction{0.0f, 0.0f, -1.0f};

    Vec3 at(float distance) const { return origin + direction * distance; }
};

/// Component: draws what lies along the entity's forward axis (-z) and shares a render layer with it, and then the
/// interface roots that belong to it. Every field may change at any time.
struct Camera {
    using Requires = Required<Transform, Frustum, InheritedVisibility>;

    bool is_active = true;
    /// Lower orders draw first; ties go by spawn order.
    int order = 0;
    /// An `Image::render_target`, or empty for the window.
    Handle<Image> target;
    /// Nothing draws over what the target holds. A camera that clears spares the work of all before it on its target.
    std::optional<Color> clear_color = Color::hex(0x202226);
    Projection projection;
    /// False draws the interface alone.
    bool draws_meshes = true;
    /// Four samples a pixel. The interface smooths its own edges and is not affected.
    bool multisampling = true;
    /// Rolls highlights off instead of clipping them.
    bool tone_mapping = true;
    /// Hides banding in smooth gradients.
    bool dithering = true;
    float exposure = default_exposure;

    /// The target's size in physical pixels, and their number to a logical one (1 for an image). The engine writes
    /// both in `PostUpdate`, before `Stage::UiPrepare`; the size is zero until then.
    UVec2 target_size{0u};
    float scale_factor = 1;

    /// A camera that draws only the interface, over what earlier cameras drew.
    static Camera overlay(int order = 1) {
        return {.order = order, .clear_color = std::nullopt, .draws_meshes = false};
    }

    Vec2 logical_size() const { return Vec2(target_size) / scale_factor; }
    float aspect_ratio() const;
    Mat4 clip_from_world(const GlobalTransform& place) const;
    Frustum frustum(const GlobalTransform& place) const;

    /// Logical pixels from the top left, possibly outside the target. Nothing for a point before the near plane.
    std::optional<Vec2> world_to_viewport(const GlobalTransform& place, Vec3 point) const;

    /// The ray through a point in logical pixels, starting on the near plane. Nothing while the size is unknown.
    std::optional<Ray> viewport_to_world(const GlobalTransform& place, Vec2 point) const;
};

/// Component of a camera: while an interface covers the whole of its target, as a loading screen does, the camera is
/// not drawn but still asks for the pipelines of what it sees and, on a software device, rehearses their first draws
/// (`RenderStats::is_preparing`), so that the picture shows without a wait once the screen lifts. What it sees
/// meanwhile costs its pipelines whether it is shown later or not.
struct PreparesWhileCovered {};

/// Component of a camera that draws only at times, as a studio behind the menus does. While `resting` and the camera
/// is inactive, the pipelines that it alone has drawn with are let go: on a software device each holds megabytes of
/// the driver's compiled code in the process. Once `resting` turns false they are compiled again in the background,
/// so a camera woken some seconds before it is turned on finds them ready.
struct RestsPipelines {
    bool resting = false;

    bool operator==(const RestsPipelines&) const = default;
};

/// How many taps a blurred reading of the picture behind a material takes: 4, 8, 16 or 32.
enum class TransmissionQuality : std::uint8_t { Low, Medium, High, Ultra };

/// Component of a camera: materials that `reads_scene` see the picture drawn before them. Without it they see black,
/// and `scene_is_copied` tells them so.
struct ScreenTransmission {
    /// Copies of the picture, spread evenly over the readers, back to front. A reader shows the readers behind it only
    /// from a later copy than theirs, so one copy hides them all and as many copies as readers show every one. Each
    /// copy costs a pass over the whole target; 0 copies nothing.
    std::uint32_t steps = 1;
    TransmissionQuality quality = TransmissionQuality::Medium;

    bool operator==(const ScreenTransmission&) const = default;
};

/// Component of a camera: colours fade into `color` between two distances. Its alpha is the fog's greatest density.
struct DistanceFog {
    Color color = Color::white;
    float start = 0;
    float end = 100;

    bool operator==(const DistanceFog&) const = default;
};

} // namespace veldra
