/*
 * Decodes a .skin file into lists of its own. After the magic check one BlockReader covers the
 * whole file and finds each array through a header at a fixed offset; submeshes and batches then
 * pass through their decode functions record by record. A failure on the way is kept in the
 * reader, and `finish` returns it in place of the profile.
 */
#include "veldra-formats/m2/skin.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/m2/block_reader.hpp"

namespace veldra::formats {
namespace {

constexpr std::string_view format_name = "skin";
// The distance from one record to the next. The last field of a submesh ends at 44 + 4 = 48, and
// that of a batch at 22 + 2 = 24.
constexpr std::size_t submesh_size = 48;
constexpr std::size_t batch_size = 24;

SkinSubmesh decode_submesh(Record record) {
    // For `index_start`, an upper half of 1 and a lower half of 16 give 65536 + 16 = 65552. The
    // upper half is widened to 32 bits before the shift so that the arithmetic stays unsigned.
    return {
        .id = record.u16(0),
        .vertex_start = record.u16(4),
        .vertex_count = record.u16(6),
        // The upper half lies in a field of its own, which was added when models outgrew 16 bits.
        .index_start = std::uint32_t{record.u16(2)} << 16 | record.u16(8),
        .index_count = record.u16(10),
        .bone_count = record.u16(12),
        .bone_influences = record.u16(16),
        .center_bone = record.u16(18),
        .center = record.vec3(20),
        .sort_center = record.vec3(32),
        .sort_radius = record.f32(44),
    };
}

// `color_index` is read as signed, so a stored 0xFFFF arrives as -1, which means none.
SkinBatch decode_batch(Record record) {
    return {
        .flags = record.u8(0),
        .priority_plane = record.get<std::int8_t>(1),
        .shader_id = record.u16(2),
        .submesh_index = record.u16(4),
        .geoset_index = record.u16(6),
        .color_index = record.i16(8),
        .material_index = record.u16(10),
        .material_layer = record.u16(12),
        .texture_count = record.u16(14),
        .texture_combo_index = record.u16(16),
        .texture_coord_combo_index = record.u16(18),
        .texture_weight_combo_index = record.u16(20),
        .texture_transform_combo_index = record.u16(22),
    };
}

} // namespace

Parsed<SkinProfile> SkinProfile::parse(ByteView bytes) {
    // Comes first so that a file of another kind is reported as such, not as one with broken
    // arrays.
    VELDRA_CHECK(expect_magic(bytes, format_name, "SKIN"));
    BlockReader reader(bytes, format_name);
    // Array offsets count from the start of the file, magic included. The eight bytes at 20 are
    // passed over. A file that ends before offset 48 gets a `bone_count_max` of 0, because Record
    // reads a missing field as zero.
    return reader.finish(SkinProfile{
        .vertex_lookup = reader.list<std::uint16_t>(4, "vertex lookup"),
        .indices = reader.list<std::uint16_t>(12, "indices"),
        .submeshes = reader.records(28, submesh_size, "submeshes", decode_submesh),
        .batches = reader.records(36, batch_size, "batches", decode_batch),
        .bone_count_max = Record(bytes).u32(44),
    });
}

} // namespace veldra::formats
