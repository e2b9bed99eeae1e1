/*
 * Writes a tile's texture file: the lists of texture ids, then for each chunk its layers and alpha
 * maps, then the blending parameters. ChunkPaint runs the terrain's paint function once for each
 * texel and keeps the raw weights. encode_layers picks the strongest textures from them and turns
 * the weights into shares, which put_alpha_map stores in the format that the terrain asks for.
 * Layers name a texture by its index in the terrain's list, so every list here keeps that order.
 */
#include "standin/writers/record_writer.hpp"
#include "standin/writers/terrain_chunk.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-formats/adt/textures.hpp"

#include <algorithm>
#include <numeric>

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::formats;

constexpr std::size_t max_layers = 4;
constexpr std::size_t longest_run = 0x7F;
constexpr std::uint8_t run_is_fill = 0x80;

/// The weights of all textures at each texel of one chunk.
class ChunkPaint {
public:
    ChunkPaint(const Terrain& terrain, const TerrainChunk& chunk)
        : texture_count_(terrain.textures.size()), weights_(alpha_map_size * texture_count_) {
        // Without a paint function all weights stay 0, and strongest_textures then yields just the
        // first texture.
        if (!terrain.paint) return;
        // The outermost texels lie on the chunk's edges, so that neighbours show the same there.
        const auto in_cells = [](std::size_t texel) {
            return static_cast<float>(texel * cells_per_chunk_side) / float{alpha_map_side - 1};
        };
        for (std::size_t texel = 0; texel < alpha_map_size; ++texel) {
            terrain.paint(chunk.interpolate(in_cells(texel / alpha_map_side), in_cells(texel % alpha_map_side)),
                          std::span(weights_).subspan(texel * texture_count_, texture_count_));
        }
    }

    /// One to four textures, in the order of the map's list.
    [[nodiscard]] std::vector<std::uint32_t> strongest_textures() const {
        std::vector<float> totals(texture_count_);
        for (std::size_t texel = 0; texel < alpha_map_size; ++texel) {
            for (std::size_t texture = 0; texture < texture_count_; ++texture)
                totals[texture] += weight(texel, texture);
        }
        std::vector<std::uint32_t> textures(texture_count_);
        std::iota(textures.begin(), textures.end(), 0u);
        // The sort is stable, so of two equal totals the texture earlier in the list wins.
        std::ranges::stable_sort(textures, std::greater{}, [&](std::uint32_t texture) { return totals[texture]; });
        // Drops what exceeds four layers and what never shows, but keeps one texture even if its
        // total is 0. Totals of 0, 5, 3 and 0 sort to textures 1, 2, 0, 3 and leave 1 and 2.
        while (textures.size() > max_layers || (textures.size() > 1 && totals[textures.back()] == 0.0f))
            textures.pop_back();
        std::ranges::sort(textures);
        return textures;
    }

    /// At each texel, the share that `texture` has among `rivals`, of which it is one.
    [[nodiscard]] Bytes alpha_map(std::uint32_t texture, std::span<const std::uint32_t> rivals) const {
        Bytes alpha(alpha_map_size);
        for (std::size_t texel = 0; texel < alpha_map_size; ++texel) {
            float total = 0.0f;
            for (const std::uint32_t rival : rivals)
                total += weight(texel, rival);
            // Where no rival has any weight the alpha stays 0, which also avoids dividing by zero.
            if (total > 0.0f) alpha[texel] = unit_byte(weight(texel, texture) / total);
        }
        return alpha;
    }

private:
    [[nodiscard]] float weight(std::size_t texel, std::size_t texture) const {
        return std::max(0.0f, weights_[texel * texture_count_ + texture]);
    }

    // Must be declared before `weights_`, whose size is computed from it in the constructor.
    std::size_t texture_count_;
    std::vector<float> weights_;
};

// `values` must not be empty. If all are equal, the result is their whole number.
std::size_t repeats_at_start(ByteView values) {
    return static_cast<std::size_t>(std::ranges::find_if(values, [&](std::uint8_t v) { return v != values.front(); }) -
                                    values.begin());
}

