/*
 * Reads the files of one terrain tile into a `TileData`. `load_tile` starts with the map's WDT,
 * which supplies the tile's FileDataIDs and the two flags on which the reading of the layers and
 * the use of height textures depend. The ground and its layers come next, then placements,
 * textures and liquids, each step adding to the same `TileData`. Textures are stored by
 * FileDataID, so the later steps find them there, and the joining of colour with height must wait
 * until both lists have been loaded.
 */
#include "veldra-render/scenery/tile_loader.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-formats/adt/wdt.hpp"

#include <bit>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::terrain"};

/// Texels along the mip level that a texture's average is taken from.
constexpr std::uint32_t averaged_side = 16;

/// By its FileDataID, or by its path where that is 0.
Loaded<Bytes> read_map_file(const Install& install, std::string path, std::uint32_t file = 0) {
    // The path is needed even when the ID does the reading, since a failure is reported under it.
    auto bytes = file != 0 ? install.storage().read_file(file) : install.storage().read_path(path);
    if (!bytes) return std::unexpected(LoadError{LoadError::Storage{std::move(path), std::move(bytes).error()}});
    return *std::move(bytes);
}

// Tiles are stored row by row: x = 3, y = 2 is entry 2 * `tiles_per_map_side` + 3. An entry
// without a root ID counts as no entry, so its other IDs are ignored too.
formats::WdtTile tile_files(const formats::Wdt& wdt, const TerrainRequest& request) {
    const std::size_t number = request.y * formats::tiles_per_map_side + request.x;
    return number < wdt.tiles.size() && wdt.tiles[number].root_id != 0 ? wdt.tiles[number] : formats::WdtTile{};
}

/// Leaves out those whose path the listfile lacks.
std::vector<Placement> resolve(std::span<const formats::AdtPlacement> stored, const casc::CascStorage& storage) {
    std::vector<Placement> placements;
    for (const formats::AdtPlacement& placement : stored) {
        const auto* path = std::get_if<std::string>(&placement.file);
        // A placement that gives an ID always passes; only a path can fail the lookup.
        const auto file = path ? storage.file_id_for_path(*path) : std::get<std::uint32_t>(placement.file);
        if (file) placements.push_back({*file, placement_transform(placement), placement.doodad_set});
    }
    return placements;
}

// An unreadable object file leaves the tile without placements and is no failure, but one that is
// read and does not parse fails the whole tile.
Loaded<void> load_placements(TileData& tile, const Install& install, const std::string& stem, std::uint32_t file) {
    const Loaded<Bytes> bytes = read_map_file(install, stem + "_obj0.adt", file);
    if (!bytes) {
        logger.warn("{}", bytes.error().text());
        return {};
    }
    VELDRA_TRY(const auto objects, format_error_in("obj0", formats::AdtObjects::parse(*bytes)));
    tile.doodads = resolve(objects.doodads, install.storage());
    tile.wmos = resolve(objects.wmos, install.storage());
    // Cannot wrap below zero, as `resolve` only ever drops entries. Of 10 doodads and 2 buildings
    // stored, 9 and 2 resolved leave 1 missing.
    const std::size_t missing = objects.doodads.size() + objects.wmos.size() - tile.doodads.size() - tile.wmos.size();
    if (missing > 0) logger.warn("{}: {} placements name files missing from the listfile", stem, missing);
    return {};
}

void load_textures(TileData& tile, const Install& install, const std::string& stem,
                   std::span<const std::uint32_t> files) {
    // A damaged list can name one unreadable file thousands of times; it is tried, and told of, once.
    HashSet<std::uint32_t> failed;
    for (const std::uint32_t file : files) {
        if (file == 0 || tile.images.contains(file) || failed.contains(file)) continue;
        Loaded<DecodedTexture> texture = load_texture_keep_compressed(install.storage(), install.texture_cache, file);
        if (!texture) {
            logger.warn("{}: texture {}: {}", stem, file, texture.error().text());
            failed.insert(file);
            continue;
        }
        texture->wrap_u = texture->wrap_v = true;
        // Must come before the next line, which moves the texture away. The colour stays even if
        // `join_layer_textures` later drops the image.
        if (const auto colour = average_colour(*texture)) tile.colours.emplace(file, *colour);
        tile.images.emplace(file, *std::move(texture));
    }
}

void resolve_liquids(TileData& tile, const data::GameData& tables, const std::string& stem) {
    for (const formats::LiquidInstance& liquid : tile.root.liquids) {
        // Only the first liquid of a type asks the tables. A failed lookup leaves an empty entry
        // behind, so the warning is given once per type.
        const auto [entry, is_new] = tile.liquid_types.try_emplace(liquid.liquid_type);
        std::optional<data::LiquidTypeInfo>& type = entry->second;
        if (is_new) {
            if (auto found = tables.liquid_type(liquid.liquid_type)) {
                type = *std::move(found);
            } else {
                logger.warn("{}: {}", stem, found.error().text());
            }
        }
        if (tile.liquid_formats.contains(liquid.liquid_object)) continue;
        const auto format = tables.liquid_object_type(liquid.liquid_object);
        if (!format) logger.debug("{}: {}", stem, format.error().text());
        // Without an entry in the tables the format falls back to that of the liquid's type, and
        // to 0 if the type is unknown as well. The first liquid with a given object decides for
        // all later ones.
        tile.liquid_formats[liquid.liquid_object] = format.value_or(type ? type->lvf : 0);
    }
}

