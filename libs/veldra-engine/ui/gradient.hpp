#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/render/color.hpp"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace veldra {

struct ColorStop {
    Color color{};
    /// Per cent of the way along the gradient. Stops come in rising order.
    float at = 0.0f;
    /// The share of the way to the next stop at which the two colours are mixed evenly.
    float hint = 0.5f;

    bool operator==(const ColorStop&) const = default;
};

/// Colours that run into each other across a node, interpolated in Oklab.
struct Gradient {
    enum class Shape : std::uint8_t { Linear, Radial };

    Shape shape = Shape::Linear;
    float angle = 0.0f;
    Vec2 center{0.5f};
    Vec2 radius{0.5f};
    std::vector<ColorStop> stops{};

    bool operator==(const Gradient&) const = default;
};

/// The angles of the four straight linear gradients.
inline constexpr float to_top = 0.0f;
inline constexpr float to_right = half_pi;
inline constexpr float to_bottom = pi;
inline constexpr float to_left = 3.0f * half_pi;

/// `angle` is in radians, clockwise from up: `linear_gradient(to_top, {{night, 0}, {Color::transparent, 60}})`.
inline Gradient linear_gradient(float angle, std::vector<ColorStop> stops) {
    return {.angle = angle, .stops = std::move(stops)};
}

/// An ellipse whose centre and radii are shares of the node's size; the default touches the sides.
inline Gradient radial_gradient(std::vector<ColorStop> stops, Vec2 center = Vec2(0.5f), Vec2 radius = Vec2(0.5f)) {
    return {.shape = Gradient::Shape::Radial, .center = center, .radius = radius, .stops = std::move(stops)};
}

/// The colour `at` per cent along. As in CSS, a transparent stop lends no hue to its neighbours.
Color gradient_color(std::span<const ColorStop> stops, float at);

} // namespace veldra
