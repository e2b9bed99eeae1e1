/*
 * Reads the ground and the liquids of a terrain tile and answers questions about their shape.
 * `parse` hands each MCNK chunk to `read_chunk` and the MH2O chunk to `read_liquids`. Both kinds
 * of hole mask end up as one bit per cell, so `triangle_indices` and `height_at` need to know only
 * that form. These two also share `cell_at`, which keeps the drawn mesh and the queried height on
 * the same vertices. Liquid heights are stored as found and judged later, when the caller of
 * `heights` names the vertex format.
 */
#include "veldra-formats/adt/terrain.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/record.hpp"

#include <algorithm>

namespace veldra::formats {
namespace {

constexpr std::size_t chunk_header_size = 128;
constexpr std::size_t normal_size = 3;
constexpr std::size_t liquid_header_size = 12;
constexpr std::size_t liquid_instance_size = 24;
constexpr std::size_t max_liquid_layers = 16;
/// The vertex format that stores depths only.
constexpr std::uint32_t depth_only_vertex_format = 2;
/// How far a stored liquid height may lie outside its layer's range before the block is taken for something else.
constexpr float liquid_height_slack = 1.0f;

/// The vertex indices of one cell.
struct Cell {
    std::uint32_t top_left, top_right, bottom_left, bottom_right, centre;
};

// Row 1, column 2 starts at 17 + 2 = 19: its corners are 19, 20, 36 and 37, and its centre is 28,
// as the row's nine corners precede its centres.
Cell cell_at(std::size_t row, std::size_t column) {
    const auto top = static_cast<std::uint32_t>(row * chunk_row_stride + column);
    const auto bottom = static_cast<std::uint32_t>(top + chunk_row_stride);
    return {top, top + 1, bottom, bottom + 1, static_cast<std::uint32_t>(top + chunk_corners_per_row)};
}

bool is_hole(std::uint64_t holes, std::size_t row, std::size_t column) {
    return (holes >> (row * cells_per_chunk_side + column) & 1) != 0;
}

/// Each bit of the coarse mask covers two by two cells.
std::uint64_t expand_holes(std::uint16_t coarse) {
    // Bits 0, 1, 8 and 9: the first two cells of the first two rows.
    constexpr std::uint64_t first_square = 0x303;
    std::uint64_t holes = 0;
    for (std::size_t bit = 0; bit < 16; ++bit) {
        // Coarse bit 6 is row 1, column 2 of the four by four mask. It shifts the square by 16 + 4
        // = 20 and so sets bits 20, 21, 28 and 29.
        if ((coarse >> bit & 1) != 0) holes |= first_square << (bit / 4 * 2 * cells_per_chunk_side + bit % 4 * 2);
    }
    return holes;
}

std::vector<glm::vec3> read_normals(ByteView data) {
    // Takes at most 145 normals, or 435 bytes, so that bytes after them are not read as further
    // normals.
    return read_records(data.first(std::min(data.size(), chunk_vertex_count * normal_size)), normal_size,
                        [](Record record) {
                            const auto [x, y, z] = record.get<std::array<std::int8_t, normal_size>>(0);
                            return glm::vec3(x, y, z) / 127.0f;
                        });
}

// Needs at least `chunk_header_size` bytes, which `parse` checks, since the `subspan` below starts
// behind the header.
McnkChunk read_chunk(ByteView data) {
    const Record header(data);
    McnkChunk chunk;
    chunk.flags = header.u32(0);
    chunk.index_x = header.u32(4);
    chunk.index_y = header.u32(8);
    chunk.area_id = header.u32(52);
    chunk.position = header.vec3(104);
    const bool fine_holes = (chunk.flags & McnkChunk::high_resolution_holes) != 0;
    // The fine mask is eight bytes at 20, the coarse one two bytes at 60; the flag decides which
    // of them is read.
    chunk.holes = fine_holes ? header.get<std::uint64_t>(20) : expand_holes(header.u16(60));

    for (const Chunk& part : Chunks(data.subspan(chunk_header_size))) {
        if (part.id == reversed_cc("MCVT")) chunk.heights = read_list<float>(part.data);
        if (part.id == reversed_cc("MCNR")) chunk.normals = read_normals(part.data);
    }
    return chunk;
}

LiquidInstance read_liquid_instance(ByteView data, Record record, std::size_t chunk) {
    constexpr std::uint8_t side = cells_per_chunk_side;
    LiquidInstance liquid;
    liquid.chunk = chunk;
    liquid.liquid_type = record.u16(0);
    liquid.liquid_object = record.u16(2);
    liquid.min_height = record.f32(4);
    liquid.max_height = record.f32(8);
    // The start is limited to 0 to 7 before the size, as the room left depends on it. A stored x
    // of 6 with a width of 5 gives a width of 2.
    liquid.x = std::min<std::uint8_t>(record.u8(12), side - 1);
    liquid.y = std::min<std::uint8_t>(record.u8(13), side - 1);
    liquid.width = std::min(record.u8(14), static_cast<std::uint8_t>(side - liquid.x));
    liquid.height = std::min(record.u8(15), static_cast<std::uint8_t>(side - liquid.y));

    const std::uint32_t bitmap = record.u32(16);
    liquid.exists.resize(std::size_t{liquid.width} * liquid.height);
    // No bitmap means a full rectangle. Otherwise the bits run on from row to row without padding
    // and count within the rectangle, not the chunk: cell 10 is bit 2 of byte 1.
    for (std::size_t cell = 0; cell < liquid.exists.size(); ++cell)
        liquid.exists[cell] = bitmap == 0 || (Record(data).u8(bitmap + cell / 8) >> cell % 8 & 1) != 0;

    const std::uint32_t vertices = record.u32(20);
    // A rectangle has one more corner than cells each way: 3 by 2 cells need 4 * 3 = 12 floats. If
    // they do not fit in the data, or the offset is zero, `vertex_heights` stays empty.
    const auto heights = slice(data, vertices, sizeof(float) * (liquid.width + 1u) * (liquid.height + 1u));
    if (vertices != 0 && heights) liquid.vertex_heights = read_list<float>(*heights);
    return liquid;
}

std::vector<LiquidInstance> read_liquids(ByteView data) {
    std::vector<LiquidInstance> liquids;
    for (std::size_t chunk = 0; chunk < chunks_per_tile; ++chunk) {
        // The data opens with one header for each of the 256 chunks; offsets in headers and layer
        // records count from the start of this same data.
        const Record header(bytes_from(data, chunk * liquid_header_size));
        const std::uint32_t first = header.u32(0);
        // A zero offset means no liquid here. The limit keeps a broken count from causing a long
        // loop.
        const std::size_t layers = first != 0 ? std::min<std::size_t>(header.u32(4), max_liquid_layers) : 0;
        for (std::size_t layer = 0; layer < layers; ++layer) {
            const auto record = slice(data, first + layer * liquid_instance_size, liquid_instance_size);
            // Later records lie further on, so they would not fit either.
            if (!record) break;
            liquids.push_back(read_liquid_instance(data, Record(*record), chunk));
        }
    }
    return liquids;
}

} // namespace

Parsed<AdtRoot> AdtRoot::parse(ByteView bytes) {
    VELDRA_CHECK(expect_version_chunk(bytes, "ADT"));
    AdtRoot root;
    root.chunks.reserve(chunks_per_tile);
    for (const Chunk& chunk : Chunks(bytes)) {
        if (chunk.id == reversed_cc("MH2O")) root.liquids = read_liquids(chunk.data);
        if (chunk.id != reversed_cc("MCNK")) continue;
        if (chunk.data.size() < chunk_header_size) return std::unexpected(FormatError::truncated("ADT", "MCNK header"));
        root.chunks.push_back(read_chunk(chunk.data));
    }
    return root;
}

std::vector<std::uint32_t> McnkChunk::triangle_indices() const {
    constexpr std::size_t indices_per_cell = 12;
    std::vector<std::uint32_t> indices;
    indices.reserve(cells_per_chunk_side * cells_per_chunk_side * indices_per_cell);
    for (std::size_t row = 0; row < cells_per_chunk_side; ++row) {
        for (std::size_t column = 0; column < cells_per_chunk_side; ++column) {
            if (is_hole(holes, row, column)) continue;
            const auto [tl, tr, bl, br, centre] = cell_at(row, column);
            // The four triangles wind the same way, counter-clockwise seen from above, because
            // rows and columns run towards smaller x and y.
            indices.insert(indices.end(), {centre, tr, tl, centre, br, tr, centre, bl, br, centre, tl, bl});
        }
    }
    return indices;
}

std::optional<float> McnkChunk::height_at(float x, float y) const {
    constexpr auto side = static_cast<float>(cells_per_chunk_side);
    // Distances in cells from the corner with the largest x and y, hence the subtraction from
    // `position`.
    const float u = (position.x - x) / terrain_cell_size;
    const float v = (position.y - y) / terrain_cell_size;
    // Written as a negated test so that a NaN is turned away too, before it is converted to an
    // index.
    if (!(u >= 0.0f && u <= side && v >= 0.0f && v <= side)) return std::nullopt;

    // The far edge, where `u` is exactly 8, belongs to the last row and not to a ninth.
    const std::size_t row = std::min(static_cast<std::size_t>(u), cells_per_chunk_side - 1);
    const std::size_t column = std::min(static_cast<std::size_t>(v), cells_per_chunk_side - 1);
    if (is_hole(holes, row, column)) return std::nullopt;

    const Cell cell = cell_at(row, column);
    const auto height = [&](std::uint32_t index) { return index < heights.size() ? heights[index] : 0.0f; };
    // The triangle on the cell's edge from `a` to `b`, at `along` that edge and `inward` from it.
    const auto on_triangle = [&](std::uint32_t a, std::uint32_t b, float along, float inward) {
        // The three weights add up to 1. At the centre, 0.5 along and 0.5 inward, they are 0, 0
        // and 1; at 0.5 along and 0.25 inward they are 0.25, 0.25 and 0.5.
        return position.z + height(a) * (1.0f - along - inward) + height(b) * (along - inward) +
               height(cell.centre) * 2.0f * inward;
    };
    const float down = u - static_cast<float>(row);
    const float across = v - static_cast<float>(column);
    // The cell's two diagonals pick the triangle. With `down` 0.5 and `across` 0.2 the first two
    // tests fail and the third takes the left edge. A point on a diagonal lies on the shared side
    // of two triangles, so either gives its height.
    if (across >= down && down <= 1.0f - across) return on_triangle(cell.top_left, cell.top_right, across, down);
    if (down >= across && down >= 1.0f - across)
        return on_triangle(cell.bottom_left, cell.bottom_right, across, 1.0f - down);
    if (down > across) return on_triangle(cell.top_left, cell.bottom_left, down, across);
    return on_triangle(cell.top_right, cell.bottom_right, down, 1.0f - across);
}

std::vector<float> LiquidInstance::heights(std::uint32_t vertex_format) const {
    const std::size_t count = (width + std::size_t{1}) * (height + std::size_t{1});
    const auto in_range = [&](float value) {
        return value >= min_height - liquid_height_slack && value <= max_height + liquid_height_slack;
    };
    // Stored floats count only if there is one per corner and each lies near the layer's range,
    // since data in another layout would read as odd numbers. A NaN fails the range test as well.
    if (vertex_format != depth_only_vertex_format && vertex_heights && vertex_heights->size() == count &&
        std::ranges::all_of(*vertex_heights, in_range))
        return *vertex_heights;
    return std::vector<float>(count, min_height);
}

} // namespace veldra::formats
