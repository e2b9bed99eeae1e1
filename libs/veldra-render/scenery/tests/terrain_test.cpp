/*
 * Checks terrain streaming from the request for a tile to its release, then the functions that
 * build ground, water, building and texture data, called directly. The streaming tests open a
 * valley, spawn an entity with StreamTerrain and run frames, because loading and handing over
 * spread over several updates. They judge the outcome by the heights, water levels, colliders,
 * meshes and log lines in the world. The geometry and texture tests need no app: they build small
 * inputs by hand and compare the results exactly wherever rounding allows it.
 */
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-formats/blp/block_compression.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/models/prepared_model.hpp"
#include "veldra-render/plugin.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include "veldra-render/scenery/terrain_textures.hpp"
#include "veldra-render/scenery/tests/valley.hpp"
#include "veldra-render/scenery/tile_geometry.hpp"
#include "veldra-render/scenery/water_levels.hpp"
#include "veldra-render/scenery/wmo_geometry.hpp"
#include "veldra-render/view_covered.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

namespace veldra::render {
namespace {

class Streaming : public testing::Test {
protected:
    Streaming() { app.add_plugin<VeldraRenderPlugin>(); }

    // `lost` is a piece of a file name, and tile files that match it cannot be read. The map has
    // to be added before the valley is opened.
    void open(const std::vector<standin::TileId>& tiles, std::string_view lost = "none") {
        valley.add_map(tiles);
        app.insert_resource(valley.open(lost));
    }

    /// Whether the square of `side` around `centre` has settled.
    bool is_settled(const std::string& map = "valley", Vec3 centre = Valley::rock_at, float side = 300) {
        bool settled = false;
        // SceneryProgress is a system parameter and can't be fetched like a resource, so the
        // question is put from a system run on the spot, which hands its answer out through the
        // captured variable.
        world.run([&](SceneryProgress progress) {
            settled = progress.is_settled(map, Rect::from_center(xz(centre), Vec2(side)));
        });
        return settled;
    }

    // Stops at the first settled frame, so a test can look at the world as early as it is promised
    // to be ready. The closing assertion ends only this helper: the calling test is marked as
    // failed but goes on.
    void run_until_settled(float side = 300) {
        for (int frame = 0; frame < 30 && !is_settled("valley", Valley::rock_at, side); ++frame)
            app.update();
        ASSERT_TRUE(is_settled("valley", Valley::rock_at, side));
    }

    /// Runs frames until something has the component, for at most 30.
    template <class Component>
    void run_until_there_is() {
        for (int frame = 0; frame < 30 && all<Component>(world).empty(); ++frame)
            app.update();
    }

    /// The columns of the tiles asked for, with a star for those that come with objects.
    std::string requested() {
        std::string text;
        // The texts that tests compare with count on the tiles coming in order of their columns.
        // Rows are left out, so this suits maps of a single row.
        for (const auto& [key, tile] : world.resource<TerrainStreamer>().loaded) {
            text += fmt::format("{}{} ", key.x, world.get<TerrainRequest>(tile.entity)->objects ? "*" : "");
        }
        return text;
    }

    /// Runs frames until no mesh is left, and then one more for what their going sets off. Returns the most entities
    /// that went in one frame.
    std::size_t let_everything_go() {
        std::size_t most_in_a_frame = 0;
        for (int frame = 0; frame < 100 && !all<MeshInstance>(world).empty(); ++frame) {
            const std::size_t before = world.entity_count();
            app.update();
            // The counts are unsigned, so no frame may end with more entities than it began with:
            // the difference would wrap to a huge number and break the callers' limit.
            most_in_a_frame = std::max(most_in_a_frame, before - world.entity_count());
            // A tile that is let go is hidden at once.
            for (auto [shown] : world.query<const InheritedVisibility, With<MeshInstance>>())
                EXPECT_FALSE(shown.visible);
        }
        app.update();
        return most_in_a_frame;
    }

    // Only x and z of the point matter. The result is empty where nothing solid is found, which is
    // how tests tell that a collider has gone.
    std::optional<float> solid_top(Vec3 at) {
        return collision_ground_height(world.resource<WorldCollision>(), at.x, at.z, 100, 200);
    }

