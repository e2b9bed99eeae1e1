/*
 * Adds the liquids, then one terrain for each site map. A terrain gets the tiles round its basins,
 * their textures, and functions that answer for height, paint, area and liquid at a point. A
 * Furnisher per basin then adds plants, stones, buildings and lamps, before the terrain is handed
 * over with its tiles. Placing asks the same height function as the terrain, so that things stand
 * on the ground that is written. Chance comes from hashes of a cell and a seed made from the site,
 * not from a running generator.
 */
#include "standin/content/sites/sites.hpp"

#include "course/site.hpp"
#include "standin/art/canvas.hpp"
#include "standin/art/materials.hpp"
#include "standin/art/noise.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/areas.hpp"
#include "standin/content/sites/buildings.hpp"
#include "standin/content/sites/ground.hpp"
#include "standin/content/sites/moods.hpp"
#include "standin/content/sites/scenery_models.hpp"
#include "standin/content/tables.hpp"
#include "veldra-base/text.hpp"
#include "veldra-formats/adt/grid.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <set>

namespace standin {
namespace {

using namespace veldra;
using namespace sites;

/// The tiles written around each start point, on every side.
constexpr std::uint32_t tile_rings = 1;
/// Yards between the places at which a plant or a stone may stand.
constexpr float scatter_spacing = 26.0f;
/// Plants and stones keep this far out of the water, and off slopes steeper than this drop per yard.
constexpr float dry_margin = 1.5f;
constexpr float steepest_scatter = 0.7f;
/// Yards below the ground at which a building's foot stands, so that it never floats on a slope.
constexpr float building_sink = 1.0f;
/// How much higher than the site's water the rock rises.
constexpr float rock_height_over_water = 330.0f;
constexpr float rock_radius = 48.0f;

/// The weight of a basin at a point: the nearest governs, and two meet softly far from both.
float basin_weight(const Basin& basin, Vec2 point) {
    // The lower bound of one yard avoids a division by zero at the basin's own point. A basin 250
    // yards away weighs 16 and one 1000 yards away 1/16, so the nearer counts 256 times as much.
    const float away = std::max(distance(basin.point, point), 1.0f) / 500.0f;
    return 1.0f / (away * away * away * away);
}

// The weighted mean of the heights that the basins would give alone. With ground at 10 from a
// basin 250 yards away and at 40 from one 1000 yards away, the result is about 10.1. The map must
// have a basin, or this divides zero by zero.
float map_height(const SiteMap& map, Vec2 point) {
    if (map.basins.size() == 1) return ground_height(map.basins.front(), point);
    float total = 0;
    float weights = 0;
    for (const Basin& basin : map.basins) {
        const float weight = basin_weight(basin, point);
        total += weight * ground_height(basin, point);
        weights += weight;
    }
    return total / weights;
}

// Things may stand only on tiles that get written.
bool on_tiles(const std::set<TileId>& tiles, Vec2 point) {
    return tiles.contains(TileId::at(point));
}

/// One basin's plants, stones, buildings and lamps.
class Furnisher {
public:
    // Keeps references, so all arguments must outlive it. `basin` must be an element of
    // `map.basins` itself and not a copy, because place_doodad compares addresses.
    Furnisher(Content& content, const SiteMap& map, const Basin& basin, const std::set<TileId>& tiles, Terrain& terrain)
        : content_(content), map_(map), basin_(basin), look_(look_of(basin.mood)), tiles_(tiles), terrain_(terrain) {}

    void scatter() {
        const SceneryModels models = add_scenery_models(content_, basin_.mood);
        // The start point may lie anywhere in its tile, so with one ring the far edge of the tiles
        // is up to two tiles away. The square may therefore overshoot the tiles; place_doodad
        // drops what falls outside.
        const float reach = (static_cast<float>(tile_rings) + 1.0f) * formats::terrain_tile_size;
        const int steps = static_cast<int>(2.0f * reach / scatter_spacing);
        // The factor keeps the seeds of two sites far apart, so that the offsets 0 to 5 added
        // below don't run into another site's draws.
        const auto seed = static_cast<std::uint32_t>(basin_.site) * 7919u;
        for (int row = 0; row < steps; ++row) {
            for (int column = 0; column < steps; ++column) {
                const IVec2 cell(row, column);
                const Vec2 jitter(art::hash(cell, seed), art::hash(cell, seed + 1));
                // One candidate for each cell, moved within it by the jitter: this avoids both a
                // visible grid and large clumps.
                const Vec2 point = basin_.point - reach + scatter_spacing * (Vec2(cell) + jitter);
                const float chance = art::hash(cell, seed + 2);
                const float forest = world_noise(point, 140, seed);
                // No trees grow where the noise is below 0.35, and at most 90 percent of places
                // bear one above 0.6; at 0.475, halfway, it is 45 percent. Stones take the draws
                // above 0.93, which trees never reach, so they are as common in woods as in the
                // open.
                const bool tree = chance < 0.9f * smoothstep(0.35f, 0.6f, forest);
                const bool stone = !tree && chance > 0.93f;
                if (!tree && !stone) continue;
                const auto& pick = tree ? models.trees : models.rocks;
                // The remainder keeps the index in range, and needs a list that isn't empty. Sizes
                // run from 0.75 to 1.35, and the yaw over a full turn.
                place_doodad(point, pick[static_cast<std::size_t>(art::hash(cell, seed + 3) * 997) % pick.size()],
                             0.75f + 0.6f * art::hash(cell, seed + 4), tau * art::hash(cell, seed + 5));
            }
        }
    }

