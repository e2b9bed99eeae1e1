#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/render/color.hpp"
#include "veldra-engine/render/dirty_ranges.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace veldra {

/// How an image stores its texels. `R8` is for coverage masks such as glyphs; it samples as (r, 0, 0, 1), and `Rg8`,
/// for two masks in one, as (r, g, 0, 1).
enum class PixelFormat : std::uint8_t { Rgba8, R8, Bc1, Bc2, Bc3, Rg8 };

/// Whether the colour channels are sRGB-encoded (pictures) or plain numbers (masks, heights).
enum class ColorSpace : std::uint8_t { Srgb, Linear };

enum class Filter : std::uint8_t { Nearest, Linear };
enum class AddressMode : std::uint8_t { ClampToEdge, Repeat };

/// How an image is sampled wherever it is bound.
struct Sampler {
    AddressMode address_u = AddressMode::ClampToEdge;
    AddressMode address_v = AddressMode::ClampToEdge;
    Filter filter = Filter::Linear;
    /// Between two mip levels; a software device takes the nearest level instead.
    Filter mip_filter = Filter::Linear;
    /// Upper bound of anisotropic filtering; 1 is off. Software devices ignore it.
    std::uint8_t anisotropy = 1;

    bool operator==(const Sampler&) const = default;
};

/// Bytes that one mip level of this size takes; block formats round up to whole 4x4 blocks.
std::size_t mip_byte_size(PixelFormat format, UVec2 size);

/// Rows this close between two written ones are copied with them, in one region.
inline constexpr std::size_t written_rows_gap = 8;

/// The rows that edits of a picture wrote since the renderer last took them, as the edits named them.
struct WrittenRows {
    DirtyRanges rows{written_rows_gap};
    /// How many edits named their rows.
    std::uint64_t edits = 0;
};

/// An image's `WrittenRows`, which a copy of the image does not take: rows that one asset's edits named say nothing of
/// the asset that it is copied into, which is then sent whole.
class RowsNamed {
public:
    RowsNamed() = default;
    RowsNamed(const RowsNamed& /*other*/) noexcept {}
    RowsNamed(RowsNamed&& /*other*/) noexcept {}
    RowsNamed& operator=(const RowsNamed& /*other*/) noexcept {
        rows_ = {};
        return *this;
    }
    RowsNamed& operator=(RowsNamed&& /*other*/) noexcept {
        rows_ = {};
        return *this;
    }
    ~RowsNamed() = default;

    void add(std::size_t first, std::size_t end) {
        rows_.rows.add(first, end);
        ++rows_.edits;
    }
    WrittenRows take() { return std::exchange(rows_, {}); }

private:
    WrittenRows rows_;
};

/// A two-dimensional texture or render target, as an asset. Modifying the asset uploads it again: all of it, unless
/// every edit since the last upload named the rows that it wrote (`note_rows_written`).
struct Image {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    PixelFormat format = PixelFormat::Rgba8;
    ColorSpace color_space = ColorSpace::Srgb;
    std::uint32_t mip_count = 1;
    /// Above zero, the image is an array of that many pictures of its size and format, which shaders sample as
    /// `sampler2DArray`, one mip level each, one after another in `pixels`.
    std::uint32_t array_layers = 0;
    /// All mip levels, largest first, rows top to bottom without padding. Empty means all zero.
    std::vector<std::uint8_t> pixels{};
    Sampler sampler{};
    /// Cameras may draw into it. What they draw stays on the GPU, with premultiplied alpha: see `Screenshot`.
    bool is_render_target = false;
    /// For a render target drawn into for a while only: once it is freed, the pipelines that drew into it alone go
    /// too, with the driver's compiled code.
    bool pipelines_go_with_it = false;
    /// For a picture that nothing reads back: its pixels are let go once the device holds them, or at once where
    /// nothing is drawn. An edit that changes its size, format or sampler must then give it all its pixels again.
    bool releases_pixels = false;
    /// The pixels were let go: the device's copy is the only one, and empty `pixels` do not mean black.
    bool pixels_released = false;
    /// The renderer's bookkeeping, and no part of the picture.
    mutable RowsNamed written_rows{};

    /// A picture from 4 bytes a pixel, without mips.
    static Image rgba8(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels,
                       ColorSpace color_space = ColorSpace::Srgb);

    /// A picture of one colour.
    static Image filled(std::uint32_t width, std::uint32_t height, Color color);

    /// A transparent sRGB picture for cameras to draw into.
    static Image render_target(std::uint32_t width, std::uint32_t height);

    UVec2 size() const { return {width, height}; }
    UVec2 mip_size(std::uint32_t level) const;

    /// Where a mip level starts in `pixels`; `mip_count` gives the size of all levels together.
    std::size_t mip_offset(std::uint32_t level) const;

    /// The stored bytes of one pixel of an RGBA8 picture's first level, as a colour.
    Color pixel(std::uint32_t x, std::uint32_t y) const;

    /// Replaces the mips of an RGBA8 picture by a full chain, averaged in linear light and weighted by alpha.
    void generate_mips();

    /// Frees the pixels of an image that `releases_pixels`; does nothing to any other.
    void release_pixels();

    /// Says that the edit just made wrote only the rows from `first` to before `end`, so that the next upload may copy
    /// just the rows named since the last one. Call it once after each `Assets::edit` that wrote rows, and only for a
    /// picture of one level and one layer: one edit that names none has the whole picture copied.
    void note_rows_written(std::uint32_t first, std::uint32_t end);

    /// For the renderer: the rows named since the last call.
    WrittenRows take_written_rows() const { return written_rows.take(); }
};

} // namespace veldra
