// The camera's slow circle over the course while the loading screen is up and no take runs.
#pragma once

#include "base/prelude.hpp"
#include "base/title_clips.hpp"
#include "course/wanted_course.hpp"
#include "showcase/title_actors.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace veldra::render {
class WorldCollision;
class TerrainHeights;
} // namespace veldra::render

namespace halvoria::course {
struct Course;
}

namespace halvoria {

/// What the flight keeps from frame to frame.
struct FlightState {
    bool placed = false;
    Vec3 focus{0.0f};
    /// Radians turned aside from the aim, to see past what hides the subject.
    float yaw_offset = 0.0f;
    /// Seconds of game time of the last view check.
    float last_check = -1.0f;
};

/// The point to circle and the distance, around the densest group of backdrop racers or else the course's middle.
struct FlightTarget {
    Vec3 focus{0.0f};
    float distance = 0.0f;
};

FlightTarget flight_target(const course::Course& course, std::span<const Vec3> backdrops);

/// The environment that hides a view. Either may be absent, and then it hides nothing.
struct ViewBlockers {
    const render::WorldCollision* collision = nullptr;
    const render::TerrainHeights* terrain = nullptr;
    /// Views must pass over water, or low ground, beyond their first third.
    bool over_water = false;
    float water_level = 0.0f;
};

/// Whether an orbit camera at `yaw` around `focus` sees it.
bool clear_view(Vec3 focus, float distance, float yaw, const ViewBlockers& blockers);

/// The yaw offset that gives a clear view, as `clear` tells of an offset: the current one if it is clear, else the
/// first clear of a few turns either way from it, else none.
float clear_yaw_offset(float current, const std::function<bool(float offset)>& clear);

/// The difference from `from` to `to`, the short way round, in -pi to pi.
float turn_towards(float from, float to);

/// The translations of the backdrop racers.
std::vector<Vec3> backdrop_positions(const Query<const Transform, With<Backdrop>>& backdrops);

/// System, in `Loading`: circles the course of the chosen site while no take has the cameras.
void loading_flight(const GameClock& clock, const course::Course* course, const render::TerrainHeights* terrain,
                    const render::WorldCollision* collision, Query<const Transform, With<Backdrop>> backdrops,
                    const course::WantedCourse& wanted, const TitleClips& clips, Query<render::OrbitCamera> cameras,
                    Local<FlightState> state);

} // namespace halvoria