    Valley valley;
    LogCapture log;
    App app;
    World& world = app.world();
};

TEST_F(Streaming, SettlesOnlyOnceGroundWaterAndCollidersAreInAndLeavesNothingBehind) {
    open({{32, 32}});
    const Entity anchor = world.spawn(StreamTerrain{"valley"});
    // No frame has run yet. An area whose tiles have not even been asked for must not pass for
    // settled.
    EXPECT_FALSE(is_settled());
    run_until_settled();

    const auto& water = world.resource<WaterLevels>();
    const Vec3 pool = Valley::house_at + wow_to_engine(Vec3(4, 7, 0.5f));
    EXPECT_NEAR(terrain_ground_height(world.resource<TerrainHeights>(), 50, 30).value(), 6, 0.01f);
    EXPECT_NEAR(solid_top(Valley::rock_at).value(), Valley::rock_at.y + 2, 0.01f);
    EXPECT_NEAR(solid_top(Valley::house_at + wow_to_engine(Vec3(8, 0.5f, 0))).value(), Valley::house_at.y + 3, 0.01f);
    // The point lies over both the lake and the pool inside the house, so two levels come back.
    // The lake is the first and the pool the last.
    EXPECT_EQ(water.at(pool.x, pool.z).front().level, Valley::lake_level);
    EXPECT_NEAR(water.at(pool.x, pool.z).back().level, pool.y, 0.01f);
    EXPECT_TRUE(water.at(5, 5).empty());
    EXPECT_EQ(all<ModelSpawned>(world).size(), 3u) << "the rock, and furnishing sets 0 and 2";
    EXPECT_TRUE(log.contains("terrain valley_32_32 ready: 1 doodads, 1 WMOs"));

    // With the last entity that wants the map gone, its tiles go too. Each store that a tile wrote
    // to is checked below, as each has to be cleared separately.
    world.despawn(anchor);
    let_everything_go();
    EXPECT_FALSE(terrain_ground_height(world.resource<TerrainHeights>(), 50, 30));
    EXPECT_FALSE(solid_top(Valley::rock_at));
    EXPECT_TRUE(water.at(pool.x, pool.z).empty());
    EXPECT_TRUE(all<MeshInstance>(world).empty());
    EXPECT_EQ(world.resource<Assets<TerrainMaterial>>().size(), 0u);
}

TEST_F(Streaming, ABuildingMovedWhileItLoadsStandsWhereItWasMovedTo) {
    // Its collider is placed on the loading thread for the place it had when the load began.
    open({{32, 32}});
    world.spawn(StreamTerrain{"valley"});
    // Stops while the building is still a request, which is the only time at which the move can
    // overtake its loading.
    run_until_there_is<WmoRequest>();
    ASSERT_EQ(all<WmoRequest>(world).size(), 1u);
    const Vec3 step(0, 0, 80);
    world.edit<Transform>(all<WmoRequest>(world).front())->translation += step;
    run_until_settled();

    const Vec3 floor = Valley::house_at + wow_to_engine(Vec3(8, 0.5f, 0));
    // Both places are checked, as a collider left at the old spot would be an invisible floor, and
    // one added at the new spot alone would not show that.
    EXPECT_NEAR(solid_top(floor + step).value(), Valley::house_at.y + 3, 0.01f);
    EXPECT_FALSE(solid_top(floor).has_value());
}

TEST_F(Streaming, HandsATilesGroundOverAtOnceAndItsDrawnChunksAFewAFrame) {
    open({{32, 32}});
    world.spawn(StreamTerrain{"valley"});
    run_until_there_is<TerrainSpawned>();
    ASSERT_EQ(all<TerrainSpawned>(world).size(), 1u);
    // Height queries already work in the frame in which the tile appears, before its chunks are
    // all drawn, so nothing that stands on the ground has to wait for the meshes.
    EXPECT_NEAR(terrain_ground_height(world.resource<TerrainHeights>(), 50, 30).value(), 6, 0.01f);
    // A group of chunks comes with the first of them, so each frame shows at least the chunks counted off so far.
    const auto chunks_drawn = [&] {
        std::size_t pieces = 0;
        for (auto [chunks] : world.query<const MeshPieces, With<MeshMaterial<TerrainMaterial>>>())
            pieces += chunks.pieces.size();
        return pieces;
    };
    std::vector<std::size_t> chunks{chunks_drawn()};
    std::vector<std::size_t> groups{all<MeshMaterial<TerrainMaterial>>(world).size()};
    for (int frame = 0; frame < 10; ++frame) {
        app.update();
        chunks.push_back(chunks_drawn());
        groups.push_back(all<MeshMaterial<TerrainMaterial>>(world).size());
    }
    // Keeps the loop below from passing without meaning: with 64 chunks a frame, more than 128
    // need at least three frames.
    EXPECT_GT(chunks.back(), 128u);
    // Frame 0 has to show 64 chunks, frame 1 128 and so on, up to the total. It is a lower bound,
    // since a group may bring chunks whose turn has not come.
    for (std::size_t frame = 0; frame < chunks.size(); ++frame)
        EXPECT_GE(chunks[frame], std::min<std::size_t>(64 * (frame + 1), chunks.back())) << frame;
    EXPECT_LT(groups.back(), chunks.back() / 4) << "chunks of the same layers share a draw";
    app.update(5);
    EXPECT_EQ(chunks_drawn(), chunks.back()) << "all there";
}

TEST_F(Streaming, BehindACoveredViewBuildsFourTilesAndFourTimesTheChunksAFrame) {
    // Inserted before the first tile is asked for, so that the larger budget holds from the first
    // build on.
    app.insert_resource(ViewCovered{});
    open({{31, 31}, {32, 31}, {33, 31}, {31, 32}, {32, 32}, {33, 32}, {31, 33}, {32, 33}, {33, 33}});
    world.spawn(StreamTerrain{"valley"}, Transform::from_translation(Valley::rock_at));
    run_until_there_is<TerrainSpawned>();
    EXPECT_EQ(all<TerrainSpawned>(world).size(), 4u);
    const auto built_first = [&] {
        for (auto [request] : world.query<const TerrainRequest, With<TerrainSpawned>>())
            if (request.x == 32 && request.y == 32) return true;
        return false;
    };
    EXPECT_TRUE(built_first()) << "the tile under the point, asked for before its ring";
    std::size_t chunks = 0;
    for (auto [pieces] : world.query<const MeshPieces, With<MeshMaterial<TerrainMaterial>>>())
        chunks += pieces.pieces.size();
    // Four times the usual 64 chunks make 256, and a tile has 16 x 16 = 256 of them.
    EXPECT_GE(chunks, 256u) << "the first tile's whole ground, and the next one's begun";
    // At four tiles a frame the nine need three frames: 4, then 8, then 9. The first of them has
    // already run.
    app.update(2);
    EXPECT_EQ(all<TerrainSpawned>(world).size(), 9u);
}

TEST_F(Streaming, SettlesOnTheTilesUnderTheAreaAlone) {
    open({{32, 32}, {33, 32}});
    // Both distances are 0, so only the tile under the point is wanted, with its objects.
    world.spawn(StreamTerrain{"valley", 0, 0}, Transform::from_translation(Valley::rock_at));
    run_until_settled();
    EXPECT_EQ(requested(), "32* ") << "the tile beside it is neither asked for nor waited for";

    // The point is 50 short of the tile's edge and its square reaches 150 to each side, so 100 of
    // it lie over column 33. That tile is in the map but was not requested, so no number of frames
    // settles the square.
    const Vec3 near_the_edge{formats::terrain_tile_size - 50, 0, 10};
    app.update(5);
    EXPECT_FALSE(is_settled("valley", near_the_edge)) << "its square reaches into the tile that nobody asks for";
}

TEST_F(Streaming, KeepsAMarginAndReloadsATileThatNeedsItsObjects) {
    valley.terrain.paint = [](const standin::GroundPoint&, std::span<float> weights) { weights[0] = 1; };
    open({{32, 32}, {33, 32}, {34, 32}, {35, 32}, {36, 32}});
    // Ground is wanted one tile around and objects only in the tile under the anchor. The anchor
    // starts absurdly far away, where a column number worked out carelessly would overflow; no
    // tile may be asked for there.
    const Entity anchor = world.spawn(StreamTerrain{"valley", 1, 0}, Transform::from_xyz(1e30f, 0, 100));
    app.update(2);
    // At 33 the tile 33 gains its star and 32 keeps the one it has. Back at 32, tile 34 stays
    // although it is two columns off, one more than is asked for. At 35 the tile 32 is three off
    // and goes, while 33 stays. The margin keeps an anchor that wavers at a border from loading
    // the same tiles over and over.
    const std::pair<float, std::string_view> steps[] = {
        {1e30f, ""}, {32, "32* 33 "}, {33, "32* 33* 34 "}, {32, "32* 33* 34 "}, {35, "33* 34 35* 36 "}, {40, ""}};
    for (const auto& [column, tiles] : steps) {
        world.edit<Transform>(anchor)->translation.x = (column - 31.5f) * formats::terrain_tile_size;
        app.update();
        EXPECT_EQ(requested(), tiles) << column;
    }
    // Only tile 33 went from plain ground to ground with objects while it was loaded. The tile 35
    // was new when it got its star, so it needed no reload.
    EXPECT_EQ(log.count("released (loaded anew)"), 1);
}

TEST_F(Streaming, LetsASiteGoAFewEntitiesAFrame) {
    open({{31, 31}, {32, 31}, {33, 31}, {31, 32}, {32, 32}, {33, 32}, {31, 33}, {32, 33}, {33, 33}});
    const Entity anchor = world.spawn(StreamTerrain{"valley"}, Transform::from_translation(Valley::rock_at));
    // A square of two tiles' width around the rock makes sure that neighbours are in as well, not
    // just the middle tile.
    run_until_settled(2 * formats::terrain_tile_size);
    // The drawn chunks of the last tiles are still coming.
    app.update(10);
    // A tile's chunks of one layer set are drawn as one entity, so the valley's nine tiles hold too few entities to
    // take more than a frame: each tile is given a crowd of its own.
    std::vector<Entity> roots;
    for (auto [tile] : world.query<const TerrainSpawned>())
        roots.push_back(tile.root);
    for (const Entity root : roots) {
        // As children of the tile's root these entities share its fate, so they count towards what
        // is let go each frame.
        for (int extra = 0; extra < 100; ++extra)
            world.spawn(ChildOf{root}, Transform{});
    }
    const std::size_t site = world.entity_count();
    // More than three times the limit, so the release can't be over in three frames and the limit
    // is really put to the test.
    ASSERT_GT(site, 3 * 256u);

    world.despawn(anchor);
    EXPECT_LE(let_everything_go(), 256u);
    // The helper stops when the last mesh is gone. Entities that draw nothing may still be waiting
    // for their turn, and in the end not one may be left.
    for (int frame = 0; frame < 10 && world.entity_count() > 0; ++frame)
        app.update();
    EXPECT_EQ(world.entity_count(), 0u);
    EXPECT_FALSE(solid_top(Valley::rock_at));
    EXPECT_EQ(world.resource<Assets<TerrainMaterial>>().size(), 0u);
}

TEST_F(Streaming, ALayerTakesItsHeightFromItsOwnImageWhereTheTwoJoin) {
    standin::GroundTexture& grass = valley.terrain.textures[0];
    // Colour and relief have the same size here, so the height can move into the colour image's
    // alpha and the ground needs one image less.
    grass.height_file_id = valley.texture("grass_h.blp", {0, 0, 0, 0.5f});
    grass.height_scale = 1;
    // A relief of another size than its colour stays an image of its own.
    standin::GroundTexture& brick = valley.terrain.textures[1];
    brick.height_file_id = standin::add_texture(valley.content(), {standin::IdRange::Pieces, "brick_h.blp"}, [] {
        return standin::paint_image(16, 16, [](Vec2) { return Vec4(0, 0, 0, 0.5f); });
    });
    brick.height_scale = 1;
    open({{32, 32}});
    world.spawn(StreamTerrain{"valley"});
    for (int frame = 0; frame < 30 && all<TerrainSpawned>(world).empty(); ++frame)
        app.update();
    app.update(5);
    ASSERT_EQ(all<TerrainSpawned>(world).size(), 1u);

    const auto& shared = world.resource<SharedModelAssets>().images;
    // Looks an image up under its own file number. A joined image must not be filed under either
    // of its two sources, or someone who asks for the plain colour would get heights in its alpha.
    const auto image_of = [&](std::uint32_t file) { return shared.contains({file, true, true}); };
    EXPECT_FALSE(image_of(grass.file_id) || image_of(grass.height_file_id)) << "only the joined one";
    const Handle<Image> brick_colour = shared.at({brick.file_id, true, true});
    const Handle<Image> brick_height = shared.at({brick.height_file_id, true, true});
    std::size_t joined = 0;
    for (auto [material] : world.query<const MeshMaterial<TerrainMaterial>>()) {
        const TerrainMaterial& chunk = *world.resource<Assets<TerrainMaterial>>().get(material.material);
        for (std::uint32_t layer = 0; layer < chunk.params.layer_count; ++layer) {
            EXPECT_TRUE(chunk.layers[layer]) << "a colour that was joined is still shown";
            if (chunk.layers[layer] == brick_colour) {
                EXPECT_FALSE(chunk.height_in_alpha[layer]);
                EXPECT_EQ(chunk.heights[layer], brick_height);
            }
            // A height comes from one place only: where the alpha holds it, the separate image
            // stays unset.
            if (chunk.height_in_alpha[layer]) {
                ++joined;
                EXPECT_FALSE(chunk.heights[layer]);
            }
        }
    }
    // The checks inside the loop would also pass if no layer had been joined at all.
    EXPECT_GT(joined, 0u);
}

TEST_F(Streaming, BrokenTilesAreRetriedAndHoldNothingElseUp) {
    valley.terrain.buildings.push_back({.file = 999u, .position = {-9, -9, 0}});
    valley.terrain.doodads.push_back({.file = "unlisted.m2", .position = {-9, -9, 0}});
    valley.terrain.textures[0].file_id = 998;
    valley.terrain.textures[1].file_id = 998;
    // The name ending hits both tiles of row 31 and leaves 32_32 readable, whose own content has a
    // missing building, an unlisted doodad and a missing texture.
    open({{31, 31}, {32, 31}, {32, 32}}, "_31.adt");
    world.spawn(StreamTerrain{"valley"}, Transform::from_translation(Valley::rock_at));
    world.spawn(StreamTerrain{"nowhere"});
    // Must come to an end in spite of all the failures: a tile that can't be read may not hold
    // back the area around the rock.
    run_until_settled();

    app.update(2);
    EXPECT_EQ(all<TerrainSpawned>(world).size(), 1u);
    EXPECT_TRUE(solid_top(Valley::rock_at));
    EXPECT_EQ(log.count("terrain valley_31_31: world/maps/valley/valley_31_31.adt: "), 1);
    EXPECT_TRUE(log.contains("WMO 999: WMO 999: "));
    EXPECT_EQ(log.count("valley_32_32: texture 998: "), 1) << "named twice, tried once";
    EXPECT_TRUE(log.contains("valley_32_32: 1 placements name files missing from the listfile"));
    EXPECT_EQ(log.count("terrain streaming: map 'nowhere': "), 1);
    // A map that can't be opened has nothing left to wait for, so it counts as settled. Otherwise
    // whoever waits for it would wait for good.
    EXPECT_TRUE(is_settled("nowhere"));
}

TEST_F(Streaming, ABrokenTileIsToldOfOnceAndAgainWhenTheCauseChanges) {
    open({{32, 32}}, "_32_32_tex0.adt");
    world.spawn(StreamTerrain{"valley"}, Transform::from_translation(Valley::rock_at));
    // The tile fails again and again in these 40 frames, but the message is written only the first
    // time.
    app.update(40);
    EXPECT_EQ(log.count("terrain valley_32_32: "), 1);
    EXPECT_EQ(log.count("terrain valley_32_32: world/maps/valley/valley_32_32_tex0.adt: "), 1);

    // The data change under the running game: first another file of the tile is lost, then none.
    Valley root_lost;
    root_lost.add_map({{32, 32}});
    app.insert_resource(root_lost.open("_32_32.adt"));
    app.update(40);
    EXPECT_EQ(log.count("terrain valley_32_32: world/maps/valley/valley_32_32.adt: "), 1);
    // The second line is there because the failing file changed. A repeat of the same cause would
    // add none.
    EXPECT_EQ(log.count("terrain valley_32_32: "), 2);

    Valley mended;
    mended.add_map({{32, 32}});
    app.insert_resource(mended.open());
    for (int frame = 0; frame < 40 && all<TerrainSpawned>(world).empty(); ++frame)
        app.update();
    EXPECT_EQ(all<TerrainSpawned>(world).size(), 1u);
    // The success is logged as "valley_32_32 ready:", which this text with its colon right after
    // the name does not match, so the count stays at two.
    EXPECT_EQ(log.count("terrain valley_32_32: "), 2);
}

TEST(TileGeometry, SkipsWhatCannotBeSeenAndPacksFourLayers) {
    TileData tile;
    tile.root.chunks.resize(3);
    for (std::uint32_t column = 0; column < 3; ++column)
        tile.root.chunks[column].index_x = column;
    // All 64 hole bits are set, so this chunk has no cell left to draw.
    tile.root.chunks[2].holes = ~0ull;
    formats::LiquidInstance sea{
        .min_height = 30, .max_height = 30, .width = 8, .height = 8, .exists = std::vector(64, true)};
    formats::LiquidInstance bay = sea;
    bay.chunk = 1;
    // One missing cell leaves 63 of 64. The uneven numbers let the loop below tell the two chunks'
    // pieces apart.
    bay.exists[9] = false;
    tile.root.liquids = {bay, sea};
    tile.liquid_types[0] = data::LiquidTypeInfo{};
    tile.liquid_formats[0] = 0;
    tile.textures.diffuse_ids = {70, 71};
    tile.textures.texture_scales = {1, 5};
    const Bytes veil(formats::alpha_map_size, 9);
    // Chunk 0 has no layers, and chunk 2 has no entry at all. Chunk 1 has five layers, of which
    // four fit.
    tile.textures.chunks = {{}, {{0}, {1}, {.texture = 5, .alpha = veil}, {.alpha = veil}, {.alpha = veil}}};

    const TileGeometry geometry = tile_geometry(tile);
    ASSERT_EQ(geometry.chunks.size(), 1u);
    const ChunkSurface& chunk = geometry.chunks[0];
    EXPECT_EQ(chunk.params.layer_count, 4u);
    // Texture 5 lies past the end of the list and becomes 0. A layer that names no texture uses
    // index 0, hence 70 again in the last place.
    EXPECT_EQ(chunk.layers, (std::array<std::uint32_t, 4>{70, 71, 0, 70}));
    // Scale 1 gives 4 repeats and scale 5 gives 1. The third layer has no scale to look up and
    // gets 8.
    EXPECT_EQ(chunk.params.repeats, Vec4(4, 1, 8, 4));
    // A channel belongs to each layer above the base. The second layer has no opacities, so its
    // channel is 0, and the two after it bring the 9 of the veil.
    EXPECT_EQ(chunk.alpha->pixel(63, 63), Color::srgb8(0, 9, 9));
    // A row is 9 corners followed by 8 cell centres, 17 in all. Vertex 26 = 17 + 9 is thus the
    // first centre in the second row of cells, half a cell in and one and a half down.
    EXPECT_EQ(chunk.mesh.uv0[26], Vec2(0.5f, 1.5f) / 8.0f);
    const LiquidSurface& liquid = geometry.liquids.at(0);
    // Both chunks' water ends up in one surface, with six indices for each cell that exists. It is
    // drawn even over chunks whose ground is left out.
    EXPECT_EQ(liquid.mesh.indices.size(), (63u + 64) * 6);
    // Each chunk's liquid is a piece of the surface in the box of its own corners, culled as far as the surface was.
    EXPECT_FALSE(liquid.pieces.culls_beyond_far_plane);
    ASSERT_EQ(liquid.pieces.pieces.size(), 2u);
    const auto corners_of = [&](std::uint32_t first, std::uint32_t past) {
        Aabb corners;
        for (std::uint32_t at = first; at < past; ++at)
            corners.extend(liquid.mesh.positions[liquid.mesh.indices[at]]);
        return corners;
    };
    std::uint32_t end = 0;
    for (const std::uint32_t cells : {63u, 64u}) {
        // The pieces keep the order in which the liquids are listed, the bay first: 63 - 63 = 0
        // and 64 - 63 = 1.
        const MeshPieces::Piece& piece = liquid.pieces.pieces[cells - 63];
        EXPECT_EQ(piece.first_index, end);
        EXPECT_EQ(piece.index_count, cells * 6);
        end += piece.index_count;
        const Aabb corners = corners_of(piece.first_index, end);
        EXPECT_EQ(piece.center, corners.center());
        EXPECT_EQ(piece.half_extents, corners.half_extents());
        // Once the chunk is in view, each part of two rows of cells is culled on its own.
        ASSERT_EQ(piece.part_count, 4u);
        std::uint32_t part_end = piece.first_index;
        for (const MeshPieces::Part& part : std::span(liquid.pieces.parts).subspan(piece.first_part, 4)) {
            EXPECT_EQ(part.first_index, part_end);
            part_end += part.index_count;
            const Aabb cells_box = corners_of(part.first_index, part_end);
            EXPECT_EQ(part.center, cells_box.center());
            EXPECT_EQ(part.half_extents, cells_box.half_extents());
        }
        EXPECT_EQ(part_end, end);
    }

    // Of two layers the upper alone needs a channel, and of three the upper two.
    tile.textures.chunks[1].resize(2);
    tile.textures.chunks[1][1].alpha = veil;
    const std::optional<Image> alpha = tile_geometry(tile).chunks.at(0).alpha;
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->format, PixelFormat::R8);
    EXPECT_EQ(alpha->pixels, veil);

