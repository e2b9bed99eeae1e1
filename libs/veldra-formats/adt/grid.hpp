#pragma once

#include <cstddef>

// How a map is cut up: 64 x 64 tiles of 16 x 16 chunks of 8 x 8 cells. Rows run towards smaller world x, columns
// towards smaller world y.

namespace veldra::formats {

constexpr std::size_t tiles_per_map_side = 64;
constexpr std::size_t chunks_per_tile_side = 16;
constexpr std::size_t chunks_per_tile = chunks_per_tile_side * chunks_per_tile_side;
constexpr std::size_t cells_per_chunk_side = 8;

/// Widths in world units.
constexpr float terrain_cell_size = 4.1666665f;
constexpr float terrain_chunk_size = 33.333332f;
constexpr float terrain_tile_size = 533.3333f;
/// World x and y of the first tile's corner.
constexpr float map_half_extent = 17066.666f;

/// A chunk's vertices alternate between a row of 9 cell corners and a row of 8 cell centres.
constexpr std::size_t chunk_corners_per_row = 9;
constexpr std::size_t chunk_row_stride = 17;
constexpr std::size_t chunk_vertex_count = 145;

/// Texels along one side of a texture layer's alpha map.
constexpr std::size_t alpha_map_side = 64;
constexpr std::size_t alpha_map_size = alpha_map_side * alpha_map_side;

} // namespace veldra::formats