/// Joins each layer's colour and height texture where that is exact, and lets go of those that then serve no layer
/// on their own.
void join_layer_textures(TileData& tile) {
    const formats::AdtTextures& textures = tile.textures;
    HashSet<std::uint32_t> kept_apart;
    // Runs to the end of the longer list and fills the shorter with 0: three colours and two
    // heights end in the pair {colour, 0}. Since `load_textures` skips 0, such a pair finds no
    // height image and is kept apart.
    for (std::size_t number = 0; number < std::max(textures.diffuse_ids.size(), textures.height_ids.size()); ++number) {
        const LayerFiles files{number < textures.diffuse_ids.size() ? textures.diffuse_ids[number] : 0,
                               number < textures.height_ids.size() ? textures.height_ids[number] : 0};
        if (tile.layer_textures.contains(files)) continue;
        const auto colour = tile.images.find(files.first);
        const auto height = tile.images.find(files.second);
        if (colour != tile.images.end() && height != tile.images.end()) {
            if (auto joined = with_height_in_alpha(colour->second, height->second)) {
                tile.layer_textures.emplace(files, *std::move(joined));
                continue;
            }
        }
        // One pair that could not be joined is enough to keep both its files. If (10, 20) is
        // joined and (10, 30) is not, 10 and 30 stay and 20 goes.
        kept_apart.insert(files.first);
        kept_apart.insert(files.second);
    }
    // Only after the loop, because a later pair may still need an image that an earlier one has
    // joined.
    erase_if(tile.images, [&](const auto& entry) { return !kept_apart.contains(entry.first); });
}

// Two bytes, low one first, with 5 bits of red, 6 of green and 5 of blue, each scaled to 0 to 255.
// The bytes 00 F8 give 0xF800, so red is 31 and the result (255, 0, 0).
Vec3 rgb565_at(const std::uint8_t* bytes) {
    const int packed = bytes[0] | bytes[1] << 8;
    return Vec3(packed >> 11, packed >> 5 & 63, packed & 31) * 255.0f / Vec3(31, 63, 31);
}

} // namespace

std::string map_path_stem(std::string_view map) {
    return fmt::format("world/maps/{0}/{0}", map);
}

Loaded<TileData> load_tile(const Install& install, const TerrainRequest& request) {
    const std::string map_stem = map_path_stem(request.map);
    VELDRA_TRY(const Bytes wdt_bytes, read_map_file(install, map_stem + ".wdt"));
    VELDRA_TRY(const formats::Wdt wdt, format_error_in("WDT", formats::Wdt::parse(wdt_bytes)));
    const formats::WdtTile files = tile_files(wdt, request);
    const std::string stem = fmt::format("{}_{}_{}", map_stem, request.x, request.y);

    TileData tile;
    tile.height_textured = wdt.height_textured();
    VELDRA_TRY(const Bytes root_bytes, read_map_file(install, stem + ".adt", files.root_id));
    VELDRA_TRY(tile.root, format_error_in(stem, formats::AdtRoot::parse(root_bytes)));
    VELDRA_TRY(const Bytes layer_bytes, read_map_file(install, stem + "_tex0.adt", files.tex0_id));
    VELDRA_TRY(tile.textures, format_error_in("tex0", formats::AdtTextures::parse(layer_bytes, wdt.big_alpha())));
    VELDRA_CHECK(load_placements(tile, install, stem, files.obj0_id));

    load_textures(tile, install, stem, tile.textures.diffuse_ids);
    // Without height textures `layer_textures` stays empty and the colour images are all kept.
    if (tile.height_textured) {
        load_textures(tile, install, stem, tile.textures.height_ids);
        join_layer_textures(tile);
    }
    resolve_liquids(tile, *install.data, stem);
    return tile;
}

std::optional<Rgb8> average_colour(const DecodedTexture& texture) {
    if (texture.levels.empty()) return std::nullopt;
    const std::uint32_t shrink = std::max(std::max(texture.width, texture.height) / averaged_side, 1u);
    // A 512 by 256 texture gives a shrink of 32, whose bit width is 6, so level 5 is read, 16
    // texels wide. A texture below 16 texels uses level 0, and one with too few levels its last.
    // The check for no levels above keeps the index from wrapping.
    const Bytes& level = texture.levels[std::min<std::size_t>(std::bit_width(shrink), texture.levels.size()) - 1];

    const bool is_plain = texture.format == TexelFormat::Rgba8;
    // Bytes per unit: a texel when uncompressed, otherwise a block of 8 bytes for BC1 and 16 for
    // the other formats.
    const std::size_t stride = is_plain ? 4 : texture.format == TexelFormat::Bc1 ? 8 : 16;
    const std::size_t count = level.size() / stride;
    if (count == 0) return std::nullopt;

    Vec3 sum(0.0f);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint8_t* unit = &level[index * stride];
        if (is_plain) {
            sum += Vec3(unit[0], unit[1], unit[2]);
        } else {
            // A block ends in its eight bytes of colour, which begin with the two end points.
            const std::uint8_t* ends = unit + stride - 8;
            // The midpoint of the end points stands for the whole block; how its texels mix them
            // is ignored.
            sum += (rgb565_at(ends) + rgb565_at(ends + 2)) * 0.5f;
        }
    }
    const Vec3 mean = sum / static_cast<float>(count);
    return Rgb8{saturate_cast<std::uint8_t>(mean.r), saturate_cast<std::uint8_t>(mean.g),
                saturate_cast<std::uint8_t>(mean.b)};
}

Transform placement_transform(const formats::AdtPlacement& placement) {
    const Vec3 degrees = placement.rotation;
    // A stored x or z equal to `map_half_extent` becomes 0 in the world. A stored y rotation of
    // 180 degrees means no turn, and the x and z angles change sign.
    return {.translation = placement.position - from_xz(Vec2(formats::map_half_extent)),
            .rotation = rotation_yxz(to_radians(degrees.y - 180.0f), to_radians(-degrees.x), to_radians(-degrees.z)),
            .scale = Vec3(placement.scale)};
}

} // namespace veldra::render