    Bytes rising(formats::alpha_map_size);
    // The bytes count up and wrap after 255, so neighbouring texels differ and a shifted or
    // swapped channel shows. A constant map such as the veil could not reveal that.
    std::ranges::generate(rising, [next = 0]() mutable { return static_cast<std::uint8_t>(next++); });
    tile.textures.chunks[1].push_back({.texture = 1, .alpha = rising});
    const std::optional<Image> both = tile_geometry(tile).chunks.at(0).alpha;
    ASSERT_TRUE(both);
    EXPECT_EQ(both->format, PixelFormat::Rg8);
    ASSERT_EQ(both->pixels.size(), 2 * formats::alpha_map_size);
    for (const std::size_t texel : {std::size_t{0}, std::size_t{255}, formats::alpha_map_size - 1}) {
        // The two maps are interleaved texel by texel, with the lower layer in the first channel.
        EXPECT_EQ(both->pixels[2 * texel], 9) << texel;
        EXPECT_EQ(both->pixels[2 * texel + 1], rising[texel]) << texel;
    }
}

TEST(TileGeometry, LeavesUnsampledOnlyTheLastUpperLayersThatAreNowhereOpaque) {
    TileData tile;
    tile.root.chunks.resize(1);
    tile.textures.diffuse_ids = {70, 71, 72, 73};
    const Bytes veil(formats::alpha_map_size, 9);
    const Bytes clear(formats::alpha_map_size, 0);
    // A single texel of opacity 1 out of 255, at the very end, so a search that stops early or
    // rounds small values away would miss it.
    Bytes speck = clear;
    speck.back() = 1;
    const formats::TextureLayer base{.texture = 0};
    struct Case {
        std::vector<formats::TextureLayer> layers;
        std::uint32_t shown;
    };
    // Layers are dropped from the top down, as long as they are clear or have no opacities. In the
    // third case the clear layer stays because a visible one lies above it, and taking it out
    // would shift the channels. In the last, the one speck saves its layer.
    for (const auto& [layers, shown] : std::initializer_list<Case>{
             {{base, {.texture = 1, .alpha = clear}}, 1},
             {{base, {.texture = 1, .alpha = veil}, {.texture = 2, .alpha = clear}, {.texture = 3}}, 2},
             {{base, {.texture = 1, .alpha = clear}, {.texture = 2, .alpha = veil}}, 3},
             {{base, {.texture = 1, .alpha = veil}, {.texture = 2, .alpha = speck}}, 3},
         }) {
        tile.textures.chunks = {layers};
        const ChunkSurface chunk = tile_geometry(tile).chunks.at(0);
        EXPECT_EQ(chunk.params.layer_count, shown) << layers.size();
        for (std::uint32_t layer = 0; layer < 4; ++layer)
            EXPECT_EQ(chunk.layers[layer], layer < shown ? 70 + layer : 0) << layers.size() << " " << layer;
        // The opacities keep their channels, and the format that decides how they are filtered.
        ASSERT_EQ(chunk.alpha.has_value(), shown > 1);
        if (chunk.alpha) {
            const std::array formats{PixelFormat::R8, PixelFormat::Rg8, PixelFormat::Rgba8};
            // The format follows the number of layers given, not of those shown: the second case
            // has four layers, shows two and is still Rgba8.
            EXPECT_EQ(chunk.alpha->format, formats.at(layers.size() - 2)) << layers.size();
        }
    }
}

TEST(TileGeometry, ChunksOfTheSameLayersShareAGroupWithTheirAlphaMapsAsLayersOfOneArray) {
    TileData tile;
    tile.root.chunks.resize(5);
    for (std::uint32_t column = 0; column < 5; ++column)
        tile.root.chunks[column].index_x = column;
    tile.textures.diffuse_ids = {70, 71, 72};
    tile.textures.texture_scales = {0, 0, 1};
    const Bytes veil(formats::alpha_map_size, 9);
    const Bytes mist(formats::alpha_map_size, 4);
    const formats::TextureLayer base{.texture = 0};
    // The first and third chunks have the same textures and differ only in their opacities, which
    // is no reason to part them. The one between them shows that a group need not consist of
    // neighbours.
    tile.textures.chunks = {{base, {.texture = 1, .alpha = veil}},
                            {base},
                            {base, {.texture = 1, .alpha = mist}},
                            // Another alpha format, and another repeat.
                            {base, {.texture = 1, .alpha = veil}, {.texture = 1, .alpha = veil}},
                            {base, {.texture = 2, .alpha = veil}}};
    TileGeometry geometry = tile_geometry(tile);
    group_chunks(geometry);

    ASSERT_EQ(geometry.chunks.size(), 5u);
    std::vector<std::uint32_t> groups;
    for (const ChunkSurface& chunk : geometry.chunks) {
        groups.push_back(chunk.group);
        // The opacities have moved into the group, so a chunk must not keep a copy.
        EXPECT_FALSE(chunk.alpha);
    }
    EXPECT_EQ(groups, (std::vector<std::uint32_t>{0, 1, 0, 2, 3}));
    ASSERT_EQ(geometry.groups.size(), 4u);
    const ChunkGroup& shared = geometry.groups[0];
    ASSERT_TRUE(shared.alpha);
    EXPECT_EQ(shared.alpha->array_layers, 2u);
    EXPECT_EQ(shared.alpha->format, PixelFormat::R8);
    // The array's layers lie one after another in the order of the chunks: the first chunk's veil,
    // then the third chunk's mist.
    Bytes both = veil;
    both.insert(both.end(), mist.begin(), mist.end());
    EXPECT_EQ(shared.alpha->pixels, both);
    // One mesh of both chunks, each a piece with its bounds.
    const Mesh& mesh = shared.mesh;
    ASSERT_EQ(mesh.positions.size(), 2 * formats::chunk_vertex_count);
    EXPECT_EQ(mesh.uv1.size(), mesh.positions.size());
    // The second texture coordinate carries the array layer of a vertex's chunk in x. Without it
    // the shader could not tell whose alpha map to read within a shared draw.
    EXPECT_EQ(mesh.uv1.at(80), Vec2(0, 0));
    EXPECT_EQ(mesh.uv1.at(formats::chunk_vertex_count + 80), Vec2(1, 0));
    ASSERT_EQ(shared.pieces.pieces.size(), 2u);
    const MeshPieces::Piece& second = shared.pieces.pieces[1];
    EXPECT_EQ(second.first_index, shared.pieces.pieces[0].index_count);
    EXPECT_EQ(second.first_index + second.index_count, mesh.indices.size());
    // Each chunk counts its vertices from 0, so on joining, the second one's indices are moved up
    // by the vertices before them.
    EXPECT_EQ(mesh.indices.at(second.first_index), mesh.indices.at(0) + formats::chunk_vertex_count);
    EXPECT_NEAR(second.half_extents.x, formats::terrain_chunk_size / 2, 0.01f);
    // Each chunk is cut into parts of two rows of cells, which cover its indices in order, each in a box of its own.
    ASSERT_EQ(second.part_count, 4u);
    std::uint32_t end = second.first_index;
    for (const MeshPieces::Part& part : std::span(shared.pieces.parts).subspan(second.first_part, second.part_count)) {
        EXPECT_EQ(part.first_index, end);
        end += part.index_count;
        // Two of eight rows are a quarter of the chunk, and half of that is an eighth. The smaller
        // of the two extents is taken because the part is as wide as the chunk the other way.
        EXPECT_NEAR(std::min(part.half_extents.x, part.half_extents.z), formats::terrain_chunk_size / 8, 0.01f);
        EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(part.center - second.center) + part.half_extents,
                                                second.half_extents + 0.01f)));
    }
    EXPECT_EQ(end, second.first_index + second.index_count);
    // The chunk's mesh was emptied when the group took it over, even for a chunk that did not open
    // the group.
    EXPECT_TRUE(geometry.chunks[2].mesh.positions.empty());
    // Without an alpha map the mesh needs no layer.
    EXPECT_FALSE(geometry.groups[1].alpha);
    EXPECT_TRUE(geometry.groups[1].mesh.uv1.empty());
    EXPECT_EQ(geometry.groups[1].first_chunk, 1u);
    EXPECT_EQ(geometry.groups[2].alpha->format, PixelFormat::Rg8);
    EXPECT_EQ(geometry.groups[3].layers[1], 72u);
}

