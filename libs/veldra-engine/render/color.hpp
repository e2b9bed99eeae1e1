#pragma once

#include "veldra-base/math.hpp"

#include <array>
#include <cstdint>

namespace veldra {

/// The sRGB transfer function and its inverse. Both carry on above 1, so over-bright colours survive a round trip.
float srgb_to_linear(float value);
float linear_to_srgb(float value);

/// A colour as a designer gives it: sRGB-encoded channels and a straight alpha. Channels may exceed 1.
///
/// Light is added and blended in linear space, so whatever reaches the GPU goes through `to_linear`.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color white;
    static const Color black;
    static const Color transparent;

    static constexpr Color srgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    static constexpr Color srgb(Vec3 rgb, float a = 1) { return {rgb.x, rgb.y, rgb.z, a}; }

    static constexpr Color srgb8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    /// From a number written as 0xRRGGBB.
    static constexpr Color hex(std::uint32_t rgb, float a = 1) {
        return srgb8(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff).with_alpha(a);
    }

    /// From a hue in degrees (any value; it wraps), and saturation and lightness in 0 to 1.
    static Color hsl(float hue, float saturation, float lightness, float a = 1);

    /// From channels in linear light.
    static Color linear(float r, float g, float b, float a = 1);
    static Color linear(Vec4 rgba) { return linear(rgba.x, rgba.y, rgba.z, rgba.w); }

    /// From (L, a, b, alpha) in the Oklab space.
    static Color oklab(Vec4 lab);

    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }

    /// The same colour with its alpha multiplied by `factor`.
    constexpr Color faded(float factor) const { return {r, g, b, a * factor}; }

    /// The colour `factor` times as bright in linear light; alpha is kept.
    Color brightened(float factor) const;

    /// Red, green and blue in linear light, and alpha.
    Vec4 to_linear() const;

    /// (L, a, b, alpha) in the Oklab space.
    Vec4 to_oklab() const;

    /// The channels rounded to bytes, clamped.
    std::array<std::uint8_t, 4> to_srgb8() const;

    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::transparent{0, 0, 0, 0};

/// Interpolates the sRGB channels and alpha as they stand; `t` = 0 gives `from`.
constexpr Color mix(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

/// Interpolates in linear light, as blending does.
Color mix_linear(Color from, Color to, float t);

/// Interpolates in Oklab, where equal steps look equal.
Color mix_oklab(Color from, Color to, float t);

} // namespace veldra
