#pragma once

#include "veldra-base/math.hpp"

#include <cstdint>

// Noise that tiles: `uv` runs from 0 to 1 across a texture, and `cells` is the number of features that fit into that.
// For a landscape, divide the position by a length so large that the repetition is never seen.

namespace standin::art {

/// From 0 to 1, the same for the same arguments.
float hash(veldra::IVec2 cell, std::uint32_t seed = 0);

/// Smooth, from 0 to 1.
float noise(veldra::Vec2 uv, veldra::IVec2 cells, std::uint32_t seed = 0);

/// Noise with ever finer and fainter noise on top; from 0 to 1, mostly near the middle.
float fractal(veldra::Vec2 uv, veldra::IVec2 cells, int octaves = 4, std::uint32_t seed = 0);

/// `uv` pushed about by up to `amount`, so that straight lines look drawn by hand.
veldra::Vec2 wobbled(veldra::Vec2 uv, int cells, float amount, std::uint32_t seed = 0);

/// A point's place in a pattern of irregular tiles, such as cobbles, cracks or facets. Lengths are in cells.
struct Cell {
    /// From 0 to 1, one value for the whole tile.
    float tone = 0;
    /// Distance to the tile's border.
    float edge = 0;
    /// From the tile's centre to the point.
    veldra::Vec2 offset{0};
    /// The way to the nearest border.
    veldra::Vec2 outward{0};
};

Cell cell_at(veldra::Vec2 uv, veldra::IVec2 cells, std::uint32_t seed = 0);

} // namespace standin::art
