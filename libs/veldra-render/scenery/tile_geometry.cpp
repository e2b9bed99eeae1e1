#include "veldra-render/scenery/tile_geometry.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-render/scenery/terrain_grid.hpp"

#include <algorithm>
#include <bitset>

namespace veldra::render {
namespace {

using namespace formats;

/// World units of liquid through which nothing of the ground shows.
constexpr float burying_depth = 30.0f;
/// Chunks along the side of one liquid mesh. Larger ones take fewer draws, but less of them is culled.
constexpr std::uint32_t liquid_block_side = 4;
constexpr std::size_t middle_vertex = chunk_vertex_count / 2;
constexpr std::size_t most_layers = 4;
/// At this scale a texture covers a whole chunk.
constexpr std::uint32_t largest_texture_scale = 3;

/// Files promise no length for their lists.
template <class T>
T element_or(const std::vector<T>& list, std::size_t index, std::type_identity_t<T> fallback = {}) {
    return index < list.size() ? list[index] : fallback;
}

std::size_t chunk_number(const McnkChunk& chunk) {
    return chunk.index_y * chunks_per_tile_side + chunk.index_x;
}

/// Column and row, in cells from the chunk's corner.
Vec2 vertex_place(std::size_t vertex) {
    const std::size_t column = vertex % chunk_row_stride;
    const std::size_t row = vertex / chunk_row_stride;
    return column < chunk_corners_per_row ? Vec2(column, row) : Vec2(column - chunk_corners_per_row, row) + 0.5f;
}

/// On the lines of the map's grid, so that a chunk's border vertices meet its neighbours' to the bit.
Vec3 vertex_position(const McnkChunk& chunk, std::size_t vertex) {
    const Vec2 place = vertex_place(vertex);
    return wow_to_engine(Vec3(terrain_grid_line(chunk.position.x, place.y),
                              terrain_grid_line(chunk.position.y, place.x),
                              chunk.position.z + element_or(chunk.heights, vertex)));
}

bool is_buried(const McnkChunk& chunk, std::span<const LiquidInstance> liquids) {
    float top = -infinity;
    for (std::size_t vertex = 0; vertex < chunk_vertex_count; ++vertex) {
        top = max_num(top, chunk.position.z + element_or(chunk.heights, vertex));
    }
    std::bitset<cells_per_chunk_side * cells_per_chunk_side> covered;
    for (const LiquidInstance& liquid : liquids) {
        if (liquid.chunk != chunk_number(chunk) || liquid.min_height < top + burying_depth) continue;
        for (std::size_t cell = 0; cell < std::size_t{liquid.width} * liquid.height; ++cell) {
            if (!element_or(liquid.exists, cell)) continue;
            covered.set((liquid.y + cell / liquid.width) * cells_per_chunk_side + liquid.x + cell % liquid.width);
        }
    }
    return covered.all();
}

Mesh chunk_mesh(const McnkChunk& chunk) {
    Mesh mesh;
    mesh.indices = chunk.triangle_indices();
    for (std::size_t vertex = 0; vertex < chunk_vertex_count; ++vertex) {
        mesh.positions.push_back(vertex_position(chunk, vertex));
        mesh.normals.push_back(normalize_or_zero(wow_to_engine(element_or(chunk.normals, vertex, axis_z))));
        mesh.uv0.push_back(vertex_place(vertex) / float{cells_per_chunk_side});
    }
    return mesh;
}

/// Each of the upper layers takes one colour channel. One or two alone need no other channel, and take a quarter or
/// a half of the memory.
Image alpha_image(std::span<const TextureLayer> upper_layers) {
    constexpr auto side = static_cast<std::uint32_t>(alpha_map_side);
    const std::size_t channels = upper_layers.size() < 3 ? upper_layers.size() : 4;
    Image image = channels == 4 ? Image::filled(side, side, Color::black)
                                : Image{.width = side,
                                        .height = side,
                                        .format = channels == 1 ? PixelFormat::R8 : PixelFormat::Rg8,
                                        .pixels = Bytes(alpha_map_size * channels)};
    image.color_space = ColorSpace::Linear;
    image.sampler.mip_filter = Filter::Nearest;
    image.releases_pixels = true;
    for (std::size_t channel = 0; channel < upper_layers.size(); ++channel) {
        const std::optional<Bytes>& alpha = upper_layers[channel].alpha;
        if (!alpha) continue;
        for (std::size_t texel = 0; texel < alpha_map_size; ++texel)
            image.pixels[texel * channels + channel] = (*alpha)[texel];
    }
    return image;
}

/// An upper layer that is nowhere opaque at all adds nothing to the colour under it, and those at the end can go
/// unsampled. Ones between others stay, since the sums of the blend would change their order.
std::size_t shown_layer_count(std::span<const TextureLayer> layers) {
    const auto is_clear = [](const TextureLayer& layer) {
        return !layer.alpha || std::ranges::all_of(*layer.alpha, [](std::uint8_t opacity) { return opacity == 0; });
    };
    std::size_t shown = layers.size();
    while (shown > 1 && is_clear(layers[shown - 1]))
        --shown;
    return shown;
}

void paint_layers(ChunkSurface& surface, std::span<const TextureLayer> layers, const AdtTextures& textures) {
    layers = layers.first(std::min(layers.size(), most_layers));
    const std::size_t shown = shown_layer_count(layers);
    surface.params.layer_count = static_cast<std::uint32_t>(shown);
    // The image keeps the channels of every upper layer: its format decides how a software device filters it.
    if (shown > 1) surface.alpha = alpha_image(layers.subspan(1));
    for (std::size_t slot = 0; slot < shown; ++slot) {
        const std::size_t texture = layers[slot].texture;
        const std::uint32_t scale = std::min(element_or(textures.texture_scales, texture), largest_texture_scale);
        const TextureHeightParams height = element_or(textures.height_params, texture);
        surface.layers[slot] = element_or(textures.diffuse_ids, texture);
        surface.heights[slot] = element_or(textures.height_ids, texture);
        surface.params.repeats[slot] = static_cast<float>(cells_per_chunk_side >> scale);
        surface.params.height_scale[slot] = height.scale;
        surface.params.height_offset[slot] = height.offset;
    }
}

/// The indices of each part of a chunk that is culled on its own once the chunk is in view: two of its rows of cells
/// where it has no holes. Parts of one row left out under 1 % more of a race's triangles, and no time was spared.
constexpr std::size_t chunk_part_indices = 16 * 12;
/// Likewise for a chunk's liquid, two triangles a cell: two rows of cells where it is wet all across.
constexpr std::size_t liquid_part_indices = 16 * 6;

/// Adds `mesh` as the piece of `pieces` whose indices start at `first_index`, with its parts of `part_indices` each.
void add_piece(MeshPieces& pieces, const Mesh& mesh, std::uint32_t first_index, std::size_t part_indices) {
    Aabb box;
    for (const Vec3& position : mesh.positions)
        box.extend(position);
    MeshPieces::Piece piece{.center = box.center(),
                            .half_extents = box.half_extents(),
                            .first_index = first_index,
                            .index_count = static_cast<std::uint32_t>(mesh.indices.size()),
                            .first_part = static_cast<std::uint32_t>(pieces.parts.size())};
    const std::span<const std::uint32_t> indices = mesh.indices;
    for (std::size_t first = 0; first < indices.size(); first += part_indices) {
        const auto part = indices.subspan(first, std::min(part_indices, indices.size() - first));
        Aabb corners;
        for (const std::uint32_t index : part)
            corners.extend(mesh.positions[index]);
        pieces.parts.push_back({.center = corners.center(),
                                .half_extents = corners.half_extents(),
                                .first_index = first_index + static_cast<std::uint32_t>(first),
                                .index_count = static_cast<std::uint32_t>(part.size())});
    }
    piece.part_count = static_cast<std::uint32_t>(pieces.parts.size()) - piece.first_part;
    pieces.pieces.push_back(piece);
}

/// Puts a mesh after those before it in one.
void append_mesh(Mesh& whole, const Mesh& part) {
    const auto first = static_cast<std::uint32_t>(whole.positions.size());
    for (const std::uint32_t index : part.indices)
        whole.indices.push_back(first + index);
    std::ranges::copy(part.positions, std::back_inserter(whole.positions));
    std::ranges::copy(part.normals, std::back_inserter(whole.normals));
    std::ranges::copy(part.uv0, std::back_inserter(whole.uv0));
    std::ranges::copy(part.uv1, std::back_inserter(whole.uv1));
    std::ranges::copy(part.colors, std::back_inserter(whole.colors));
}

/// One surface for each type of liquid in each block of chunks, each chunk's liquid a piece of it. A surface was drawn
/// whole wherever its box reached, and so are its pieces and their parts: they leave out only what lies outside the
/// view.
std::vector<LiquidSurface> liquid_surfaces(const TileData& tile) {
    std::vector<LiquidSurface> surfaces;
    HashMap<UVec3, std::size_t> positions;
    for (const LiquidInstance& liquid : tile.root.liquids) {
        const auto& type = tile.liquid_types.at(liquid.liquid_type);
        const McnkChunk* chunk = chunk_under(tile.root, liquid);
        if (!type || !chunk) continue;
        const auto mesh = liquid_instance_mesh(liquid, *chunk, tile.liquid_formats.at(liquid.liquid_object));
        if (!mesh) continue;
        const UVec2 block = UVec2(chunk->index_x, chunk->index_y) / liquid_block_side;
        const auto [position, is_new] = positions.try_emplace(UVec3(block, liquid.liquid_type), surfaces.size());
        if (is_new) surfaces.push_back({{}, *type});
        LiquidSurface& surface = surfaces[position->second];
        add_piece(surface.pieces, *mesh, static_cast<std::uint32_t>(surface.mesh.indices.size()), liquid_part_indices);
        append_mesh(surface.mesh, *mesh);
    }
    return surfaces;
}

} // namespace

TileGeometry tile_geometry(const TileData& tile) {
    const std::vector<McnkChunk>& chunks = tile.root.chunks;
    TileGeometry geometry{.chunks = {}, .liquids = liquid_surfaces(tile)};
    // A chunk's glm members make its move throwing, so a growing list would copy every mesh and alpha image.
    geometry.chunks.reserve(chunks.size());
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        geometry.centre += vertex_position(chunks[index], middle_vertex) / static_cast<float>(chunks.size());
        if (is_buried(chunks[index], tile.root.liquids)) continue;

        ChunkSurface surface{.mesh = chunk_mesh(chunks[index]),
                             .params = {.layer_count = 0, .height_blend = tile.height_textured}};
        // A chunk that is all holes has no indices, and such a mesh would draw its vertices in order.
        if (surface.mesh.indices.empty()) continue;
        if (index < tile.textures.chunks.size()) paint_layers(surface, tile.textures.chunks[index], tile.textures);
        geometry.chunks.push_back(std::move(surface));
    }
    return geometry;
}

