#pragma once

#include "veldra-base/math.hpp"

#include <optional>
#include <span>
#include <vector>

namespace veldra {

/// Exposure compensation as a function of scene brightness, both in exposure values (EV, powers of two): straight
/// lines between points, and level beyond the ends. The default curve is zero everywhere.
class CompensationCurve {
public:
    CompensationCurve() = default;

    /// From (brightness, compensation) pairs. Nothing unless there are two or more, all finite, and the brightness
    /// never falls.
    static std::optional<CompensationCurve> from_points(std::vector<Vec2> points);

    float at(float brightness) const;

    bool operator==(const CompensationCurve&) const = default;

private:
    std::vector<Vec2> points_;
};

/// Component of a camera: it draws in high dynamic range, meters the picture, and drifts towards the exposure
/// `compensation.at(brightness) - brightness`. That costs one more full-screen pass.
struct AutoExposure {
    /// The span of the histogram, as log2 of luminance.
    float min_brightness = -8;
    float max_brightness = 8;
    /// Only the pixels between these two ranks, darkest first, are averaged.
    float filter_low = 0.1f;
    float filter_high = 0.9f;
    /// EV per second, towards a brighter and towards a darker exposure.
    float speed_brighten = 3;
    float speed_darken = 1;
    /// Within this many EV of the goal, the approach slows exponentially.
    float exponential_transition_distance = 1.5f;
    CompensationCurve compensation;

    /// The mean log2 luminance of pixels given in linear light.
    float meter(std::span<const Vec3> pixels) const;

    /// The exposure in EV that follows `exposure` after `seconds` in a scene of that `brightness`.
    float adapt(float exposure, float brightness, float seconds) const;

    bool operator==(const AutoExposure&) const = default;
};

} // namespace veldra
