#include "showcase/cover_fit.hpp"

#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/node.hpp"

#include <cstdint>

namespace halvoria {
namespace {

/// A row is artwork when its mean alpha is above this.
constexpr std::uint64_t opaque_mean_alpha = 250;

} // namespace

Rect cover_crop(Vec2 picture, Band band, Vec2 node) {
    const Rect shown = cover_source(Vec2(picture.x, band.bottom - band.top), node);
    return Rect::from_center(Vec2(0.5f * picture.x, 0.5f * (band.top + band.bottom)), shown.size());
}

Rect cover_crop(Vec2 picture, Vec2 node) {
    return cover_source(picture, node);
}

Band opaque_band(const Image& picture) {
    const Band whole{0.0f, float(picture.height)};
    const std::size_t width = picture.width;
    const std::size_t height = picture.height;
    if (picture.pixels.size() < width * height * 4) return whole;
    const auto opaque = [&](std::size_t row) {
        std::uint64_t sum = 0;
        for (std::size_t column = 0; column < width; ++column)
            sum += picture.pixels[(row * width + column) * 4 + 3];
        return sum > opaque_mean_alpha * width;
    };
    std::size_t top = 0;
    while (top < height && !opaque(top))
        ++top;
    if (top == height) top = 0;
    std::size_t bottom = height;
    while (bottom > 0 && !opaque(bottom - 1))
        --bottom;
    if (bottom == 0) bottom = height;
    // The rows at the band's edges are often blended with the transparency around it.
    if (bottom <= top + 2) return whole;
    return {float(top + 1), float(bottom - 1)};
}

} // namespace halvoria