TEST(TileGeometry, NeighbouringChunksShareTheirBorderToTheBit) {
    // Chunk corners as a map's files give them: the nearest floats to whole multiples of a chunk's width.
    const auto corner = [](int chunk) { return static_cast<float>(-chunk * 8 * (25.0 / 6.0)); };
    TileData tile;
    const auto add_chunk = [&](int row, int column) {
        tile.root.chunks.push_back({.heights = std::vector(145, 1.5f), .position = {corner(row), corner(column), 7}});
    };
    // Far from the origin on purpose: row 2260 starts about 75333 units out, where neighbouring
    // floats are 1/128 apart and rounding differences show.
    constexpr int first = 2260;
    constexpr int count = 40;
    int differing_steps = 0;
    for (int chunk = first; chunk < first + count; ++chunk) {
        // Counts the borders where adding a chunk's width in floats misses the next corner. The
        // input must hold some of these, or the test would prove nothing.
        differing_steps += corner(chunk) - 8 * formats::terrain_cell_size != corner(chunk + 1);
        // Three chunks for each step: the chunk itself, the next one along the rows and the next
        // one along the columns. The reading loop relies on this order with 3 * chunk, + 1 and +
        // 2.
        add_chunk(chunk, -chunk);
        add_chunk(chunk + 1, -chunk);
        add_chunk(chunk, 1 - chunk);
    }
    // A chunk that the file puts off the grid stays where it is put.
    tile.root.chunks.push_back({.heights = std::vector(145, 0.0f), .position = {101.5f, 200, 0}});
    const TileGeometry geometry = tile_geometry(tile);
    ASSERT_EQ(geometry.chunks.size(), tile.root.chunks.size());

    // Corner vertices lie in rows of 9 that alternate with rows of 8 cell centres.
    const auto at = [](const ChunkSurface& chunk, std::size_t row, std::size_t column) {
        return chunk.mesh.positions[row * formats::chunk_row_stride + column];
    };
    std::vector<int> torn;
    for (int chunk = 0; chunk < count; ++chunk) {
        const ChunkSurface& here = geometry.chunks[3 * chunk];
        const ChunkSurface& below = geometry.chunks[3 * chunk + 1];
        const ChunkSurface& beside = geometry.chunks[3 * chunk + 2];
        for (std::size_t along = 0; along <= 8; ++along) {
            // Compared with no tolerance. If two chunks disagree in the last bit of a shared
            // corner, their edges don't meet and the background can flicker through the crack.
            if (at(here, 8, along) != at(below, 0, along) || at(here, along, 8) != at(beside, along, 0)) {
                torn.push_back(first + chunk);
                break;
            }
        }
    }
    EXPECT_THAT(torn, ::testing::IsEmpty());
    EXPECT_GT(differing_steps, 0) << "stepping a chunk's width in floats misses some of the corners";

    // Cell centres stay in the middle of their cells, to the float's step of about 0.008 this far out.
    const ChunkSurface& here = geometry.chunks.front();
    // The 9 corners of the first row come first, so index 9 is the centre of the first cell.
    const Vec3 centre = here.mesh.positions[formats::chunk_corners_per_row];
    EXPECT_NEAR(centre.x - at(here, 0, 0).x, formats::terrain_cell_size / 2, 0.01f);
    EXPECT_NEAR(centre.z - at(here, 0, 0).z, formats::terrain_cell_size / 2, 0.01f);
    // The chunk's base height of 7 plus the vertex's own 1.5.
    EXPECT_EQ(centre.y, 8.5f);
    const ChunkSurface& odd = geometry.chunks.back();
    // File coordinates (x, y, z) become (-y, z, -x) in the engine, so (101.5, 200, 0) lands at
    // (-200, 0, -101.5).
    EXPECT_EQ(at(odd, 0, 0), Vec3(-200, 0, -101.5f));
    EXPECT_EQ(at(odd, 8, 8), Vec3(8 * formats::terrain_cell_size - 200, 0, 8 * formats::terrain_cell_size - 101.5f));
}