    void build() {
        const std::vector<SiteBuilding> houses = add_houses(content_, basin_.mood);
        const auto seed = static_cast<std::uint32_t>(basin_.site) * 104729u;
        if (basin_.mood == Mood::SnowPeak && halvoria::course::site_row(basin_.site).rock) {
            // The spire starts 6 yards under the basin's floor, so that no gap shows at its foot.
            // With water at 100 and a depth of 20, the foot is at 74 and the height 356, which
            // puts the top at 430, 330 over the water.
            const float foot = basin_.water_level - look_.basin_depth - 6.0f;
            const SiteBuilding spire =
                add_rock_spire(content_, basin_.mood, basin_.water_level + rock_height_over_water - foot, rock_radius);
            // Bypasses place_building, which would set the foot by the ground and add a lamp.
            terrain_.buildings.push_back({.file = spire.file_id, .position = Vec3(basin_.point, foot)});
        }
        // A city stands close round its course, in the water, so that the course has to wind between its towers.
        const int near_count = basin_.mood == Mood::ArcaneCity ? 7 : 0;
        for (int number = 0; number < near_count; ++number) {
            // Seven equal steps round the circle, each shifted by up to 0.4 of a step, so that
            // neighbours keep at least 0.6 of a step, about 31 degrees, between them.
            const float angle = tau * (static_cast<float>(number) + 0.4f * art::hash({number, 0}, seed)) / near_count;
            const float away = 95.0f + 70.0f * art::hash({number, 1}, seed);
            place_building(houses[static_cast<std::size_t>(number) % houses.size()],
                           basin_.point + away * Vec2(std::cos(angle), std::sin(angle)), angle);
        }
        // Farther out, houses stand on the dry hills.
        int placed = 0;
        // The limit on attempts ends the search where little ground fits; a basin may then get
        // fewer than 12 houses.
        for (int attempt = 0; attempt < 80 && placed < 12; ++attempt) {
            const float angle = tau * art::hash({attempt, 2}, seed);
            // With a basin radius of 200 and a hills radius of 400, houses stand 220 to 660 yards
            // out.
            const float away = look_.basin_radius + 20.0f + 1.1f * look_.hills_radius * art::hash({attempt, 3}, seed);
            const Vec2 point = basin_.point + away * Vec2(std::cos(angle), std::sin(angle));
            if (map_height(map_, point) < basin_.water_level + 2.0f || !is_gentle(point, 0.35f)) continue;
            // Counting by `placed` and not by `attempt` takes the kinds of house in turn, whatever
            // spots were refused. Adding pi turns the house half round from its outward direction.
            place_building(houses[static_cast<std::size_t>(placed) % houses.size()], point, angle + pi);
            ++placed;
        }
    }

private:
    // Compares the ground with two points 4 yards off, along x and along y. A limit of 0.35 allows
    // less than 1.4 yards of difference, one of 0.7 less than 2.8.
    [[nodiscard]] bool is_gentle(Vec2 point, float steepest) const {
        constexpr float step = 4.0f;
        const float here = map_height(map_, point);
        return std::abs(map_height(map_, point + Vec2(step, 0)) - here) < steepest * step &&
               std::abs(map_height(map_, point + Vec2(0, step)) - here) < steepest * step;
    }

