#pragma once

#include <cmath>

namespace veldra {

/// The share of the remaining way that something easing at `rate` per second covers in `dt`, whatever the frame rate.
/// All of it when `rate` is not finite.
inline float ease_fraction(float rate, float dt) {
    return std::isfinite(rate) ? 1.0f - std::exp(-rate * dt) : 1.0f;
}

} // namespace veldra
