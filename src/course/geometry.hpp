#pragma once

#include "base/prelude.hpp"
#include "veldra-base/math.hpp"

#include <cmath>

// A seed must give the same course on every machine, but the single-precision sines of different compilers and C
// libraries differ in the last bit. Worked out in double precision and then rounded, they agree.
namespace halvoria::course {

inline float portable_sin(float angle) {
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

inline float portable_cos(float angle) {
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

inline float portable_atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

/// A turn about the vertical axis. A positive one takes +z towards +x.
inline Quat yaw_rotation(float yaw) {
    return quat_from_xyzw(0.0f, portable_sin(0.5f * yaw), 0.0f, portable_cos(0.5f * yaw));
}

/// +z turned by `yaw`.
inline Vec3 yaw_direction(float yaw) {
    return {portable_sin(yaw), 0.0f, portable_cos(yaw)};
}

/// The inverse of `yaw_direction`.
inline float yaw_of(Vec3 direction) {
    return portable_atan2(direction.x, direction.z);
}

inline Vec3 turned(Vec3 direction, float yaw) {
    return yaw_rotation(yaw) * direction;
}

/// The horizontal direction to the left of someone who looks along `direction`.
inline Vec3 left_of(Vec3 direction) {
    return {direction.z, 0.0f, -direction.x};
}

inline Vec3 right_of(Vec3 direction) {
    return {-direction.z, 0.0f, direction.x};
}

/// The horizontal unit vector from one point towards another; `fallback` when one is above the other.
inline Vec3 horizontal_direction(Vec3 from, Vec3 to, Vec3 fallback = Vec3(0.0f)) {
    return normalize_or(horizontal(to - from), fallback);
}

inline Vec3 raised(Vec3 point, float height) {
    return with_y(point, point.y + height);
}

inline Vec3 midpoint(Vec3 a, Vec3 b) {
    return (a + b) * 0.5f;
}

/// Where `point` projects onto the line through `a` and `b`: 0 at `a`, 1 at `b`.
inline float segment_fraction(Vec2 point, Vec2 a, Vec2 b) {
    return dot(point - a, b - a) / std::max(length_squared(b - a), 0.0001f);
}

inline float distance_to_segment(Vec2 point, Vec2 a, Vec2 b) {
    return distance(point, a + (b - a) * clamp01(segment_fraction(point, a, b)));
}

} // namespace halvoria::course
