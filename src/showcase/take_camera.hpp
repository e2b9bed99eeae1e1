// The camera of a title take: it keeps the leaders in the picture from outside the course, and moves smoothly.
#pragma once

#include "base/mode.hpp"
#include "base/prelude.hpp"
#include "base/title_clips.hpp"
#include "veldra-base/math.hpp"

#include <optional>
#include <span>

namespace halvoria::course {
struct Course;
}

namespace halvoria {

/// Where an orbit camera must stand to see `focus` from `eye`, in its own terms.
struct OrbitView {
    Vec3 focus{0.0f};
    float distance = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
};

/// The view from `eye` to `focus`, pulled in front of a wall met at `hit` (the fraction of the way from the focus).
OrbitView take_view(Vec3 focus, Vec3 eye, std::optional<float> hit);

/// Moves the take's camera towards the view of the racers at `racers`. Does nothing without racers.
void take_camera_step(TitleClips::Take& take, std::span<const Vec3> racers, const course::Course& course, Mode mode,
                      float dt);

} // namespace halvoria