    void place_doodad(Vec2 point, std::uint32_t model, float scale, float yaw) {
        // The squares of two basins on one map can overlap. Leaving a point to its nearest basin
        // keeps the woods from doubling there and gives it plants of the right mood.
        if (!on_tiles(tiles_, point) || &map_.nearest(point) != &basin_) return;
        const float height = map_height(map_, point);
        if (height < basin_.water_level + dry_margin || !is_gentle(point, steepest_scatter)) return;
        // Sunk a little, so that the foot doesn't show above sloping ground.
        terrain_.doodads.push_back({.file = model, .position = Vec3(point, height - 0.3f), .yaw = yaw, .scale = scale});
    }

    void place_building(const SiteBuilding& building, Vec2 point, float yaw) {
        if (!on_tiles(tiles_, point)) return;
        // Takes the lowest of the middle and four points at the building's radius, so that the
        // downhill side doesn't hang in the air. Heights of 20, 21, 19, 22 and 20.5 give 19, and
        // the foot goes to 18.
        const float height = std::min({map_height(map_, point), map_height(map_, point + Vec2(building.radius, 0)),
                                       map_height(map_, point - Vec2(building.radius, 0)),
                                       map_height(map_, point + Vec2(0, building.radius)),
                                       map_height(map_, point - Vec2(0, building.radius))});
        terrain_.buildings.push_back(
            {.file = building.file_id, .position = Vec3(point, height - building_sink), .yaw = yaw});
        // Measured from the water where the ground lies below it, so that the lamp of a tower in
        // the water isn't drowned.
        terrain_.lights.push_back({.position = Vec3(point, std::max(height, basin_.water_level) + 6.0f),
                                   .color = Vec3(look_.glow),
                                   .intensity = 1.5f,
                                   .fade_start = 6.0f,
                                   .range = 28.0f});
    }