// Each run is a byte with its length, whose top bit marks a fill, then either one value to repeat
// or the values themselves. The row 5 5 5 5 1 2 2 becomes 0x84 5, then 3 1 2 2.
void put_runs(RecordWriter& out, ByteView row) {
    // A fill takes two bytes, so a shorter one saves nothing.
    constexpr std::size_t shortest_fill = 3;
    static_assert(alpha_map_side <= longest_run);
    while (!row.empty()) {
        std::size_t length = repeats_at_start(row);
        if (length >= shortest_fill) {
            out.put(static_cast<std::uint8_t>(run_is_fill | length), row.front());
        } else {
            // Extends the literal run value by value until a fill worth its two bytes begins or
            // the row ends.
            while (length < row.size() && repeats_at_start(row.subspan(length)) < shortest_fill)
                ++length;
            out.u8(static_cast<std::uint8_t>(length)).bytes(row.first(length));
        }
        row = row.subspan(length);
    }
}

void put_alpha_map(RecordWriter& out, ByteView alpha, const Terrain& terrain) {
    // This case must come first, as has_big_alpha() is also true for compressed maps. The next one
    // also catches four-bit maps on terrain that blends by height.
    if (terrain.alpha_maps == AlphaMaps::Compressed) {
        for (std::size_t row = 0; row < alpha_map_side; ++row)
            put_runs(out, alpha.subspan(row * alpha_map_side, alpha_map_side));
    } else if (terrain.has_big_alpha()) {
        out.bytes(alpha);
    } else {
        // Rounds to the nearest of 16 steps that are 17 apart: 127 gives 7, 128 gives 8 and 255
        // gives 15. The first texel of a pair takes the low half of the byte.
        const auto nibble = [&](std::size_t texel) { return (alpha[texel] + 8) / 17; };
        for (std::size_t texel = 0; texel < alpha.size(); texel += 2)
            out.u8(static_cast<std::uint8_t>(nibble(texel) | nibble(texel + 1) << 4));
    }
}

Bytes encode_layers(const Terrain& terrain, const ChunkPaint& paint) {
    const std::uint32_t flags =
        TextureLayer::has_alpha | (terrain.alpha_maps == AlphaMaps::Compressed ? TextureLayer::alpha_compressed : 0);
    const std::vector<std::uint32_t> textures = paint.strongest_textures();
    RecordWriter layers;
    RecordWriter alpha_maps;
    // The first layer has no alpha map, since it shows wherever the others leave room.
    layers.put(textures.front(), 0u, 0u, 0u);
    for (std::size_t layer = 1; layer < textures.size(); ++layer) {
        // The size before the map is added is the offset at which it will start, so this must
        // precede put_alpha_map.
        layers.put(textures[layer], flags, static_cast<std::uint32_t>(alpha_maps.size()), 0u);
        // Blending by height adds the layers up; otherwise each is laid over those before it.
        const auto rivals = std::span(textures).first(terrain.blends_by_height() ? textures.size() : layer + 1);
        put_alpha_map(alpha_maps, paint.alpha_map(textures[layer], rivals), terrain);
    }
    return RecordWriter().world_chunk("MCLY", layers.view()).world_chunk("MCAL", alpha_maps.view()).take();
}

Bytes encode_texture_params(const GroundTexture& texture) {
    return packed(std::uint32_t{texture.scale} << 4, texture.height_scale, texture.height_offset, 0u);
}

} // namespace

Bytes write_tile_textures(const Terrain& terrain, TileId tile) {
    // strongest_textures and encode_layers rely on there being at least one texture.
    ensure(!terrain.textures.empty(), "terrain needs a texture");
    RecordWriter file = world_file(terrain_version);
    file.world_chunk("MDID", packed(terrain.textures | std::views::transform(&GroundTexture::file_id)));
    file.world_chunk("MHID", packed(terrain.textures | std::views::transform(&GroundTexture::height_file_id)));
    // The chunks carry no number of their own here, so their order must be the row-by-row one that
    // TerrainChunk expects.
    for (std::size_t number = 0; number < chunks_per_tile; ++number)
        file.world_chunk("MCNK", encode_layers(terrain, ChunkPaint(terrain, TerrainChunk(terrain, tile, number))));
    return file.world_chunk("MTXP", packed(terrain.textures | std::views::transform(encode_texture_params))).take();
}

} // namespace standin
