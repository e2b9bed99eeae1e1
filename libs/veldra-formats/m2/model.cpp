/*
 * Parses a model in two steps. `M2File::parse` first unwraps the chunks, if there are any, then
 * checks the version and decodes the fixed header arrays from the MD20 data. It keeps that data in
 * the model, and the animated lists are decoded from it on later calls, each through a track
 * context built from the model's own sequences and global loops. Header offsets count from the
 * start of the MD20 data, not of the file.
 */
#include "veldra-formats/m2/model.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/m2/block_reader.hpp"

#include <algorithm>

namespace veldra::formats {
namespace {

constexpr std::string_view format_name = "M2";
constexpr std::uint32_t oldest_version = 264;
constexpr std::uint32_t newest_version = 274;

constexpr std::size_t vertex_size = 48;
constexpr std::size_t texture_size = 16;
constexpr std::size_t material_size = 4;
constexpr std::size_t expt_entry_size = 12;
constexpr std::size_t exp2_entry_size = 28;

/// What the chunks of a file give that the model does not keep as it is.
struct Unwrapped {
    // Stays empty when the file has no MD21 chunk, which `parse` reports as an error.
    std::optional<ByteView> data;
    // Held back until the header is decoded, because the textures they belong to do not exist
    // before that.
    std::vector<std::uint32_t> texture_ids;
};

// The chunk starts with a count and an offset, and the offset counts from the start of the chunk's
// data. `entry_size` is only the stride: with offset 8 and a stride of 28, entry 2 starts at byte
// 64 and needs bytes up to 76.
std::vector<ExtendedParticle> read_extended_particles(ByteView chunk, std::size_t entry_size) {
    const Record header(chunk);
    std::vector<ExtendedParticle> entries;
    // The 64-bit index keeps the offset sum from wrapping at 32 bits.
    for (std::uint64_t index = 0; index < header.u32(0); ++index) {
        // Only the part that both layouts share has to be there.
        const auto entry = slice(chunk, header.u32(4) + index * entry_size, expt_entry_size);
        // A count larger than the chunk can hold ends the list early instead of failing the model.
        if (!entry) break;
        entries.push_back({.color_multiplier = Record(*entry).f32(4), .alpha_multiplier = Record(*entry).f32(8)});
    }
    return entries;
}

// Fills the model's chunk fields directly and returns what has to wait for the header. For most
// ids a repeated chunk replaces the earlier one.
Unwrapped read_chunks(ByteView bytes, M2File& model) {
    Unwrapped found;
    for (const Chunk& chunk : Chunks(bytes)) {
        switch (chunk.id) {
        case four_cc("MD21"): found.data = chunk.data; break;
        case four_cc("TXID"): found.texture_ids = read_list<std::uint32_t>(chunk.data); break;
        case four_cc("SFID"): model.skin_file_ids = read_list<std::uint32_t>(chunk.data); break;
        case four_cc("AFID"): model.anim_file_ids = read_anim_file_ids(chunk.data); break;
        case four_cc("BFID"): model.bone_file_ids = read_list<std::uint32_t>(chunk.data); break;
        case four_cc("GPID"): model.geometry_particle_ids = read_list<std::uint32_t>(chunk.data); break;
        case four_cc("RPID"): model.recursive_particle_ids = read_list<std::uint32_t>(chunk.data); break;
        case four_cc("SKID"): model.skeleton_file_id = read_optional_file_id(chunk.data, 0); break;
        case four_cc("EXP2"): model.extended_particles = read_extended_particles(chunk.data, exp2_entry_size); break;
        case four_cc("EXPT"):
            // EXP2 wins in either order: it overwrites whatever EXPT gave, while EXPT only fills
            // an empty list.
            if (model.extended_particles.empty())
                model.extended_particles = read_extended_particles(chunk.data, expt_entry_size);
            break;
        // Unknown chunks are skipped, so they do not make a model unreadable.
        default: break;
        }
    }
    return found;
}

// Checks the magic here as well, since the content of an MD21 chunk has not been looked at before
// this.
Parsed<std::uint32_t> read_version(ByteView data) {
    VELDRA_CHECK(expect_magic(data, format_name, "MD20"));
    const auto version = read_at<std::uint32_t>(data, 4);
    if (!version) return std::unexpected(FormatError::truncated(format_name, "header"));
    // Both ends of the range are accepted. The message below repeats the two numbers as text, so
    // change them together.
    if (*version < oldest_version || *version > newest_version)
        return std::unexpected(FormatError::unsupported_version(format_name, *version, "264..=274 (Legion and later)"));
    return *version;
}

M2Vertex decode_vertex(Record record) {
    return {
        .position = record.vec3(0),
        .bone_weights = record.get<std::array<std::uint8_t, 4>>(12),
        .bone_indices = record.get<std::array<std::uint8_t, 4>>(16),
        .normal = record.vec3(20),
        .uv = record.vec2(32),
        .uv2 = record.vec2(40),
    };
}

M2Texture decode_texture(Record record) {
    return {.kind = record.u32(0), .flags = record.u32(4)};
}

M2Material decode_material(Record record) {
    return {.flags = record.u16(0), .blend_mode = record.u16(2)};
}

// Takes the model with its chunk fields already set and adds the header's. Failures collect in the
// reader, so a model with a broken array is dropped only at `finish`.
Parsed<M2File> read_header(ByteView data, M2File model) {
    BlockReader reader(data, format_name);
    // An element size of 1 makes the stored count a length in bytes.
    model.name = read_padded_name(reader.array(0x08, 1, "name"));
    model.flags = reader.header_word(0x10);
    model.global_loops = reader.list<std::uint32_t>(0x14, "global loops");
    model.sequences = reader.sequences(0x1C);
    model.sequence_lookup = reader.list<std::int16_t>(0x24, "sequence lookup");
    model.vertices = reader.records(0x3C, vertex_size, "vertices", decode_vertex);
    model.skin_profile_count = reader.header_word(0x44);
    model.textures = reader.records(0x50, texture_size, "textures", decode_texture);
    model.materials = reader.records(0x70, material_size, "materials", decode_material);
    model.texture_lookup = reader.list<std::uint16_t>(0x80, "texture lookup");
    model.transparency_lookup = reader.list<std::uint16_t>(0x90, "transparency lookup");
    model.texture_transform_lookup = reader.list<std::uint16_t>(0x98, "texture transform lookup");
    model.attachments = reader.attachments(0xF0);
    model.collision_indices = reader.list<std::uint16_t>(0xD8, "collision indices");
    model.collision_positions = read_vec3_list(reader.array(0xE0, stored::Vec3::size, "collision positions"));

    // These reads do not report to the reader. They are still covered: `finish` succeeds only if
    // the attachment pair at 0xF0 was inside the data, and the bounds end before it, at 0xBC.
    const Record header(data);
    model.bounds_min = header.vec3(0xA0);
    model.bounds_max = header.vec3(0xAC);
    model.bounds_radius = header.f32(0xB8);
    return reader.finish(std::move(model));
}

/// Locates an array of the header and hands it to its list reader.
template <class Element>
Parsed<std::vector<Element>> read_animated(const TrackContext& context, std::size_t reference, std::string_view what,
                                           Parsed<std::vector<Element>> read(const TrackContext&, const M2Array&)) {
    // The record size comes from the element type, so its `stored_size` must match the layout that
    // `read` decodes.
    VELDRA_TRY(const auto records, read_m2_array(context.data, reference, Element::stored_size, what));
    return read(context, records);
}

} // namespace

Parsed<M2File> M2File::parse(ByteView bytes) {
    M2File model;
    // Assumes a bare file, where the whole input is the MD20 data. For a chunked file the result
    // of `read_chunks` replaces this.
    Unwrapped unwrapped{.data = bytes, .texture_ids = {}};
    if (!text_of(bytes).starts_with("MD20")) {
        VELDRA_CHECK(expect_magic(bytes, format_name, "MD21"));
        unwrapped = read_chunks(bytes, model);
    }
    if (!unwrapped.data) return std::unexpected(FormatError::other(format_name, "MD21 file without an MD21 chunk"));

    // Must come before `read_header`, whose fixed offsets are used only for the accepted versions.
    VELDRA_TRY(const auto version, read_version(*unwrapped.data));
    model.version = version;

    auto parsed = read_header(*unwrapped.data, std::move(model));
    if (!parsed) return parsed;
    // Runs after `read_header`, which replaces the texture list. With 3 textures and 2 ids the
    // third keeps its default id; surplus ids are ignored.
    for (std::size_t index = 0; index < std::min(parsed->textures.size(), unwrapped.texture_ids.size()); ++index)
        parsed->textures[index].file_data_id = unwrapped.texture_ids[index];
    // Must be the same block the header was read from, because the later readers resolve their
    // offsets against it.
    parsed->data = to_bytes(*unwrapped.data);
    return parsed;
}

TrackContext M2File::track_context(AnimBlocks anim_blocks) const {
    return {data, sequences, anim_blocks, format_name, global_loops.size()};
}

Parsed<std::vector<M2Bone>> M2File::bones(AnimBlocks anim_blocks) const {
    return read_animated(track_context(anim_blocks), 0x2C, "bones", read_bone_list);
}

// The first list that fails ends the call, so the caller gets all three or an error.
Parsed<M2MaterialTracks> M2File::colors_and_texture_anims(AnimBlocks anim_blocks) const {
    const TrackContext context = track_context(anim_blocks);
    VELDRA_TRY(auto colors, read_animated(context, 0x48, "colors", read_color_list));
    VELDRA_TRY(auto weights, read_animated(context, 0x58, "texture weights", read_texture_weight_list));
    VELDRA_TRY(auto transforms, read_animated(context, 0x60, "texture transforms", read_texture_transform_list));
    return M2MaterialTracks{std::move(colors), std::move(weights), std::move(transforms)};
}

// Does not use `read_animated`, because the particle reader also needs the model for its extended
// entries.
Parsed<std::vector<ParticleEmitter>> M2File::particle_emitters(AnimBlocks anim_blocks) const {
    VELDRA_TRY(const auto records, read_m2_array(data, 0x128, ParticleEmitter::stored_size, "particle emitters"));
    return read_particle_emitters(records, *this, track_context(anim_blocks));
}

Parsed<std::vector<RibbonEmitter>> M2File::ribbon_emitters(AnimBlocks anim_blocks) const {
    return read_animated(track_context(anim_blocks), 0x120, "ribbon emitters", read_ribbon_emitters);
}

} // namespace veldra::formats
