#pragma once

#include "standin/writers/terrain.hpp"
#include "veldra-formats/adt/grid.hpp"

#include <array>

namespace standin {

/// The version in all terrain files.
constexpr std::uint32_t terrain_version = 18;

/// The ground of one chunk, sampled at its vertices. Rows and columns count cells from the chunk's corner.
class TerrainChunk {
public:
    /// `number` runs row by row through the tile.
    TerrainChunk(const Terrain& terrain, TileId tile, std::size_t number);

    /// The world x and y of a place in the chunk; neighbours agree exactly on their shared edge.
    [[nodiscard]] veldra::Vec2 place(double row, double column) const;

    [[nodiscard]] const GroundPoint& corner(std::size_t row, std::size_t column) const {
        return vertices[row * veldra::formats::chunk_row_stride + column];
    }

    /// The lowest of a cell's five vertices.
    [[nodiscard]] float lowest_in_cell(std::size_t row, std::size_t column) const;

    /// The ground between the corners of a cell.
    [[nodiscard]] GroundPoint interpolate(float row, float column) const;

    /// In the order of the file.
    std::array<GroundPoint, veldra::formats::chunk_vertex_count> vertices;

private:
    /// The chunk's corner, in cells from the map's centre.
    double first_row_;
    double first_column_;
};

} // namespace standin
