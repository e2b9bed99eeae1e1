/*
 * Reads which models and buildings stand on a terrain tile, and where. `parse` first collects
 * views of the six chunks involved, three for each kind, and decodes them after the walk. Both
 * kinds then pass through `place`, which takes the fields they have in common and settles whether
 * the object is known by number or by name. A name is found in two steps, through a table of
 * offsets into a block of text.
 */
#include "veldra-formats/adt/objects.hpp"

#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/record.hpp"

namespace veldra::formats {
namespace {

constexpr std::size_t doodad_size = 36;
constexpr std::size_t wmo_size = 64;
/// Flags: the record's first word is a FileDataID, not the number of a name.
constexpr std::uint16_t doodad_names_file_id = 0x40;
constexpr std::uint16_t wmo_names_file_id = 0x8;
/// The stored scale that stands for one.
constexpr float unit_scale = 1024.0f;

/// The chunks that describe one kind of placement.
struct PlacementChunks {
    // These are views into the bytes being parsed and own nothing, so they must not outlive them.
    ByteView names;
    ByteView name_offsets;
    ByteView records;
};

std::optional<std::string> placement_name(const PlacementChunks& chunks, std::uint32_t number) {
    // The number counts offsets of four bytes: number 3 reads the offset stored at byte 12.
    const auto offset = read_at<std::uint32_t>(chunks.name_offsets, number * sizeof(std::uint32_t));
    // `subspan` needs an offset no greater than the size, so this test has to come first.
    if (!offset || *offset > chunks.names.size()) return std::nullopt;
    const std::string_view rest = text_of(chunks.names.subspan(*offset));
    // The name ends at the first zero byte, or at the end of the block if there is none.
    // `World\Tree.M2` becomes `world/tree.m2`.
    return replace_all(to_lower(lossy_utf8(rest.substr(0, rest.find('\0')))), "\\", "/");
}

/// Adds the placement unless its name cannot be found.
void place(std::vector<AdtPlacement>& placements, const PlacementChunks& chunks, Record record, bool by_file_id,
           float scale, std::uint16_t doodad_set) {
    // `file` starts out as the plain number and is replaced by the name below unless the number is
    // itself the file's id. Both record kinds keep position and rotation at these same offsets.
    AdtPlacement placement{record.u32(0), record.vec3(8), record.vec3(20), scale, doodad_set};
    if (!by_file_id) {
        auto name = placement_name(chunks, record.u32(0));
        if (!name) return;
        placement.file = std::move(*name);
    }
    placements.push_back(std::move(placement));
}

std::vector<AdtPlacement> read_doodads(const PlacementChunks& chunks) {
    std::vector<AdtPlacement> doodads;
    for (const Record record : read_records(chunks.records, doodad_size, std::identity{})) {
        // A stored 512 gives a scale of 0.5.
        const float scale = static_cast<float>(record.u16(32)) / unit_scale;
        place(doodads, chunks, record, (record.u16(34) & doodad_names_file_id) != 0, scale, 0);
    }
    return doodads;
}

std::vector<AdtPlacement> read_wmos(const PlacementChunks& chunks) {
    std::vector<AdtPlacement> wmos;
    for (const Record record : read_records(chunks.records, wmo_size, std::identity{})) {
        // Buildings could not always be scaled, and older files leave the field empty.
        const float scale = record.u16(62) != 0 ? static_cast<float>(record.u16(62)) / unit_scale : 1.0f;
        place(wmos, chunks, record, (record.u16(56) & wmo_names_file_id) != 0, scale, record.u16(58));
    }
    return wmos;
}

} // namespace

Parsed<AdtObjects> AdtObjects::parse(ByteView bytes) {
    VELDRA_CHECK(expect_version_chunk(bytes, "ADT"));
    PlacementChunks doodads;
    PlacementChunks wmos;
    for (const Chunk& chunk : Chunks(bytes)) {
        switch (chunk.id) {
        case reversed_cc("MMDX"): doodads.names = chunk.data; break;
        case reversed_cc("MMID"): doodads.name_offsets = chunk.data; break;
        case reversed_cc("MDDF"): doodads.records = chunk.data; break;
        case reversed_cc("MWMO"): wmos.names = chunk.data; break;
        case reversed_cc("MWID"): wmos.name_offsets = chunk.data; break;
        case reversed_cc("MODF"): wmos.records = chunk.data; break;
        default: break;
        }
    }
    // Decoding waits for the end of the walk because records need the name chunks, which may stand
    // before or after them.
    return AdtObjects{.doodads = read_doodads(doodads), .wmos = read_wmos(wmos)};
}

} // namespace veldra::formats
