/*
 * Reads a tile's texture lists and, for each terrain chunk, its layers with their alpha maps.
 * `parse` passes each MCNK chunk to `read_layers`, which finds the layer records and the block of
 * alpha data before it decodes either. Alpha comes in three encodings, chosen by the layer's flags
 * and the map's `big_alpha`, and leaves `decode_alpha` in one form of a byte per texel. The
 * decoders write into a buffer of fixed size and stop when it is full or the source ends.
 */
#include "veldra-formats/adt/textures.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/record.hpp"

#include <algorithm>

namespace veldra::formats {
namespace {

constexpr std::size_t layer_size = 16;
constexpr std::size_t texture_params_size = 16;
/// A run's control byte: its length, and whether it repeats one byte or lists them all.
constexpr std::uint8_t run_length_mask = 0x7F;
constexpr std::uint8_t run_is_fill = 0x80;

void copy_available(ByteView source, std::span<std::uint8_t> target) {
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

// The bytes 0x83 0xFF give three texels of 255; 0x02 followed by 10 and 20 gives those two values.
void expand_runs(ByteView source, std::span<std::uint8_t> free) {
    while (!source.empty() && !free.empty()) {
        const std::uint8_t control = source.front();
        // Cut to the room left, so a run that is too long cannot write past the map. A run of
        // length zero still uses up its control byte, so the loop moves on.
        const auto run = free.first(std::min<std::size_t>(control & run_length_mask, free.size()));
        if ((control & run_is_fill) != 0) {
            std::ranges::fill(run, Record(source).u8(1));
            source = bytes_from(source, 2);
        } else {
            copy_available(source.subspan(1), run);
            // Steps over the control byte and the listed values.
            source = bytes_from(source, 1 + run.size());
        }
        free = free.subspan(run.size());
    }
}

void expand_nibbles(ByteView source, std::span<std::uint8_t> alpha) {
    for (std::size_t index = 0; index < std::min(source.size(), alpha.size() / 2); ++index) {
        // The low half comes first, and 17 spreads 0 to 15 over 0 to 255: 0x3A gives 170, then 51.
        alpha[2 * index] = static_cast<std::uint8_t>((source[index] & 0xF) * 17);
        alpha[2 * index + 1] = static_cast<std::uint8_t>((source[index] >> 4) * 17);
    }
}

/// What the source does not reach stays transparent.
Bytes decode_alpha(ByteView source, std::uint32_t layer_flags, bool big_alpha) {
    Bytes alpha(alpha_map_size);
    // The compressed flag is tested first, so it decides even where `big_alpha` is set.
    if ((layer_flags & TextureLayer::alpha_compressed) != 0) {
        expand_runs(source, alpha);
    } else if (big_alpha) {
        copy_available(source, alpha);
    } else {
        expand_nibbles(source, alpha);
    }
    return alpha;
}

std::vector<TextureLayer> read_layers(ByteView data, bool big_alpha) {
    ByteView records;
    ByteView alpha_maps;
    for (const Chunk& chunk : Chunks(data)) {
        if (chunk.id == reversed_cc("MCLY")) records = chunk.data;
        if (chunk.id == reversed_cc("MCAL")) alpha_maps = chunk.data;
    }
    return read_records(records, layer_size, [&](Record record) {
        TextureLayer layer{.texture = record.u32(0), .flags = record.u32(4), .alpha = {}};
        // The first layer is known by its address: its record starts where the list does. This
        // relies on records being views into the chunk and not copies.
        const bool is_ground = record.bytes().data() == records.data();
        // The record stores where its alpha starts in MCAL but no length is read, so the decoder
        // gets the rest of the block and takes what one map needs.
        if (!is_ground && (layer.flags & TextureLayer::has_alpha) != 0)
            layer.alpha = decode_alpha(bytes_from(alpha_maps, record.u32(8)), layer.flags, big_alpha);
        return layer;
    });
}

void read_texture_params(ByteView data, AdtTextures& textures) {
    // Both lists come from the same records, so one index serves both. The scale step is bits 4 to
    // 7 of the first word: 0x20 gives 2.
    textures.texture_scales =
        read_records(data, texture_params_size, [](Record record) { return record.u32(0) >> 4 & 0xF; });
    textures.height_params = read_records(data, texture_params_size, [](Record record) {
        return TextureHeightParams{.scale = record.f32(4), .offset = record.f32(8)};
    });
}

} // namespace

Parsed<AdtTextures> AdtTextures::parse(ByteView bytes, bool big_alpha) {
    VELDRA_CHECK(expect_version_chunk(bytes, "ADT"));
    AdtTextures textures;
    textures.chunks.reserve(chunks_per_tile);
    for (const Chunk& chunk : Chunks(bytes)) {
        switch (chunk.id) {
        case reversed_cc("MDID"): textures.diffuse_ids = read_list<std::uint32_t>(chunk.data); break;
        case reversed_cc("MHID"): textures.height_ids = read_list<std::uint32_t>(chunk.data); break;
        case reversed_cc("MTXP"): read_texture_params(chunk.data, textures); break;
        // A chunk without layers still adds an empty entry, which keeps the positions in line with
        // the root file's chunks.
        case reversed_cc("MCNK"): textures.chunks.push_back(read_layers(chunk.data, big_alpha)); break;
        default: break;
        }
    }
    return textures;
}

} // namespace veldra::formats