TEST(TileLoader, AveragesASmallMipInEveryFormat) {
    // The ends are pure red and pure blue, and the codes are all 0, which would decode to red
    // alone. The result of 127, 0, 127 therefore comes from the mean of the two ends, not from the
    // texels.
    const Bytes red_to_blue = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    Bytes with_alpha(8, 0xFF);
    with_alpha.insert(with_alpha.end(), red_to_blue.begin(), red_to_blue.end());
    EXPECT_EQ(average_colour({.levels = {red_to_blue}, .width = 512, .format = TexelFormat::Bc1}), (Rgb8{127, 0, 127}));
    EXPECT_EQ(average_colour({.levels = {with_alpha}, .format = TexelFormat::Bc3}), (Rgb8{127, 0, 127}));
    // Empty levels are passed over. The one with data has two texels, and the mean of 10 and 20 is
    // 15, and so on for each channel, while the fourth byte is ignored.
    EXPECT_EQ(average_colour({.levels = {{}, {10, 20, 30, 0, 20, 40, 60, 0}, {}}, .height = 32}), (Rgb8{15, 30, 45}));
    // Three bytes are less than one texel, so there is nothing to average.
    EXPECT_FALSE(average_colour({.levels = {{1, 2, 3}}}));
}

/// One level of 4 x 4 texels.
DecodedTexture one_block(TexelFormat format, Bytes bytes) {
    return {.levels = {std::move(bytes)}, .width = 4, .height = 4, .format = format};
}