void group_chunks(TileGeometry& geometry) {
    const auto same_params = [](const TerrainParams& a, const TerrainParams& b) {
        return a.repeats == b.repeats && a.height_scale == b.height_scale && a.height_offset == b.height_offset &&
               a.layer_count == b.layer_count && a.height_blend == b.height_blend;
    };
    const auto alpha_format = [](const std::optional<Image>& alpha) {
        return alpha ? std::optional(alpha->format) : std::nullopt;
    };
    for (ChunkSurface& chunk : geometry.chunks) {
        auto group = std::ranges::find_if(geometry.groups, [&](const ChunkGroup& known) {
            return known.layers == chunk.layers && known.heights == chunk.heights &&
                   same_params(known.params, chunk.params) && alpha_format(known.alpha) == alpha_format(chunk.alpha);
        });
        const auto chunk_index = static_cast<std::size_t>(&chunk - geometry.chunks.data());
        if (group == geometry.groups.end()) {
            group = geometry.groups.insert(group, {chunk.params, chunk.layers, chunk.heights});
            group->first_chunk = chunk_index;
            if (chunk.alpha) {
                group->alpha = *chunk.alpha;
                group->alpha->pixels.clear();
                group->alpha->array_layers = 0;
            }
        }
        chunk.group = static_cast<std::uint32_t>(group - geometry.groups.begin());
        if (chunk.alpha) {
            Image& maps = *group->alpha;
            chunk.mesh.uv1.assign(chunk.mesh.positions.size(), Vec2(static_cast<float>(maps.array_layers), 0.0f));
            ++maps.array_layers;
            maps.pixels.insert(maps.pixels.end(), chunk.alpha->pixels.begin(), chunk.alpha->pixels.end());
            chunk.alpha.reset();
        }
        add_piece(group->pieces, chunk.mesh, static_cast<std::uint32_t>(group->mesh.indices.size()),
                  chunk_part_indices);
        append_mesh(group->mesh, std::exchange(chunk.mesh, {}));
    }
}

const McnkChunk* chunk_under(const AdtRoot& root, const LiquidInstance& liquid) {
    const auto chunk = std::ranges::find(root.chunks, liquid.chunk, chunk_number);
    return chunk == root.chunks.end() ? nullptr : &*chunk;
}

} // namespace veldra::render
