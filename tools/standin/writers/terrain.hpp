#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/math.hpp"
#include "veldra-formats/adt/wdt.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// Everything here is in world coordinates, as level files give them: x north, y west, z up.

namespace standin {

/// The numbers in a tile's file name. `x` grows to the east and `y` to the south.
struct TileId {
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    static TileId at(veldra::Vec2 point);
    /// The tile that holds `point`, and all within `rings` tiles of it.
    static std::vector<TileId> around(veldra::Vec2 point, std::uint32_t rings);

    auto operator<=>(const TileId&) const = default;
};

struct GroundTexture {
    std::uint32_t file_id = 0;
    /// From 0 to 3: the texture covers a square of 1, 2, 4 or 8 cells a side.
    std::uint8_t scale = 0;
    /// A texture whose alpha is the relief. Giving one to any texture makes the whole map blend by height.
    std::uint32_t height_file_id = 0;
    /// The texture's weight is multiplied by `relief * height_scale + height_offset`.
    float height_scale = 0;
    float height_offset = 1;
};

struct GroundPoint {
    veldra::Vec3 position;
    veldra::Vec3 normal;
};

/// A map that blends by height cannot have four bits, and gets eight.
enum class AlphaMaps : std::uint8_t { FourBit, EightBit, Compressed };

/// Fills every cell in which some ground lies below its surface.
struct Liquid {
    /// A LiquidType id.
    std::uint16_t type = 0;
    float level = 0;
    /// Limits the liquid to the cells whose centre this accepts.
    std::function<bool(veldra::Vec2)> covers;
    /// Replaces `level` with a surface that slopes.
    std::function<float(veldra::Vec2)> surface;
    /// A LiquidObject id (above 41), or a vertex format: 0 has heights, 2 has none.
    std::uint16_t liquid_object = 0;
};

/// A model or building on the map.
struct Placement {
    /// A FileDataID, or a path that the listfile knows.
    std::variant<std::uint32_t, std::string> file;
    veldra::Vec3 position{0};
    /// Radians, counter-clockwise from above; at 0 the model faces north.
    float yaw = 0;
    /// Below 64.
    float scale = 1;
    /// For a building, the set of furnishings to show besides set 0.
    std::uint16_t furnishing_set = 0;
};

struct MapLight {
    veldra::Vec3 position{0};
    veldra::Vec3 color{1};
    float intensity = 1;
    /// The distances at which the light begins to fade and is gone.
    float fade_start = 0;
    float range = 10;
    /// Makes it a spot light, which the game reads but does not draw.
    std::optional<std::array<float, 6>> spot_values;
};

/// A whole map as functions of the place, so that tiles and chunks always meet. The functions are called from many
/// threads at once.
struct Terrain {
    std::function<float(veldra::Vec2)> height;
    /// At least one.
    std::vector<GroundTexture> textures;
    /// Sets how much of each texture shows at a point. The weights start at 0 and need not add up to 1. A chunk keeps
    /// its four strongest textures, so a fifth leaves a seam. Runs a million times for each tile: keep it cheap.
    std::function<void(const GroundPoint&, std::span<float> weights)> paint;
    AlphaMaps alpha_maps = AlphaMaps::Compressed;
    std::vector<Liquid> liquids;
    /// Cuts out the cells whose centre this accepts.
    std::function<bool(veldra::Vec2)> is_hole;
    /// An AreaTable id.
    std::uint32_t area_id = 0;
    /// Replaces `area_id` with the area that holds a chunk's centre, for a map with several zones.
    std::function<std::uint32_t(veldra::Vec2)> area_at;
    /// Each goes to the tile that its position lies in.
    std::vector<Placement> doodads;
    std::vector<Placement> buildings;
    std::vector<MapLight> lights;

    [[nodiscard]] bool blends_by_height() const;
    [[nodiscard]] bool has_big_alpha() const { return alpha_maps != AlphaMaps::FourBit || blends_by_height(); }
};

/// The three files of a tile: ".adt", "_tex0.adt" and "_obj0.adt".
veldra::Bytes write_tile_ground(const Terrain& terrain, TileId tile);
veldra::Bytes write_tile_textures(const Terrain& terrain, TileId tile);
veldra::Bytes write_tile_objects(const Terrain& terrain, TileId tile);

/// The map's ".wdt" file.
veldra::Bytes write_map(const Terrain& terrain, const std::map<TileId, veldra::formats::WdtTile>& tiles);

/// The map's "_lgt.wdt" file.
veldra::Bytes write_map_lights(const Terrain& terrain);

} // namespace standin