Bytes bc1_half(std::uint16_t first, std::uint16_t second, std::uint32_t codes) {
    // The two ends are 16-bit colours, followed by two bits for each texel with the first texel in
    // the lowest bits.
    return ByteWriter().u16(first).u16(second).u32(codes).take();
}

/// A BC2 or BC3 block.
Bytes alpha_and_colour(ByteView alpha, ByteView colour) {
    return ByteWriter().bytes(alpha).bytes(colour).take();
}

/// What a decoder reads of the colour of one and the alpha of the other.
Bytes rgb_and_alpha(const DecodedTexture& colour, const DecodedTexture& height, std::size_t level = 0) {
    const UVec2 size = colour.level_size(level);
    Bytes texels = formats::decode_bc(colour.format, size.x, size.y, colour.levels[level]);
    const Bytes alphas = formats::decode_bc(height.format, size.x, size.y, height.levels[level]);
    // Decoded texels have four bytes, so every fourth byte from the third on is an alpha. The
    // colour's own alpha is overwritten, as a joined texture does not keep it.
    for (std::size_t alpha = 3; alpha < texels.size(); alpha += 4)
        texels[alpha] = alphas[alpha];
    return texels;
}

TEST(TerrainTextures, JoinColourAndHeightOnlyWhereEveryTexelStaysAsItWas) {
    const Bytes ramp = {0xF0, 0x10, 0x88, 0xC6, 0xFA, 0x05, 0x39, 0x77};
    // The height's colour half is filled with a pattern of its own, so any of it that leaks into
    // the joined texture shows up in the comparison.
    const DecodedTexture height =
        one_block(TexelFormat::Bc3, alpha_and_colour(ramp, bc1_half(0x1234, 0x0042, 0x1B1B1B1B)));
    const auto joined_from = [&](const Bytes& colour) {
        return with_height_in_alpha(one_block(TexelFormat::Bc1, colour), height);
    };

    // A BC1 block whose first end is not the greater has three colours and black, which a BC3 block lacks.
    for (const auto& [colour, joins] : {std::pair{bc1_half(0xF800, 0x001F, 0xE4E4E4E4), true},
                                        {bc1_half(0x001F, 0xF800, 0x44414441), true},
                                        {bc1_half(0x001F, 0xF800, 0x00000002), false},
                                        {bc1_half(0x07E0, 0x07E0, 0x0000000E), false},
                                        {bc1_half(0x07E0, 0x07E0, 0x0000000A), true},
                                        {bc1_half(0, 0, 0xFFFFFFFF), true}}) {
        const std::optional<DecodedTexture> joined = joined_from(colour);
        ASSERT_EQ(joined.has_value(), joins) << to_hex(colour);
        if (!joined) continue;
        EXPECT_EQ(joined->format, TexelFormat::Bc3);
        EXPECT_EQ(rgb_and_alpha(*joined, *joined), rgb_and_alpha(one_block(TexelFormat::Bc1, colour), height));
    }

    // A fixed seed makes each run see the same blocks, so a failure can be repeated.
    std::mt19937 random(23);
    int three_colour_blocks_joined = 0;
    for (int block = 0; block < 4000; ++block) {
        // Few end points, so that equal ones come up, and codes mostly low, so that some three-colour blocks join.
        const auto end = [&] { return static_cast<std::uint16_t>(random() % 8 * 0x0841); };
        const std::uint16_t first = end();
        const std::uint16_t second = end();
        const auto codes = static_cast<std::uint32_t>(random());
        // Combining two random numbers with "and" leaves each bit set one time in four, which
        // keeps codes 2 and 3 rare.
        const Bytes colour = bc1_half(first, second, codes & static_cast<std::uint32_t>(random()));
        const std::optional<DecodedTexture> joined = joined_from(colour);
        if (!joined) continue;
        three_colour_blocks_joined += first <= second;
        ASSERT_EQ(rgb_and_alpha(*joined, *joined), rgb_and_alpha(one_block(TexelFormat::Bc1, colour), height))
            << to_hex(colour);
    }
    // A refused block is skipped above, so without this count a function that refused every
    // three-colour block would pass.
    EXPECT_GT(three_colour_blocks_joined, 100);
}

