/*
 * Decodes the root file of a building into a WmoRoot. WmoRoot::parse checks the version and walks
 * the chunks once: lists with fixed-size records are decoded on the spot, while the header and the
 * two doodad chunks are kept as views and read after the loop. Last, the group file ids are cut to
 * the number of groups, and a building with groups but no ids is refused.
 */
#include "veldra-formats/wmo/root.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/m2/track.hpp"
#include "veldra-formats/wmo/version.hpp"

#include <algorithm>

namespace veldra::formats {
namespace {

constexpr std::size_t material_size = 64;
constexpr std::size_t group_info_size = 32;
constexpr std::size_t doodad_set_size = 32;
constexpr std::size_t doodad_set_name_size = 20;
constexpr std::size_t doodad_size = 40;
/// The top byte of a doodad's first word holds flags.
constexpr std::uint32_t doodad_model_mask = 0x00FFFFFF;

WmoMaterial decode_material(Record record) {
    return {
        .flags = record.u32(0),
        .shader = record.u32(4),
        .blend_mode = record.u32(8),
        .texture1 = record.u32(12),
        .texture2 = record.u32(24),
        .texture3 = record.u32(36),
        .color = record.u32(16),
    };
}

WmoGroupInfo decode_group_info(Record record) {
    return {.flags = record.u32(0), .bbox_min = record.vec3(4), .bbox_max = record.vec3(16)};
}

WmoDoodadSet decode_doodad_set(Record record) {
    return {
        .name = read_padded_name(record.bytes().first(doodad_set_name_size)),
        .first = record.u32(20),
        .count = record.u32(24),
    };
}

// The low 24 bits of the first word are an index into the 32-bit ids of `model_ids`. A word of
// 0x01000002 means index 2, so the id is read at byte 8; with the flags left in, the offset would
// be far off.
std::vector<WmoDoodad> read_doodads(ByteView records, ByteView model_ids) {
    return read_records(records, doodad_size, [&](Record record) {
        return WmoDoodad{
            .rotation = stored::Quat::decode(record.bytes().subspan(16)),
            .file_id = Record(model_ids).u32((record.u32(0) & doodad_model_mask) * sizeof(std::uint32_t)),
            .position = record.vec3(4),
            .scale = record.f32(32),
        };
    });
}

} // namespace

Parsed<WmoRoot> WmoRoot::parse(ByteView bytes) {
    VELDRA_CHECK(expect_wmo_version(bytes));

    WmoRoot root;
    // Stays an empty record if the file has no MOHD; the reads after the loop then go to that.
    Record header({});
    ByteView doodads;
    ByteView model_ids;
    for (const Chunk& chunk : Chunks(bytes)) {
        const ByteView data = chunk.data;
        switch (chunk.id) {
        case reversed_cc("MOHD"): header = Record(data); break;
        case reversed_cc("MOMT"): root.materials = read_records(data, material_size, decode_material); break;
        case reversed_cc("MOGI"): root.group_infos = read_records(data, group_info_size, decode_group_info); break;
        case reversed_cc("MODS"): root.doodad_sets = read_records(data, doodad_set_size, decode_doodad_set); break;
        case reversed_cc("MODI"): model_ids = data; break;
        case reversed_cc("MODD"): doodads = data; break;
        case reversed_cc("GFID"): root.group_file_ids = read_list<std::uint32_t>(data); break;
        default: break;
        }
    }
    // Waits for the end of the loop because a doodad needs both chunks, and MODD may come before
    // MODI.
    root.doodads = read_doodads(doodads, model_ids);
    root.ambient_color = header.u32(28);
    root.bbox_min = header.vec3(36);
    root.bbox_max = header.vec3(48);
    root.flags = header.u16(60);

    // Ids past the group count name coarser versions of the same groups.
    const std::size_t group_count = std::max<std::size_t>(header.u32(4), root.group_infos.size());
    // With 3 groups and 9 ids the first 3 stay. The min keeps a short list from being padded with
    // zeros, so 2 ids for 3 groups remain 2 and the list can be shorter than `group_infos`.
    root.group_file_ids.resize(std::min(root.group_file_ids.size(), group_count));
    if (!root.group_infos.empty() && root.group_file_ids.empty()) {
        return std::unexpected(
            FormatError::other(wmo_format_name, "no GFID chunk: group files cannot be located by FileDataID"));
    }
    return root;
}

} // namespace veldra::formats
