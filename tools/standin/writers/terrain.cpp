/*
 * Encodes what a map needs besides its ground: the objects of one tile, the table of tiles, and
 * the lights. write_tile_objects goes through the placements of the whole terrain, keeps those
 * that TileId::at puts in the tile, and gathers their names and records in a PlacementList before
 * it writes any chunk. The flags from write_map must suit the alpha maps in the texture files, so
 * both ask the same Terrain methods.
 */
#include "standin/writers/terrain.hpp"

#include "standin/writers/record_writer.hpp"
#include "standin/writers/terrain_chunk.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::formats;

constexpr std::uint32_t last_tile = tiles_per_map_side - 1;
constexpr std::uint16_t doodad_names_file_id = 0x40;
constexpr std::uint16_t building_names_file_id = 0x8;
constexpr std::uint32_t map_lists_file_ids = 0x200;
constexpr std::uint32_t light_file_version = 20;

/// The chunks for one kind of placement.
struct PlacementList {
    RecordWriter names;
    std::vector<std::uint32_t> name_offsets;
    RecordWriter records;

    /// Writes the fields with which both kinds begin.
    RecordWriter& begin(const Placement& placement, std::uint32_t unique_id) {
        // Stored positions count from the map's corner instead of its centre, hence the shift by
        // half a map on both horizontal axes.
        const Vec3 position = wow_to_engine(placement.position) + Vec3(map_half_extent, 0.0f, map_half_extent);
        const Vec3 degrees(0.0f, to_degrees(placement.yaw) + 180.0f, 0.0f);
        return records.put(file_word(placement), unique_id, position, degrees);
    }

    // Returns the file id itself, or adds the path to `names` and returns its index in
    // `name_offsets`. If the first path takes 10 bytes, the second gets offset 10 and index 1. A
    // path used twice is stored twice.
    std::uint32_t file_word(const Placement& placement) {
        if (const auto* file_id = std::get_if<std::uint32_t>(&placement.file)) return *file_id;
        name_offsets.push_back(static_cast<std::uint32_t>(names.size()));
        names.c_string(std::get<std::string>(placement.file));
        return static_cast<std::uint32_t>(name_offsets.size() - 1);
    }
};

std::uint16_t stored_scale(const Placement& placement) {
    // Fixed point with 1024 as 1, so 1.5 becomes 1536. A scale of 64 would give 65536, one more
    // than 16 bits hold.
    return round_to<std::uint16_t>(placement.scale * 1024.0f);
}

std::uint16_t flag_if_file_id(const Placement& placement, std::uint16_t flag) {
    return std::holds_alternative<std::uint32_t>(placement.file) ? flag : 0;
}

Bytes encode_light(const MapLight& light, std::uint32_t id) {
    constexpr std::int16_t no_animation = -1;
    const TileId tile = TileId::at(light.position);
    RecordWriter record;
    record.put(id, bgra(light.color), light.position, light.fade_start, light.range, light.intensity);
    if (light.spot_values) {
        record.put(*light.spot_values);
    } else {
        record.pad_to(44);
    }
    record.put(static_cast<std::int16_t>(tile.x), static_cast<std::int16_t>(tile.y), no_animation);
    return record.pad_to(light.spot_values ? 64 : 56).take();
}

} // namespace

// World x and y grow to the north and west but tile numbers to the south and east, so the axes
// swap and are subtracted from the map's edge. A point 1.5 tiles south of the northern edge gets y
// = 1. The limit keeps the southern and eastern edges in the last tile.
TileId TileId::at(Vec2 point) {
    const auto number = [](float coordinate) {
        return std::min(floor_to<std::uint32_t>((map_half_extent - coordinate) / terrain_tile_size), last_tile);
    };
    return {number(point.y), number(point.x)};
}

std::vector<TileId> TileId::around(Vec2 point, std::uint32_t rings) {
    const TileId centre = at(point);
    std::vector<TileId> tiles;
    // Both ends stop at the map's edge: one ring around tile (0, 5) gives x from 0 to 1 and y from
    // 4 to 6, six tiles instead of nine.
    for (std::uint32_t y = saturating_sub(centre.y, rings); y <= std::min(centre.y + rings, last_tile); ++y) {
        for (std::uint32_t x = saturating_sub(centre.x, rings); x <= std::min(centre.x + rings, last_tile); ++x)
            tiles.push_back({x, y});
    }
    return tiles;
}

bool Terrain::blends_by_height() const {
    return std::ranges::any_of(textures, [](const GroundTexture& texture) { return texture.height_file_id != 0; });
}

Bytes write_tile_objects(const Terrain& terrain, TileId tile) {
    std::uint32_t unique_id = 0;
    PlacementList doodads;
    for (const Placement& doodad : terrain.doodads) {
        // Counted before the tile is checked, so a placement has the same id whichever tile is
        // written. Buildings go on from the last doodad, which keeps the ids of both kinds apart.
        ++unique_id;
        if (TileId::at(doodad.position) != tile) continue;
        doodads.begin(doodad, unique_id).put(stored_scale(doodad), flag_if_file_id(doodad, doodad_names_file_id));
    }
    PlacementList buildings;
    for (const Placement& building : terrain.buildings) {
        ++unique_id;
        if (TileId::at(building.position) != tile) continue;
        buildings.begin(building, unique_id)
            .put(or_origin({}), flag_if_file_id(building, building_names_file_id), building.furnishing_set,
                 std::uint16_t{0}, stored_scale(building));
    }

    RecordWriter file = world_file(terrain_version);
    file.world_chunk("MMDX", doodads.names.view()).world_chunk("MMID", packed(doodads.name_offsets));
    file.world_chunk("MWMO", buildings.names.view()).world_chunk("MWID", packed(buildings.name_offsets));
    return file.world_chunk("MDDF", doodads.records.view()).world_chunk("MODF", buildings.records.view()).take();
}

Bytes write_map(const Terrain& terrain, const std::map<TileId, WdtTile>& tiles) {
    RecordWriter present;
    RecordWriter file_ids;
    for (std::uint32_t y = 0; y <= last_tile; ++y) {
        for (std::uint32_t x = 0; x <= last_tile; ++x) {
            const auto found = tiles.find({x, y});
            // Absent tiles get an entry of zeros, since only an entry's position tells which tile
            // it is for.
            const WdtTile tile = found != tiles.end() ? found->second : WdtTile{};
            present.put(std::uint32_t{found != tiles.end()}, 0u);
            file_ids.put(std::array<std::uint32_t, 8>{tile.root_id, tile.obj0_id, 0, tile.tex0_id});
        }
    }
    const std::uint32_t flags = map_lists_file_ids | (terrain.has_big_alpha() ? Wdt::big_alpha_flag : 0) |
                                (terrain.blends_by_height() ? Wdt::height_textured_flag : 0);
    RecordWriter file = world_file(terrain_version);
    file.world_chunk("MPHD", packed(std::array<std::uint32_t, 8>{flags}));
    return file.world_chunk("MAIN", present.view()).world_chunk("MAID", file_ids.view()).take();
}

Bytes write_map_lights(const Terrain& terrain) {
    RecordWriter points;
    RecordWriter spots;
    std::uint32_t id = 0;
    // Ids start at 1 and run on across both lists, so a point light and a spot light do not share
    // one.
    for (const MapLight& light : terrain.lights)
        (light.spot_values ? spots : points).bytes(encode_light(light, ++id));
    return world_file(light_file_version).world_chunk("MPL3", points.view()).world_chunk("MSLT", spots.view()).take();
}

} // namespace standin
