#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <numbers>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Engine space is right-handed: x to the right, y up, forward along -z. Angles are in radians.
// A default `Vec3` is zero, and a default `Quat` or `Mat4` the identity (the build sets GLM_FORCE_CTOR_INIT).
// GLM's free functions (`dot`, `cross`, `length`, `distance`, `normalize`, `inverse`) need no prefix.

namespace veldra {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using IVec3 = glm::ivec3;
using IVec4 = glm::ivec4;
using UVec2 = glm::uvec2;
using UVec3 = glm::uvec3;
using UVec4 = glm::uvec4;
using Quat = glm::quat;
using Mat2 = glm::mat2;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

/// A float vector of any length.
template <glm::length_t Length>
using Vec = glm::vec<Length, float>;

inline constexpr float pi = std::numbers::pi_v<float>;
inline constexpr float tau = 2.0f * pi;
inline constexpr float half_pi = 0.5f * pi;
inline constexpr float infinity = std::numeric_limits<float>::infinity();

inline const Vec3 axis_x{1.0f, 0.0f, 0.0f};
inline const Vec3 axis_y{0.0f, 1.0f, 0.0f};
inline const Vec3 axis_z{0.0f, 0.0f, 1.0f};
inline const Quat quat_identity{1.0f, 0.0f, 0.0f, 0.0f};
inline const Mat4 mat4_identity{1.0f};

constexpr float to_radians(float degrees) {
    return degrees * (pi / 180.0f);
}

constexpr float to_degrees(float radians) {
    return radians * (180.0f / pi);
}

constexpr float square(float value) {
    return value * value;
}

constexpr float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// -1 or 1 by the sign bit, so 1 for +0; NaN stays.
inline float signum(float value) {
    return std::isnan(value) ? value : std::copysign(1.0f, value);
}

/// `a` at 0 and `b` at 1; `t` is not clamped.
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

template <glm::length_t L>
Vec<L> lerp(Vec<L> a, Vec<L> b, float t) {
    return a * (1.0f - t) + b * t;
}

constexpr float inverse_lerp(float a, float b, float value) {
    return (value - a) / (b - a);
}

/// The S-curve 3t² - 2t³ of `t` clamped to [0, 1].
constexpr float smoothstep(float t) {
    t = clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

constexpr float smoothstep(float from, float to, float value) {
    return smoothstep(inverse_lerp(from, to, value));
}

/// The remainder that is never negative.
template <std::floating_point T>
T rem_euclid(T value, std::type_identity_t<T> modulus) {
    const T rest = std::fmod(value, modulus);
    return rest < 0 ? rest + std::abs(modulus) : rest;
}

/// The remainder in [0, modulus), for a positive modulus.
template <std::signed_integral T>
constexpr T rem_euclid(T value, std::type_identity_t<T> modulus) {
    const T rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

/// The quotient rounded down, for a positive divisor.
template <std::signed_integral T>
constexpr T div_euclid(T value, std::type_identity_t<T> divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/// The same direction as an angle from -pi to pi.
inline float wrap_angle(float angle) {
    return rem_euclid(angle + pi, tau) - pi;
}

/// `from` moved by at most `step`, never past `to`.
constexpr float move_towards(float from, float to, float step) {
    return from + std::clamp(to - from, -step, step);
}

template <glm::length_t L>
float length_squared(Vec<L> v) {
    return glm::dot(v, v);
}

template <glm::length_t L>
float distance_squared(Vec<L> a, Vec<L> b) {
    return length_squared(a - b);
}

/// Nothing when `v` is too short, too long or not finite.
template <glm::length_t L>
std::optional<Vec<L>> try_normalize(Vec<L> v) {
    const float scale = 1.0f / glm::length(v);
    return std::isfinite(scale) && scale > 0.0f ? std::optional(v * scale) : std::nullopt;
}

template <glm::length_t L>
Vec<L> normalize_or(Vec<L> v, Vec<L> fallback) {
    return try_normalize(v).value_or(fallback);
}

template <glm::length_t L>
Vec<L> normalize_or_zero(Vec<L> v) {
    return normalize_or(v, Vec<L>(0.0f));
}

template <glm::length_t L>
Vec<L> clamp_length_max(Vec<L> v, float longest) {
    const float squared = length_squared(v);
    return squared > longest * longest ? longest * (v / std::sqrt(squared)) : v;
}

template <glm::length_t L>
bool is_finite(Vec<L> v) {
    return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v));
}

inline float min_element(Vec3 v) {
    return std::min({v.x, v.y, v.z});
}

inline float max_element(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}

/// The ground-plane part of a point.
inline Vec2 xz(Vec3 v) {
    return {v.x, v.z};
}

inline Vec3 from_xz(Vec2 ground, float y = 0.0f) {
    return {ground.x, y, ground.y};
}

inline Vec3 with_y(Vec3 v, float y) {
    return {v.x, y, v.z};
}

/// `v` without its height.
inline Vec3 horizontal(Vec3 v) {
    return with_y(v, 0.0f);
}

inline float horizontal_distance(Vec3 a, Vec3 b) {
    return glm::length(xz(a) - xz(b));
}

/// `v` turned a quarter turn, from x towards y.
inline Vec2 perp(Vec2 v) {
    return {-v.y, v.x};
}

inline float perp_dot(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Files store x, y, z, w; GLM's constructor takes w first.
inline Quat quat_from_xyzw(float x, float y, float z, float w) {
    return {w, x, y, z};
}

inline Quat rotation_x(float angle) {
    return glm::angleAxis(angle, Vec3(1.0f, 0.0f, 0.0f));
}

inline Quat rotation_y(float angle) {
    return glm::angleAxis(angle, Vec3(0.0f, 1.0f, 0.0f));
}

inline Quat rotation_z(float angle) {
    return glm::angleAxis(angle, Vec3(0.0f, 0.0f, 1.0f));
}

/// Rolls about z, then pitches about x, then yaws about y.
inline Quat rotation_yxz(float yaw, float pitch, float roll) {
    return rotation_y(yaw) * rotation_x(pitch) * rotation_z(roll);
}

/// A unit vector at right angles to the unit vector `v`.
Vec3 any_orthonormal(Vec3 v);

/// The shortest turn that takes the unit vector `from` to the unit vector `to`.
Quat rotation_arc(Vec3 from, Vec3 to);

/// The turn that points -z along `direction` with y as near to `up` as it can be. Safe for any input.
Quat look_rotation(Vec3 direction, Vec3 up);

/// Scales, then turns, then moves.
Mat4 compose_matrix(Vec3 translation, Quat rotation, Vec3 scale);

inline Vec3 transform_point(const Mat4& matrix, Vec3 point) {
    return Vec3(matrix * Vec4(point, 1.0f));
}

inline Vec3 transform_vector(const Mat4& matrix, Vec3 vector) {
    return Mat3(matrix) * vector;
}

/// An axis-aligned box. The default one is empty and becomes the first point it is extended by.
struct Aabb {
    Vec3 min{infinity};
    Vec3 max{-infinity};

    static Aabb from_center(Vec3 center, Vec3 half_extents) { return {center - half_extents, center + half_extents}; }

    [[nodiscard]] bool empty() const { return glm::any(glm::greaterThan(min, max)); }
    [[nodiscard]] Vec3 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] Vec3 size() const { return max - min; }
    [[nodiscard]] Vec3 half_extents() const { return size() * 0.5f; }
    [[nodiscard]] Aabb inflated(float margin) const { return {min - margin, max + margin}; }
    [[nodiscard]] bool contains(Vec3 point) const { return intersects({point, point}); }

    /// Touching counts.
    [[nodiscard]] bool intersects(const Aabb& other) const {
        return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
    }

    /// The box around this one after an affine transform.
    [[nodiscard]] Aabb transformed(const Mat4& matrix) const;

    void extend(Vec3 point) { extend(Aabb{point, point}); }

    void extend(const Aabb& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }

    bool operator==(const Aabb&) const = default;
};

/// An axis-aligned rectangle, edges included.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    static Rect from_size(Vec2 corner, Vec2 size) { return {corner, corner + size}; }
    static Rect from_center(Vec2 center, Vec2 size) { return {center - size * 0.5f, center + size * 0.5f}; }

    [[nodiscard]] bool empty() const { return !(min.x < max.x && min.y < max.y); }
    [[nodiscard]] float width() const { return max.x - min.x; }
    [[nodiscard]] float height() const { return max.y - min.y; }
    [[nodiscard]] Vec2 size() const { return max - min; }
    [[nodiscard]] Vec2 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] Rect inflated(float margin) const { return {min - margin, max + margin}; }
    [[nodiscard]] Rect united(const Rect& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }

    [[nodiscard]] bool contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }

    /// The shared area; empty, but never inside out, when there is none.
    [[nodiscard]] Rect intersection(const Rect& other) const {
        const Vec2 low = glm::max(min, other.min);
        return {low, glm::max(low, glm::min(max, other.max))};
    }

    bool operator==(const Rect&) const = default;
};

} // namespace veldra
