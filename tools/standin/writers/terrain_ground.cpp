/*
 * Writes a tile's ground file: the heights, normals, holes and area of each chunk, and the liquids
 * that lie on them. write_tile_ground samples one TerrainChunk at a time and uses it for both the
 * ground record and the liquid layers. All liquid data shares one block that begins with a header
 * for each chunk, and offsets in headers and layers point into that block. Holes and wet cells are
 * both found with cell_mask, so they number cells alike.
 */
#include "standin/writers/model_block.hpp"
#include "standin/writers/terrain_chunk.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-formats/adt/terrain.hpp"

#include <algorithm>

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::formats;

constexpr std::size_t side = cells_per_chunk_side;
constexpr std::size_t liquid_header_size = 12;

/// Bit `row * 8 + column` for every cell that `accepts(row, column, centre)`.
template <class Accepts>
std::uint64_t cell_mask(const TerrainChunk& chunk, Accepts accepts) {
    std::uint64_t mask = 0;
    for (std::size_t row = 0; row < side; ++row) {
        for (std::size_t column = 0; column < side; ++column) {
            const Vec2 centre = chunk.place(static_cast<double>(row) + 0.5, static_cast<double>(column) + 0.5);
            if (accepts(row, column, centre)) mask |= std::uint64_t{1} << (row * side + column);
        }
    }
    return mask;
}

Bytes encode_chunk(const Terrain& terrain, const TerrainChunk& chunk, std::uint32_t number) {
    constexpr std::uint32_t chunks_per_row = chunks_per_tile_side;
    const Vec3 corner = chunk.corner(0, 0).position;
    RecordWriter heights;
    RecordWriter normals;
    for (const GroundPoint& vertex : chunk.vertices) {
        // Heights are relative to the chunk's first corner, whose absolute position goes into the
        // header below.
        heights.put(vertex.position.z - corner.z);
        for (int axis = 0; axis < 3; ++axis)
            normals.put(round_to<std::int8_t>(vertex.normal[axis] * 127.0f));
    }
    const std::uint64_t holes =
        cell_mask(chunk, [&](std::size_t, std::size_t, Vec2 at) { return terrain.is_hole && terrain.is_hole(at); });

    const std::uint32_t area = terrain.area_at ? terrain.area_at(chunk.place(side / 2.0, side / 2.0)) : terrain.area_id;
    RecordWriter out;
    out.put(McnkChunk::high_resolution_holes, number % chunks_per_row, number / chunks_per_row);
    // The paddings put each field at its fixed offset in a header of 128 bytes; the order of the
    // calls must follow those offsets.
    out.pad_to(20).put(holes).pad_to(52).put(area).pad_to(104).put(corner).pad_to(128);
    return out.world_chunk("MCVT", heights.view()).world_chunk("MCNR", normals.pad_to(448).view()).take();
}

/// The smallest rectangle around some cells of a chunk, and which of its cells they are.
struct CellRect {
    std::uint8_t left = side;
    std::uint8_t top = side;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint64_t present = 0;

    // At least one bit must be set; encode_liquid returns early for an empty mask. Take columns 3
    // and 4 of row 2 and column 3 of row 3, which are bits 19, 20 and 27. Then top is 19 / 8 = 2,
    // height is 8 - 2 - 36 / 8 = 2, `columns` is 0x18, left is 3 and width is 2.
    explicit CellRect(std::uint64_t cells) {
        top = static_cast<std::uint8_t>(std::countr_zero(cells) / int{side});
        height = static_cast<std::uint8_t>(side - top - std::countl_zero(cells) / int{side});
        std::uint8_t columns = 0;
        for (std::size_t row = 0; row < side; ++row)
            columns |= static_cast<std::uint8_t>(cells >> row * side);
        left = static_cast<std::uint8_t>(std::countr_zero(columns));
        width = static_cast<std::uint8_t>(std::bit_width(columns) - left);
        // Rows are packed `width` bits apart, without gaps. In the example they are 0b11 and 0b01,
        // so `present` is 0b0111; three bits of four means that the rectangle is not full.
        for (std::size_t row = 0; row < height; ++row)
            present |= (cells >> (top + row) * side & 0xFF) >> left << row * width;
    }

    [[nodiscard]] bool is_full() const { return std::popcount(present) == width * height; }
};

/// The layer's record, with its bitmap and vertices added to `block`; nothing where the chunk stays dry.
std::optional<Bytes> encode_liquid(const Liquid& liquid, const TerrainChunk& chunk, ModelBlock& block) {
    const std::uint64_t wet = cell_mask(chunk, [&](std::size_t row, std::size_t column, Vec2 at) {
        // A cell is wet if even its lowest vertex lies below the surface at the cell's centre.
        // Ground exactly at the level stays dry.
        return (!liquid.covers || liquid.covers(at)) &&
               chunk.lowest_in_cell(row, column) < (liquid.surface ? liquid.surface(at) : liquid.level);
    });
    if (wet == 0) return std::nullopt;

    const CellRect rect(wet);
    // Offset 0 stands for "no bitmap, all cells present". It cannot be mistaken for data, since
    // the block begins with the chunk headers.
    const std::uint32_t bitmap = rect.is_full() ? 0 : block.add(std::vector{rect.present}).offset;
    std::vector<float> heights;
    // Vertices lie on the corners of cells, so there is one more than the cells each way: a
    // rectangle of 2 by 2 has 9 heights.
    for (int row = 0; row <= rect.height; ++row) {
        for (int column = 0; column <= rect.width; ++column) {
            const Vec2 at = chunk.place(rect.top + row, rect.left + column);
            heights.push_back(liquid.surface ? liquid.surface(at) : liquid.level);
        }
    }
    // A depth byte for each vertex follows the heights; the game works the depth out for itself.
    const std::uint32_t vertices =
        liquid.surface ? block.add(1, packed(heights, Bytes(heights.size(), 255))).offset : 0;
    // A flat liquid stores no vertices, and these two equal values alone carry its level.
    const auto [lowest, highest] = std::ranges::minmax(heights);
    return packed(liquid.type, liquid.liquid_object, lowest, highest, rect.left, rect.top, rect.width, rect.height,
                  bitmap, vertices);
}

} // namespace

Bytes write_tile_ground(const Terrain& terrain, TileId tile) {
    RecordWriter chunks;
    ModelBlock liquids(chunks_per_tile * liquid_header_size);
    for (std::uint32_t number = 0; number < chunks_per_tile; ++number) {
        const TerrainChunk chunk(terrain, tile, number);
        // Ground chunks wait in their own buffer, because the liquid chunk comes before them in
        // the file and is complete only after the last one.
        chunks.world_chunk("MCNK", encode_chunk(terrain, chunk, number));

        std::vector<Bytes> layers;
        for (const Liquid& liquid : terrain.liquids) {
            if (auto layer = encode_liquid(liquid, chunk, liquids)) layers.push_back(std::move(*layer));
        }
        // The layers are added together once all are known, after the bitmaps and vertices whose
        // offsets they hold. A dry chunk adds an empty list.
        const ArrayRef array = liquids.add(layers);
        liquids.set(number * liquid_header_size, array.offset, array.count);
    }
    return world_file(terrain_version).world_chunk("MH2O", liquids.bytes()).bytes(chunks.view()).take();
}

} // namespace standin
