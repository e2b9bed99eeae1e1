#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-base/math.hpp"

#include <cstdint>
#include <functional>

namespace standin {

enum class TextureEncoding : std::uint8_t {
    Bc1,           ///< Opaque, or cut out below half alpha, which turns those pixels black.
    Bc2,           ///< Sixteen levels of alpha.
    Bc3,           ///< Smooth alpha: the choice for foliage and particles.
    Palette,       ///< 256 colours, opaque.
    PaletteAlpha1, ///< 256 colours, with that many bits of alpha.
    PaletteAlpha4,
    PaletteAlpha8,
    Bgra, ///< Lossless.
};

struct TextureOptions {
    TextureEncoding encoding = TextureEncoding::Bc1;
    bool mips = true;
};

/// A picture whose every pixel is `color_at` its centre. Coordinates run from 0 to 1 from the top left; colours are
/// sRGB and alpha, from 0 to 1.
veldra::RgbaImage paint_image(std::uint32_t width, std::uint32_t height,
                              const std::function<veldra::Vec4(veldra::Vec2 uv)>& color_at);

/// A BLP2 file. Mips are averaged in linear light and by opacity, so they neither darken nor grow fringes.
veldra::Bytes write_texture(const veldra::RgbaImage& image, TextureOptions options = {});

} // namespace standin