    Content& content_;
    const SiteMap& map_;
    const Basin& basin_;
    const MoodLook& look_;
    const std::set<TileId>& tiles_;
    Terrain& terrain_;
};

/// Spread over the maps, so that every run reads each kind.
constexpr AlphaMaps alpha_kinds[] = {AlphaMaps::FourBit, AlphaMaps::Compressed, AlphaMaps::EightBit};

// `number` is the map's index in site_maps(): it picks the alpha format and tells which map is
// last.
void add_site_map(Content& content, const SiteMap& map, std::size_t number) {
    std::vector<TileId> tiles;
    for (const Basin& basin : map.basins) {
        for (const TileId tile : TileId::around(basin.point, tile_rings))
            tiles.push_back(tile);
    }
    const std::set<TileId> tile_set(tiles.begin(), tiles.end());

    // Each basin brings its own four textures.
    Terrain terrain{.alpha_maps = alpha_kinds[number % std::size(alpha_kinds)]};
    // The last map blends by height, so that every run reads height textures too.
    const bool with_relief = number + 1 == site_maps().size();
    // Textures go in by basin order, four to a basin; the paint function below relies on this to
    // find a basin's weights.
    for (const Basin& basin : map.basins) {
        for (const GroundTexture& texture : add_ground_textures(content, basin.mood, with_relief))
            terrain.textures.push_back(texture);
    }
    // The functions below share this copy, so they stay valid for as long as the terrain keeps
    // them, whatever becomes of `map`.
    const auto shared_map = std::make_shared<const SiteMap>(map);
    terrain.height = [shared_map](Vec2 point) { return map_height(*shared_map, point); };
    terrain.paint = [shared_map](const GroundPoint& point, std::span<float> weights) {
        const SiteMap& sites = *shared_map;
        if (sites.basins.size() == 1) return paint_ground(sites.basins.front(), point, weights);
        const Vec2 place(point.position);
        float total = 0;
        for (const Basin& basin : sites.basins)
            total += basin_weight(basin, place);
        // Each basin paints its own four weights, which are then scaled by its share. The second
        // basin owns weights 4 to 7. At 250 and 1000 yards the shares are about 0.996 and 0.004.
        for (std::size_t index = 0; index < sites.basins.size(); ++index) {
            const auto own = weights.subspan(index * textures_per_mood, textures_per_mood);
            paint_ground(sites.basins[index], point, own);
            const float share = basin_weight(sites.basins[index], place) / total;
            for (float& weight : own)
                weight *= share;
        }
    };
    terrain.area_at = [shared_map](Vec2 point) { return area_of(shared_map->nearest(point).site); };
    // One sheet of liquid for each basin, covering the points nearest to it, so that two liquids
    // never lie over each other. Points identify basins here, as site_maps keeps no two with the
    // same one on a map.
    for (const Basin& basin : map.basins) {
        terrain.liquids.push_back(
            {.type = look_of(basin.mood).liquid,
             .level = basin.water_level,
             .covers = [shared_map, point = basin.point](Vec2 at) { return shared_map->nearest(at).point == point; }});
    }
    // Must walk the shared copy and not `map`: the Furnisher compares the address of its basin
    // with what the copy's nearest() returns, and a basin of `map` would never match.
    for (const Basin& basin : shared_map->basins) {
        Furnisher furnisher(content, *shared_map, basin, tile_set, terrain);
        furnisher.scatter();
        furnisher.build();
    }
    // Comes last, as it moves the terrain away.
    add_map(content, map.directory, std::move(terrain), tiles);
    // The lights of the sky refer to the map by this same id.
    content.shared<TableSet>().add("Map", map.map_id, {{"Directory", map.directory}});
}

struct LiquidLook {
    std::uint16_t id;
    const char* name;
    /// How the game treats it: water, ocean, magma or slime.
    std::uint8_t kind;
    art::Color color;
    // Chooses an opaque, flowing surface instead of glints, and with it the texture's encoding.
    bool molten;
};

constexpr std::uint32_t liquid_frames = 8;
constexpr std::uint32_t liquid_material = 1;

/// The frames of a liquid's surface: glints on water, which are added as light, or a molten crust.
RgbaImage paint_liquid_frame(const LiquidLook& liquid, std::uint32_t frame) {
    // Runs from 0 to 7/8. Frame 4 has phase 0.5, which shifts the glints by 0.5 across and 0.25
    // down the texture.
    const float phase = static_cast<float>(frame) / liquid_frames;
    return art::Canvas(128, 128, art::Color(0.0f))
        .filter([&](art::Color, Vec2 uv) {
            const Vec2 drift = uv + Vec2(phase, 0.5f * phase);
            const art::Cell cell = art::cell_at(drift, IVec2(6), 7);
            if (liquid.molten) {
                // Faint darker streaks in a glowing flow; the surface repeats often, so nothing in it may stand out.
                const float streaks = art::fractal(uv + Vec2(0, phase), IVec2(2), 3, 7);
                return art::with_alpha(lerp(art::lit(liquid.color, 1.15f), art::lit(liquid.color, 0.7f), streaks), 1);
            }
            // The edges are given in falling order: the glint is full on a cell's border and gone
            // 0.05 away from it. The noise breaks these lines up, and the result goes into alpha.
            const float glint = smoothstep(0.05f, 0.0f, cell.edge) * art::noise(drift, IVec2(8), 9);
            return art::with_alpha(liquid.color, glint);
        })
        .image();
}

void add_liquids(Content& content) {
    static constexpr LiquidLook liquids[] = {
        {water_liquid, "Wasser", 0, art::rgb(0xE8F4FF), false},
        {ocean_liquid, "Ozean", 1, art::rgb(0xD8F0FF), false},
        {magma_liquid, "Magma", 2, art::rgb(0xFF8A20), true},
        {slime_liquid, "Teufelsschleim", 3, art::rgb(0x8CFF40), true},
    };
    auto& tables = content.shared<TableSet>();
    tables.add("LiquidMaterial", liquid_material, {{"LVF", 0}});
    for (const LiquidLook& liquid : liquids) {
        const std::string folder = fmt::format("world/sites/liquids/{}", ascii_lower(liquid.name));
        // File names count from 1 but phases from 0, hence `frame - 1` below. The row's "%d"
        // stands for this number, as in "wasser.1.blp".
        for (std::uint32_t frame = 1; frame <= liquid_frames; ++frame) {
            // The painter copies `liquid` and `frame`, so it doesn't depend on the loop. Molten
            // surfaces are opaque and can do with Bc1; glints need the alpha that Bc3 keeps.
            add_texture(content, {IdRange::Sites, fmt::format("{}.{}.blp", folder, frame)},
                        [liquid, frame] { return paint_liquid_frame(liquid, frame - 1); },
                        {liquid.molten ? TextureEncoding::Bc1 : TextureEncoding::Bc3});
        }
        tables.add("LiquidType", liquid.id,
                   {{"Name", liquid.name},
                    {"Texture", folder + ".%d.blp"},
                    {"FrameCountTexture", {liquid_frames, 0}},
                    {"SoundBank", liquid.kind},
                    {"MaterialID", liquid_material}});
    }
}

} // namespace

// The index must match site_maps(), since add_site_map compares it with that list's size.
void add_sites(Content& content) {
    add_liquids(content);
    const auto& maps = site_maps();
    for (std::size_t number = 0; number < maps.size(); ++number)
        add_site_map(content, maps[number], number);
}

} // namespace standin
