#pragma once

#include "veldra-base/image_codec.hpp"
#include "veldra-base/math.hpp"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

// Painting. Coordinates run from 0 to 1 from the top left on both axes; lengths are shares of the canvas's height,
// so a disc is round on any canvas.

namespace standin::art {

/// sRGB and straight alpha, from 0 to 1.
using Color = veldra::Vec4;

constexpr Color rgb(std::uint32_t hex, float alpha = 1) {
    const auto channel = [hex](int shift) { return static_cast<float>(hex >> shift & 0xFF) / 255; };
    return {channel(16), channel(8), channel(0), alpha};
}

inline Color with_alpha(Color color, float alpha) {
    return {veldra::Vec3(color), alpha};
}

/// The colour in more (above 1) or less light. As a painter would, it warms the lights and cools the shadows.
Color lit(Color color, float light);

/// The colour at `along`, from 0 to 1, of evenly spread stops.
Color ramp(std::initializer_list<Color> stops, float along);

/// One colour, or a colour for each place.
class Paint {
public:
    // NOLINTBEGIN(google-explicit-constructor)
    Paint(Color color) : color_at_([color](veldra::Vec2) { return color; }) {}

    template <class Function>
        requires std::is_invocable_r_v<Color, Function, veldra::Vec2>
    Paint(Function color_at) : color_at_(std::move(color_at)) {}
    // NOLINTEND(google-explicit-constructor)

    Color operator()(veldra::Vec2 uv) const { return color_at_(uv); }

private:
    std::function<Color(veldra::Vec2)> color_at_;
};

Paint gradient(veldra::Vec2 from, Color from_color, veldra::Vec2 to, Color to_color);

/// How a shape's edge is drawn; it is always anti-aliased.
struct Edge {
    /// The width over which it fades.
    float soft = 0;
    /// Moves it outwards: draw a shape grown and dark, then again in colour, to give it an outline.
    float grow = 0;
};

/// A picture that shapes are laid over, one on top of the other.
class Canvas {
public:
    Canvas(int width, int height, const Paint& ground = Color(0.0f));

    Canvas& fill(const Paint& paint);
    Canvas& disc(veldra::Vec2 center, float radius, const Paint& paint, Edge edge = {});
    Canvas& ellipse(veldra::Vec2 center, veldra::Vec2 radii, const Paint& paint, Edge edge = {});
    Canvas& ring(veldra::Vec2 center, float radius, float width, const Paint& paint, Edge edge = {});
    /// `edge.grow` rounds the corners.
    Canvas& rect(veldra::Rect area, const Paint& paint, Edge edge = {});
    /// Any outline, convex or not.
    Canvas& polygon(const std::vector<veldra::Vec2>& corners, const Paint& paint, Edge edge = {});
    /// A line through the points, with round ends.
    Canvas& stroke(const std::vector<veldra::Vec2>& points, float width, const Paint& paint, Edge edge = {});
    /// Light that is `color` in the middle and has faded away at `radius`.
    Canvas& glow(veldra::Vec2 center, float radius, Color color);
    /// Lays another canvas over `area`, stretched to fit.
    Canvas& stamp(const Canvas& other, veldra::Rect area = {{0, 0}, {1, 1}});
    /// Replaces every pixel by what `change` makes of it and its place.
    Canvas& filter(const std::function<Color(Color, veldra::Vec2)>& change);

    /// The pixel at `uv`; the canvas repeats.
    [[nodiscard]] Color at(veldra::Vec2 uv) const;
    [[nodiscard]] veldra::RgbaImage image() const;

private:
    /// Fills where `distance`, given a point in lengths, is negative. `bounds` is in lengths too.
    template <class Distance>
    Canvas& draw(veldra::Rect bounds, const Paint& paint, Edge edge, Distance distance);
    Canvas& draw_path(std::vector<veldra::Vec2> points, bool filled, const Paint& paint, Edge edge);

    veldra::IVec2 size_;
    /// Turns coordinates into lengths.
    veldra::Vec2 aspect_;
    std::vector<Color> pixels_;
};

/// The corners of a star with a point straight up, for a square canvas.
std::vector<veldra::Vec2> star(veldra::Vec2 center, float outer_radius, float inner_radius, int points);

} // namespace standin::art
