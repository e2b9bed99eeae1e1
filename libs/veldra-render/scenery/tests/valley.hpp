/*
 * Builds a small map in memory for scenery tests. The member initialisers of `Valley` register
 * textures, a model and a building, and its constructor then places them on a sample terrain and
 * fills the tables that give the map its liquid, light and sky. The terrain is handed to the
 * content only by `add_map`, so a test can still alter it before that call. `spawn_lit_camera`
 * ties a camera to the same map by name.
 */
#pragma once

#include "standin/writers/samples.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"
#include "veldra-render/scenery/sky.hpp"

namespace veldra::render {

/// A small map with one of everything, about the world's origin. Its ground rises northwards (-z) out of a lake.
struct Valley : TestData {
    static constexpr std::uint32_t sky_blue = 0x4080E0;
    static constexpr std::uint32_t fog_grey = 0xC0C8D0;
    static constexpr float lake_level = 8.0f;
    static inline const Vec3 house_at{50, 20, 50};
    static inline const Vec3 rock_at{20, 12, 10};

    // Members initialise in the order of declaration, so the textures must precede the rock and
    // the house, which use their ids.
    std::uint32_t grass = texture("grass.blp", {0.2f, 0.6f, 0.2f, 1});
    std::uint32_t sand = texture("sand.blp", {0.9f, 0.8f, 0.5f, 1});
    std::uint32_t brick = texture("brick.blp", {0.7f, 0.2f, 0.1f, 1});
    std::uint32_t rock = model("world/rock.m2", {.parts = {{test_box(), {.texture = sand}}}, .collision = test_box()});
    /// A wall of 9 x 1 x 3 and a pool, with a rock in each of three furnishing sets.
    std::uint32_t house = standin::add_building(
        content(), {standin::IdRange::Sites, "world/house.wmo"},
        {.groups = {{.parts = {{standin::Mesh::box({0, 0, 0}, {9, 1, 3}), {.texture = brick}}},
                     .pool = standin::Pool{.liquid_type = 21, .corner = {0, 5, 0.5f}, .cells = {2, 1}}}},
         .furnishings = {{.model = rock}, {.model = rock, .set = 1}, {.model = rock, .set = 2}}});

    standin::Terrain terrain = standin::samples::shore();

    Valley() {
        // Scale 2 makes sand repeat 8 >> 2 = 2 times across a chunk, against 8 times at scale 0.
        terrain.textures = {{.file_id = grass}, {.file_id = brick}, {.file_id = sand, .scale = 2}};
        terrain.liquids = {{.type = 21, .level = lake_level}};
        terrain.doodads = {{.file = rock, .position = engine_to_wow(rock_at)}};
        // Of the house's three rocks, this picks the one in set 2.
        terrain.buildings = {{.file = "World\\House.wmo", .position = engine_to_wow(house_at), .furnishing_set = 2}};
        terrain.lights.clear();

        // Both the lake and the house's pool have type 21; `liquid_surfaces` skips liquid whose
        // type is not found.
        tables().add("LiquidType", 21, {{"Name", "Lake"}});
        tables().add("Map", 7, {{"Directory", "valley"}});
        // Links the rows: ContinentID 7 is the map above, and LightParamsID 1 is the LightData row
        // below.
        tables().add("Light", 1, {{"ContinentID", 7}, {"LightParamsID", {1}}});
        tables().add("LightData", {{"LightParamID", 1},
                                   {"DirectColor", 0xA0A090},
                                   {"AmbientColor", 0x606070},
                                   {"SunColor", 0xFFFF80},
                                   {"SkyTopColor", sky_blue},
                                   {"SkyMiddleColor", sky_blue},
                                   {"SkyBand1Color", sky_blue},
                                   {"SkyBand2Color", 0x90B0E0},
                                   {"SkySmogColor", fog_grey},
                                   {"SkyFogColor", fog_grey},
                                   {"RiverCloseColor", 0x104060},
                                   {"RiverFarColor", 0x082050},
                                   {"FogEnd", 600 * 36},
                                   {"FogScaler", 0.25f}});
    }

    void add_map(const std::vector<standin::TileId>& tiles) { standin::add_map(content(), "valley", terrain, tiles); }

    /// One of the textures that the game names by number.
    void fixed_texture(std::uint32_t file, const std::function<Vec4(Vec2)>& color_at) {
        // Holds its own copy of `color_at`, so it stays valid even if it runs after this function
        // returns.
        const auto paint = [color_at] { return standin::paint_image(32, 32, color_at); };
        standin::add_texture(content(), {standin::IdRange::Sky, fmt::format("{}.blp", file), file}, paint,
                             {standin::TextureEncoding::Bgra});
    }

    void add_sun_and_moon() {
        for (const std::uint32_t file : {186220, 186221, 186179, 186182}) {
            // The edges run from high to low: alpha is 1 up to 0.3 from the centre, 0.5 at 0.4 and
            // 0 from 0.5 outwards.
            fixed_texture(file, [](Vec2 uv) { return Vec4(1, 1, 1, smoothstep(0.5f, 0.3f, length(uv - 0.5f))); });
        }
    }
};

inline Entity spawn_lit_camera(World& world, const OrbitCamera& orbit = {}) {
    // Tone mapping and dithering would shift the colours set in the tables.
    return world.spawn(Camera{.tone_mapping = false, .dithering = false}, orbit, WorldLighting{"valley"});
}

/// The entities that match the query terms, oldest first.
template <class... Terms>
std::vector<Entity> all(World& world) {
    std::vector<Entity> found;
    world.run([&found](Query<Entity, With<Terms...>> query) { found = query.entities(); });
    return found;
}

} // namespace veldra::render
