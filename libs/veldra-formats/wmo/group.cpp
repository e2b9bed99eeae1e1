/*
 * Decodes a group file into a WmoGroup and works out which liquid it holds. WmoGroup::parse checks
 * the version, finds the MOGP chunk, takes the flags and liquid type from its fixed header and
 * hands the rest to read_sub_chunks, which fills the lists from the chunks nested inside. The
 * flags must be set by then, since they steer where vertex colours go. wmo_liquid_type works on
 * the finished group and also needs the root file's flags.
 */
#include "veldra-formats/wmo/group.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/wmo/version.hpp"

#include <algorithm>

namespace veldra::formats {
namespace {

constexpr std::size_t group_header_size = 68;
constexpr std::size_t batch_size = 24;
/// Batch flag: the material's index does not fit the usual byte.
constexpr std::uint8_t batch_has_wide_material = 0x2;
constexpr std::size_t liquid_header_size = 30;
constexpr std::size_t liquid_vertex_size = 8;

/// Root flag: a group's liquid type is a LiquidType id, not one less.
constexpr std::uint32_t root_uses_liquid_type_ids = 0x4;
/// Smaller liquid types only tell one of four basic kinds.
constexpr std::uint32_t first_specific_liquid_type = 21;
constexpr std::uint32_t water_type = 13;
constexpr std::uint32_t ocean_type = 14;
constexpr std::uint32_t magma_type = 19;
constexpr std::uint32_t slime_type = 20;

// The flag in byte 22 picks one of two places for the material: 16 bits at offset 10, or the
// single byte at 23, which cannot go past 255.
WmoBatch decode_batch(Record record) {
    const bool wide_material = (record.u8(22) & batch_has_wide_material) != 0;
    return {
        .first_index = record.u32(12),
        .index_count = record.u16(16),
        .material = wide_material ? record.u16(10) : std::uint16_t{record.u8(23)},
    };
}

// A liquid whose vertices or tiles are cut short is dropped as a whole, while the rest of the
// group is still read.
std::optional<WmoLiquid> read_liquid(ByteView data) {
    const Record header(data);
    WmoLiquid liquid;
    liquid.verts_x = header.u32(0);
    liquid.verts_y = header.u32(4);
    liquid.tiles_x = header.u32(8);
    liquid.tiles_y = header.u32(12);
    liquid.corner = header.vec3(16);

    ByteReader reader(data, liquid_header_size);
    const std::uint64_t vertex_count = std::uint64_t{liquid.verts_x} * liquid.verts_y;
    // The product of two 32-bit counts fits 64 bits, but times 8 it might not, so the count is
    // checked before it becomes a size. 9 by 9 vertices take 81 * 8 = 648 bytes, and the tile
    // bytes follow.
    if (!reader.has(vertex_count, liquid_vertex_size)) return std::nullopt;
    liquid.heights = read_records(reader.bytes(vertex_count * liquid_vertex_size), liquid_vertex_size,
                                  [](Record vertex) { return vertex.f32(4); });
    liquid.tile_flags = reader.read_vector<std::uint8_t>(std::uint64_t{liquid.tiles_x} * liquid.tiles_y);
    if (reader.failed()) return std::nullopt;
    return liquid;
}

void read_sub_chunks(ByteView bytes, WmoGroup& group) {
    const bool second_colors = (group.flags & WmoGroup::has_second_colors) != 0;
    int uv_set = 0;
    // With the second-colours flag alone, counting starts at 1, so the first MOCV lands in
    // colors2. Otherwise it goes to colors.
    int color_set = second_colors && (group.flags & WmoGroup::has_colors) == 0 ? 1 : 0;
    for (const Chunk& chunk : Chunks(bytes)) {
        switch (chunk.id) {
        case reversed_cc("MOVT"): group.vertices = read_vec3_list(chunk.data); break;
        case reversed_cc("MONR"): group.normals = read_vec3_list(chunk.data); break;
        case reversed_cc("MOVI"): group.indices = read_list<std::uint16_t>(chunk.data); break;
        case reversed_cc("MOBA"): group.batches = read_records(chunk.data, batch_size, decode_batch); break;
        case reversed_cc("MOPY"): group.triangle_materials = read_list<WmoTriangleMaterial>(chunk.data); break;
        case reversed_cc("MLIQ"): group.liquid = read_liquid(chunk.data); break;
        case reversed_cc("MOTV"):
            if (uv_set == 0) group.uvs = read_vec2_list(chunk.data);
            if (uv_set == 1) group.uvs2 = read_vec2_list(chunk.data);
            ++uv_set;
            break;
        case reversed_cc("MOCV"):
            if (color_set == 0) group.colors = read_list<WmoGroup::Color>(chunk.data);
            if (color_set == 1 && second_colors) group.colors2 = read_list<WmoGroup::Color>(chunk.data);
            ++color_set;
            break;
        default: break;
        }
    }
}

/// Only the low two bits of `kind` count.
std::uint32_t basic_liquid_type(std::uint32_t kind, const WmoGroup& group) {
    const bool ocean = (group.flags & WmoGroup::water_is_ocean) != 0;
    const std::array types{ocean ? ocean_type : water_type, ocean_type, magma_type, slime_type};
    return types[kind % types.size()];
}

// Gives 0 without a liquid or when all tiles are dry, which basic_liquid_type takes for the first
// kind, water or ocean.
std::uint8_t first_wet_tile(const WmoGroup& group) {
    if (!group.liquid) return 0;
    const auto& tiles = group.liquid->tile_flags;
    const auto wet = std::ranges::find_if(
        tiles, [](std::uint8_t tile) { return (tile & WmoLiquid::dry_tile) != WmoLiquid::dry_tile; });
    return wet != tiles.end() ? *wet : 0;
}

} // namespace

Parsed<WmoGroup> WmoGroup::parse(ByteView bytes) {
    VELDRA_CHECK(expect_wmo_version(bytes));
    const auto data = find_chunk(bytes, reversed_cc("MOGP"));
    if (!data) return std::unexpected(FormatError::other(wmo_format_name, "group file without MOGP"));

    WmoGroup group;
    group.flags = Record(*data).u32(8);
    group.liquid_type = Record(*data).u32(52);
    read_sub_chunks(bytes_from(*data, group_header_size), group);
    return group;
}

std::uint32_t wmo_liquid_type(std::uint32_t root_flags, const WmoGroup& group) {
    const std::uint32_t stored = group.liquid_type;
    if (stored == 0) return basic_liquid_type(first_wet_tile(group), group);
    const std::uint32_t id = (root_flags & root_uses_liquid_type_ids) != 0 ? stored : stored + 1;
    // Without the root flag, stored 5 becomes id 6 and kind 5, and 5 % 4 = 1 gives ocean; stored
    // 21 gives id 22. The subtraction cannot wrap, as 0 was handled above.
    return stored >= first_specific_liquid_type ? id : basic_liquid_type(id - 1, group);
}

} // namespace veldra::formats
