#pragma once

#include "veldra-engine/ecs/entity.hpp"
#include "veldra-render/actors/cinematic/camera_path.hpp"

#include <cstdint>
#include <functional>
#include <variant>

// Times are in seconds, angles in radians.

namespace veldra::render {

/// A point in the anchor's frame.
struct LookAtPoint {
    Vec3 point{0.0f};
};

/// A point that travels along a path in the anchor's frame, in step with the camera.
struct LookAlongPath {
    CameraPath path;
};

struct LookAtEntity {
    Entity entity;
    /// In world space.
    Vec3 offset{0.0f};
    /// The time by which the aim lags.
    float smoothing = 0.0f;
};

/// Where the camera is going.
struct LookAhead {};

using ShotLook = std::variant<LookAtPoint, LookAlongPath, LookAtEntity, LookAhead>;

enum class ShotEasing : std::uint8_t { Linear, In, Out, InOut, Curve };

/// One camera move.
struct Shot {
    /// In the anchor's frame.
    CameraPath path{};
    ShotLook look{};
    float duration = 1.0f;
    /// From the time to the fraction of the path.
    ShotEasing easing = ShotEasing::Linear;
    /// For `ShotEasing::Curve`.
    std::vector<CurveKey> easing_curve{};
    /// Without keys the projection is left alone.
    std::vector<CurveKey> fov{};
    std::vector<CurveKey> roll{};

    std::optional<Entity> anchor{};
    bool turn_with_anchor = false;
    /// The time by which the frame lags behind the anchor. At zero it stays where the shot began; otherwise the camera
    /// also keeps in front of `ViewWalls`.
    float follow = 0.0f;

    /// The length of the dissolve from the previous shot.
    float blend = 0.0f;
    /// From and to black.
    float fade_in = 0.0f;
    float fade_out = 0.0f;
};

/// Where an entity stands, and its turn about the vertical.
struct AnchorFrame {
    Vec3 position{0.0f};
    Quat heading{1.0f, 0.0f, 0.0f, 0.0f};
};

using AnchorLookup = std::function<std::optional<AnchorFrame>(Entity)>;

/// What a shot remembers from frame to frame.
struct ShotState {
    bool started = false;
    std::optional<AnchorFrame> anchor{};
    std::optional<Vec3> aim{};
    /// From the aim, as far as walls allow.
    std::optional<float> pulled_in_distance{};
};

struct ShotPose {
    Vec3 position{0.0f};
    Vec3 target{0.0f};
    float roll = 0.0f;
    std::optional<float> fov{};
};

ShotPose evaluate_shot(const Shot& shot, ShotState& state, float time, float dt, const AnchorLookup& anchor_frame);

/// How black the picture is, from 0 to 1, at a time within the shot.
float fade_opacity(const Shot& shot, float time);

/// When each shot of a film begins. A dissolve makes it overlap the one before.
std::vector<float> shot_starts(std::span<const Shot> shots);

struct ShotTime {
    std::size_t index = 0;
    /// Since the shot began.
    float time = 0.0f;
};

struct ActiveShot {
    ShotTime shown;
    /// During a dissolve: the previous shot, and how much of the picture it still makes.
    std::optional<ShotTime> outgoing{};
    float outgoing_opacity = 0.0f;
};

/// Nothing for an empty film.
std::optional<ActiveShot> active_shot(std::span<const Shot> shots, float film_time);

} // namespace veldra::render