TEST(TerrainTextures, JoinOnlyTexturesOfOneSizeAndFormatsThatAgree) {
    const DecodedTexture plain{.levels = {Bytes(16, 7), Bytes(4, 9)}, .width = 2, .height = 2};
    DecodedTexture relief = plain;
    relief.levels = {Bytes(16, 200), Bytes(4, 100)};
    const std::optional<DecodedTexture> pixels = with_height_in_alpha(plain, relief);
    ASSERT_TRUE(pixels);
    // Each fourth byte comes from the relief and the rest from the colour, in the small level as
    // well as in the large one.
    EXPECT_EQ(pixels->levels,
              (std::vector<Bytes>{{7, 7, 7, 200, 7, 7, 7, 200, 7, 7, 7, 200, 7, 7, 7, 200}, {9, 9, 9, 100}}));

    const Bytes explicit_alpha = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    const DecodedTexture bc3 =
        one_block(TexelFormat::Bc3, alpha_and_colour(Bytes(8, 0xFF), bc1_half(0x0042, 0x1234, 0x1B1B1B1B)));
    const DecodedTexture bc2 = one_block(TexelFormat::Bc2, alpha_and_colour(explicit_alpha, Bytes(8, 0)));
    const std::optional<DecodedTexture> blocks = with_height_in_alpha(bc3, bc2);
    ASSERT_TRUE(blocks);
    // The alpha half is copied as it stands and decides the format, so a BC3 colour with a BC2
    // height becomes BC2.
    EXPECT_EQ(blocks->format, TexelFormat::Bc2);
    EXPECT_EQ(rgb_and_alpha(*blocks, *blocks), rgb_and_alpha(bc3, bc2));

    DecodedTexture wider = bc2;
    wider.width = 8;
    // Two blocks side by side, so the level has the right number of bytes for its width of 8, and
    // only the size can be the reason for the refusal.
    wider.levels[0] = alpha_and_colour(bc2.levels[0], bc2.levels[0]);
    DecodedTexture with_mips = bc2;
    with_mips.levels.push_back(bc2.levels[0]);
    // No pair may join: whole pixels with blocks, either way round; a BC1 height, which has no
    // alpha half; another width; and another number of levels.
    for (const auto& [colour, relief_of] : {std::pair{plain, bc3},
                                            {bc3, plain},
                                            {bc3, one_block(TexelFormat::Bc1, Bytes(8))},
                                            {bc3, wider},
                                            {bc3, with_mips}}) {
        EXPECT_FALSE(with_height_in_alpha(colour, relief_of));
    }
}

