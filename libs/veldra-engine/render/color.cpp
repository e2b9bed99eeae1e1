/*
 * Converts colours between sRGB, linear light, HSL, Oklab and bytes. Linear light is the hub:
 * brightening and both mixes decode to it with `to_linear`, and their results are encoded again by
 * `linear`. HSL and the bytes work on the encoded channels directly.
 */
#include "veldra-engine/render/color.hpp"

#include <algorithm>
#include <cmath>

namespace veldra {

float srgb_to_linear(float value) {
    // Negative values take the straight piece, so `std::pow` never gets a negative base, which
    // would give NaN.
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float value) {
    // The formula misses 1 by a rounding error, and white must stay white.
    if (value == 1) return 1;
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
}

Color Color::hsl(float hue, float saturation, float lightness, float a) {
    // Taking the floor wraps negative hues too: -30 becomes 330, which is 11 twelfths.
    const float twelfths = (hue - 360 * std::floor(hue / 360)) / 30;
    // The furthest a channel may stray from `lightness` without leaving 0 to 1; it is zero for
    // black and white.
    const float reach = saturation * std::min(lightness, 1 - lightness);
    const auto channel = [&](float offset) {
        const float k = std::fmod(offset + twelfths, 12.0f);
        // For hue 0, full saturation and lightness 0.5, `reach` is 0.5. Offset 0 clamps to -1 and
        // gives 1, while offsets 8 and 4 clamp to 1 and give 0: pure red.
        return lightness - reach * std::clamp(std::min(k - 3, 9 - k), -1.0f, 1.0f);
    };
    return {channel(0), channel(8), channel(4), a};
}

Color Color::linear(float r, float g, float b, float a) {
    return {linear_to_srgb(r), linear_to_srgb(g), linear_to_srgb(b), a};
}

Color Color::oklab(Vec4 lab) {
    // Undoes the cube root in `to_oklab`, and keeps the sign as that does.
    const auto cube = [](float value) { return value * value * value; };
    const float l = cube(lab.x + 0.3963377774f * lab.y + 0.2158037573f * lab.z);
    const float m = cube(lab.x - 0.1055613458f * lab.y - 0.0638541728f * lab.z);
    const float s = cube(lab.x - 0.0894841775f * lab.y - 1.2914855480f * lab.z);
    return linear(4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s,
                  -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s,
                  -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s, lab.w);
}

Color Color::brightened(float factor) const {
    return linear(to_linear() * Vec4(factor, factor, factor, 1));
}

Vec4 Color::to_linear() const {
    return {srgb_to_linear(r), srgb_to_linear(g), srgb_to_linear(b), a};
}

Vec4 Color::to_oklab() const {
    const Vec4 c = to_linear();
    // `std::cbrt` accepts negative sums, where `std::pow` with a fractional exponent would give
    // NaN.
    const float l = std::cbrt(0.4122214708f * c.x + 0.5363325363f * c.y + 0.0514459929f * c.z);
    const float m = std::cbrt(0.2119034982f * c.x + 0.6806995451f * c.y + 0.1073969566f * c.z);
    const float s = std::cbrt(0.0883024619f * c.x + 0.2817188376f * c.y + 0.6299787005f * c.z);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s, a};
}

std::array<std::uint8_t, 4> Color::to_srgb8() const {
    // The limit comes before the cast, so 1 and above give 255.5, cut to 255. A NaN fails `value >
    // 0` and becomes 0.
    const auto byte = [](float value) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): only positive values get here, where this is rounding.
        return value > 0 ? static_cast<std::uint8_t>(std::min(value, 1.0f) * 255 + 0.5f) : std::uint8_t{0};
    };
    return {byte(r), byte(g), byte(b), byte(a)};
}

Color mix_linear(Color from, Color to, float t) {
    // Alpha is mixed beside the channels and does not weight them, so a fully transparent end
    // still tints the result.
    return Color::linear(glm::mix(from.to_linear(), to.to_linear(), t));
}

Color mix_oklab(Color from, Color to, float t) {
    return Color::oklab(glm::mix(from.to_oklab(), to.to_oklab(), t));
}

} // namespace veldra
