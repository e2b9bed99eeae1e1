/*
 * Blends a chunk's texture layers into a coarse colour map, and finds the chunks of loaded tiles
 * by grid key. `tiles_` owns each tile while `slots_` points into it with plain pointers, so the
 * two must change together. A tile is constant once entered, so a copy of the class can go on
 * reading it through its own hold. Height queries and area stamps turn engine coordinates into
 * keys and go through the slots.
 */
#include "veldra-render/scenery/terrain_heights.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-render/cell_rect.hpp"

#include <algorithm>

namespace veldra::render {
namespace {

using formats::terrain_chunk_size;

// Must not exceed the four entries of `ChunkColours::textures`, which the blend indexes by layer.
constexpr std::size_t most_layers = 4;
constexpr Rgb8 unknown_colour{128, 128, 128};

using LayerWeights = std::array<float, most_layers>;

IVec2 key_of(const formats::McnkChunk& chunk) {
    // The position is the chunk's corner with the greatest coordinates, near a multiple of the
    // chunk size; rounding takes out the float error.
    return {round_to<int>(chunk.position.x / terrain_chunk_size), round_to<int>(chunk.position.y / terrain_chunk_size)};
}

/// Each layer covers those below it by its alpha.
void add_texel_weights(std::span<const formats::TextureLayer> layers, std::size_t texel, LayerWeights& weights) {
    float uncovered = 1.0f;
    // From the top down, since a layer gets only what those above leave uncovered. The span must
    // not be empty, or `size() - 1` wraps round.
    for (std::size_t layer = layers.size() - 1; layer > 0; --layer) {
        const auto& map = layers[layer].alpha;
        const float alpha = map && texel < map->size() ? static_cast<float>((*map)[texel]) / 255.0f : 0.0f;
        weights[layer] += uncovered * alpha;
        uncovered *= 1.0f - alpha;
    }
    // The rest goes to the bottom layer, so a texel's weights sum to 1: alphas of 0.5 in layers 1
    // and 2 give 0.25, 0.25 and 0.5.
    weights[0] += uncovered;
}

LayerWeights cell_weights(std::span<const formats::TextureLayer> layers, std::size_t cell) {
    constexpr std::size_t row = formats::alpha_map_side;
    // A cell spans two by two texels: cell 33 is row 1, column 1, so on a 64-wide map it takes
    // texels 130, 131, 194 and 195.
    const std::size_t corner = cell / ChunkColours::side * 2 * row + cell % ChunkColours::side * 2;
    LayerWeights weights{};
    for (const std::size_t texel : {corner, corner + 1, corner + row, corner + row + 1}) {
        add_texel_weights(layers, texel, weights);
    }
    return weights;
}

} // namespace

ChunkColours blend_chunk_colour_map(std::span<const formats::TextureLayer> layers,
                                    std::span<const std::uint32_t> diffuse_ids, const AverageColours& averages) {
    layers = layers.first(std::min(layers.size(), most_layers));
    ChunkColours map;
    std::array<Rgb8, most_layers> colours{};
    for (std::size_t layer = 0; layer < most_layers; ++layer) {
        if (layer < layers.size() && layers[layer].texture < diffuse_ids.size()) {
            map.textures[layer] = diffuse_ids[layers[layer].texture];
        }
        const Rgb8* average = find_value(averages, map.textures[layer]);
        colours[layer] = average ? *average : unknown_colour;
    }
    map.rgb.fill(colours[0]);
    // With no second layer there is nothing to weigh, so the base colour and dominant layer 0
    // stand.
    if (layers.size() < 2) return map;

    for (std::size_t cell = 0; cell < map.rgb.size(); ++cell) {
        const LayerWeights weights = cell_weights(layers, cell);
        Vec3 sum{0.0f};
        float total = 0.0f;
        for (std::size_t layer = 0; layer < layers.size(); ++layer) {
            sum += Vec3(colours[layer][0], colours[layer][1], colours[layer][2]) * weights[layer];
            total += weights[layer];
            // On a tie the upper layer wins.
            if (weights[layer] >= weights[map.dominant[cell]]) map.dominant[cell] = static_cast<std::uint8_t>(layer);
        }
        const Vec3 blend = sum / std::max(total, 1e-6f);
        map.rgb[cell] = {saturate_cast<std::uint8_t>(blend.x), saturate_cast<std::uint8_t>(blend.y),
                         saturate_cast<std::uint8_t>(blend.z)};
    }
    return map;
}

std::vector<ChunkColours> chunk_colour_maps(const formats::AdtRoot& root, const formats::AdtTextures& textures,
                                            const AverageColours& averages) {
    std::vector<ChunkColours> maps;
    maps.reserve(root.chunks.size());
    for (std::size_t chunk = 0; chunk < root.chunks.size(); ++chunk) {
        std::span<const formats::TextureLayer> layers;
        // A chunk without texture data still gets a map, since `colours_at` finds maps by chunk
        // position.
        if (chunk < textures.chunks.size()) layers = textures.chunks[chunk];
        maps.push_back(blend_chunk_colour_map(layers, textures.diffuse_ids, averages));
    }
    return maps;
}

// Engine z is minus world x, and engine x minus world y. A chunk reaches from its corner towards
// smaller coordinates, hence the ceiling: x = 10, z = -10 gives key (1, 0) with chunks 33.3 wide.
IVec2 TerrainHeights::key_at(float x, float z) {
    return {ceil_to<int>(z / -terrain_chunk_size), ceil_to<int>(x / -terrain_chunk_size)};
}

void TerrainHeights::insert(Entity entity, std::vector<formats::McnkChunk> chunks, std::vector<ChunkColours> colours) {
    (void)remove(entity);
    ++generation_;
    auto tile = std::make_shared<const Tile>(Tile{std::move(chunks), std::move(colours)});
    for (std::size_t position = 0; position < tile->chunks.size(); ++position) {
        // The tile's address stays the same when the shared pointer moves into `tiles_` below.
        slots_.edit(key_of(tile->chunks[position])) = {tile.get(), position, generation_};
    }
    tiles_.edit(entity) = std::move(tile);
}

std::shared_ptr<const void> TerrainHeights::remove(Entity entity) {
    const auto* tile = tiles_.find(entity);
    if (!tile) return nullptr;
    ++generation_;
    for (const formats::McnkChunk& chunk : (*tile)->chunks) {
        // A tile entered later may have taken the key over.
        if (Slot& slot = slots_.edit(key_of(chunk)); slot.tile == tile->get()) slot = {.changed = generation_};
    }
    // Copied before the erase, which drops the map's own hold and ends `tile`.
    std::shared_ptr<const void> held = *tile;
    tiles_.erase(entity);
    return held;
}

const formats::McnkChunk* TerrainHeights::chunk_at(IVec2 key) const {
    const Slot* slot = slots_.find(key);
    return slot && slot->tile ? &slot->tile->chunks[slot->position] : nullptr;
}

const ChunkColours* TerrainHeights::colours_at(IVec2 key) const {
    const Slot* slot = slots_.find(key);
    // A tile entered without colours has chunks but no maps.
    if (!slot || !slot->tile || slot->position >= slot->tile->colours.size()) return nullptr;
    return &slot->tile->colours[slot->position];
}

std::uint64_t TerrainHeights::changed_at(IVec2 key) const {
    const Slot* slot = slots_.find(key);
    return slot ? slot->changed : 0;
}

std::optional<float> terrain_ground_height(const TerrainHeights& heights, float x, float z) {
    const IVec2 key = TerrainHeights::key_at(x, z);
    // Rounding can put a point on a border just outside the chunk of its key.
    for (const IVec2& step : {IVec2(0, 0), IVec2(-1, 0), IVec2(1, 0), IVec2(0, -1), IVec2(0, 1)}) {
        const auto* chunk = heights.chunk_at({saturating_add(key.x, step.x), saturating_add(key.y, step.y)});
        if (!chunk) continue;
        if (const auto height = chunk->height_at(-z, -x)) return height;
    }
    return std::nullopt;
}

std::uint64_t terrain_area_stamp(const TerrainHeights& heights, const Rect& area) {
    // Keys run against the engine's axes.
    const CellRect keys{TerrainHeights::key_at(area.max.x, area.max.y), TerrainHeights::key_at(area.min.x, area.min.y)};
    std::uint64_t latest = 0;
    // A removed chunk counts too, since its slot stays behind with the generation of that change.
    keys.for_each([&](IVec2 key) { latest = std::max(latest, heights.changed_at(key)); });
    return latest;
}

} // namespace veldra::render