TEST(LiquidSurface, TellsItsDepthAndSurvivesAnEmptyGridOfAnySize) {
    // Bit 63 is the hole in the last cell, row 7 and column 7, which is also the second of the two
    // cells the liquid covers.
    formats::McnkChunk chunk{.heights = std::vector(145, 0.0f), .holes = 1ull << 63, .position = {100, 200, 7}};
    const auto mesh = liquid_instance_mesh(
        {.min_height = 10, .max_height = 10, .x = 6, .y = 7, .width = 2, .height = 1, .exists = {true, true}}, chunk,
        0);
    // The liquid starts six cells along and seven down: -200 + 6 * 4.1667 = -175 and -100 + 7 *
    // 4.1667 = -70.83.
    EXPECT_LT(distance(mesh->positions[0], Vec3(-175, 10, -70.8333f)), 0.001f);
    // The water at 10 stands 3 above the ground at 7, which gives 0.1 in red. Over the hole there
    // is no ground to measure against, and the value is 1.
    EXPECT_EQ(mesh->colors.front(), Vec4(0.1f, 1, 1, 1));
    EXPECT_EQ(mesh->colors.back(), Vec4(1)) << "over the hole";
    EXPECT_TRUE(mesh->normals.empty()) << "the liquid's shaders read none";
    // Four billion tiles are claimed and no vertices given. The answer must be empty before
    // anything is reserved for that count.
    EXPECT_FALSE(wmo_liquid_mesh({.tiles_x = 4'000'000'000}));
}

TEST(LiquidSurface, NeighbouringChunksShareTheirBorderToTheBit) {
    // Chunk corners as a map's files give them: the nearest floats to whole multiples of a chunk's width.
    const auto corner = [](int chunk) { return static_cast<float>(-chunk * 8 * (25.0 / 6.0)); };
    const formats::LiquidInstance full{
        .min_height = 5, .max_height = 5, .width = 8, .height = 8, .exists = std::vector(64, true)};
    const auto mesh_at = [&](int row, int column) {
        const formats::McnkChunk chunk{.heights = std::vector(145, 0.0f), .position = {corner(row), corner(column), 0}};
        return *liquid_instance_mesh(full, chunk, 0);
    };
    int differing_steps = 0;
    std::vector<int> torn;
    for (int chunk = 2260; chunk < 2300; ++chunk) {
        // As for the ground above, the test needs corners that a float step would miss.
        differing_steps += corner(chunk) - 8 * formats::terrain_cell_size != corner(chunk + 1);
        const Mesh here = mesh_at(chunk, -chunk);
        const Mesh below = mesh_at(chunk + 1, -chunk);
        const Mesh beside = mesh_at(chunk, 1 - chunk);
        for (std::size_t along = 0; along <= 8; ++along) {
            // A liquid grid has 9 corners in a row and no cell centres between the rows, so the
            // last row starts at 8 * 9 and the last column is at along * 9 + 8.
            if (here.positions[8 * 9 + along] != below.positions[along] ||
                here.positions[along * 9 + 8] != beside.positions[along * 9]) {
                torn.push_back(chunk);
                break;
            }
        }
    }
    EXPECT_THAT(torn, ::testing::IsEmpty());
    EXPECT_GT(differing_steps, 0) << "stepping a chunk's width in floats misses some of the corners";

    // A chunk that the file puts off the grid stays where it is put.
    const formats::McnkChunk odd{.heights = std::vector(145, 0.0f), .position = {101.5f, 200, 0}};
    EXPECT_NEAR(liquid_instance_mesh(full, odd, 0)->positions[0].z, -101.5f, 0.001f);
}

TEST(WmoGeometry, MergesAcrossGroupsAndLeavesDamageOut) {
    const formats::WmoGroup yard{.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                 .indices = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 9},
                                 .batches = {{0, 7, 0}, {9, 3, 1}, {0xFFFFFFFF, 3, 2}},
                                 .triangle_materials = {{0x20}, {0x24}, {0x2C}}};
    formats::WmoGroup room = yard;
    // The flag makes this group an interior, which is lit by its vertex colours and the ambient
    // colour and so can't share a surface with the yard.
    room.flags = 0x2000;
    // One colour for three vertices: the other two have to get a default instead of being read
    // past the end.
    room.colors = {{255, 0, 0, 0}};
    const WmoData wmo{.root = {.ambient_color = 0xFF0000}, .groups = {yard, room, std::nullopt, room}};

    const std::vector<WmoSurface> surfaces = wmo_surfaces(wmo);
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[0].mesh.colors[0], Vec4(1));
    // Two rooms of three vertices each were merged, so the second one's indices start at 3. The
    // missing group between them adds nothing.
    EXPECT_EQ(surfaces[1].mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5}));
    // The vertex's colour and the building's ambient colour add up, one giving the red and the
    // other the blue.
    EXPECT_LT(distance(surfaces[1].mesh.colors[0], Vec4(1, 0, 1, 1)), 0.001f);
    EXPECT_NEAR(surfaces[1].mesh.colors[1].g, 0.212f, 0.001f);
    // Each of the three groups that are present has two colliding triangles out of its four. The
    // fourth names a vertex that does not exist.
    EXPECT_EQ(wmo_collision_triangles(wmo).size(), 3u * 2);
}

} // namespace
} // namespace veldra::render
