/*
 * Runs the plugin's sky, light, fog and weather systems for whole frames and checks what they
 * leave in the world, with a few pure functions checked on their own. The fixture tests follow one
 * path: put data into the valley, call start(), edit a resource or component, run updates, then
 * read the entities that the systems keep up to date. The valley, the log capture and the app
 * belong to the fixture, so each test begins with new ones. A table row, texture or model must be
 * in the valley before start() hands it to the app.
 */
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/render/auto_exposure.hpp"
#include "veldra-engine/render/frustum.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/prepared_model.hpp"
#include "veldra-render/models/skinned_pieces.hpp"
#include "veldra-render/plugin.hpp"
#include "veldra-render/scenery/atmosphere.hpp"
#include "veldra-render/scenery/eye_adaptation.hpp"
#include "veldra-render/scenery/map_lights.hpp"
#include "veldra-render/scenery/sky_bodies.hpp"
#include "veldra-render/scenery/skybox.hpp"
#include "veldra-render/scenery/tests/valley.hpp"
#include "veldra-render/scenery/weather_cloud.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

class Sky : public testing::Test {
protected:
    Sky() { app.add_plugin<VeldraRenderPlugin>(); }

    // Six frames pass before the first check, so systems that need more than one update to spawn
    // or load have had their turn.
    void start(const OrbitCamera& orbit = {}) {
        app.insert_resource(valley.open());
        camera = spawn_lit_camera(world, orbit);
        app.update(6);
    }

    Valley valley;
    LogCapture log;
    App app;
    // Refers into app and so must be declared after it. Members are destroyed in reverse order, so
    // the app also goes before the log and the valley.
    World& world = app.world();
    Entity camera;
};

TEST(DayTable, WrapsAroundMidnight) {
    constexpr DayKey keys[] = {{0.25f, 10}, {0.5f, 20}, {0.75f, 30}};
    // Fraction 0 lies halfway from the key at 0.75 to the one at 0.25 of the next day, so 30 and
    // 10 blend to 20. At 0.875 a quarter of that way is done, which gives 25.
    for (const auto [fraction, value] : {DayKey{0, 20}, {0.25f, 10}, {0.375f, 15}, {0.75f, 30}, {0.875f, 25}}) {
        EXPECT_FLOAT_EQ(sample_day_table(keys, fraction), value) << fraction;
    }
    EXPECT_EQ(TimeOfDay{-6}.day_fraction(), 0.75f);
}

TEST(Atmosphere, LightAddsUpAsInTheTablesAndNearFogHidesTheLowSky) {
    const data::LightValues values{
        .direct = Vec3(0.2f), .ambient = Vec3(0.3f), .sky_fog = Vec3(1), .fog_end = 600, .fog_scaler = 0.95f};
    // The table colours add up before they are made linear: 0.2 + 0.3 = 0.5, about 0.214 linear.
    // Converting each on its own would give only 0.033 + 0.073 = 0.106, so the split has to make
    // up the difference.
    const Daylight light = split_daylight(values);
    EXPECT_NEAR(light.sun.to_linear().r + light.ambient.to_linear().r, srgb_to_linear(0.5f), 1e-4f);
    EXPECT_LT(distance(sunlight_direction(0.5f), Vec3(0.5647f, -0.6018f, 0.5647f)), 0.001f);

    // A fog end of 0.5 is not taken at its word, as it would swallow the whole scene: the fog runs
    // to 1000 instead, and the negative scaler gives a start of 0.
    EXPECT_EQ(fog_for({.fog_end = 0.5f, .fog_scaler = -1}, {}), (DistanceFog{Color::black, 0, 1000}));
    // The camera's limit pulls the end from 600 to 100. The start becomes 90, not 0.95 * 100 = 95.
    EXPECT_EQ(fog_for(values, {.fog_end_max = 100}), (DistanceFog{Color::white, 90, 100}));
    // With a maximum of 10 and a minimum of 30 the end is still 50, above both limits.
    EXPECT_EQ(fog_for(values, {.fog_end_max = 10, .fog_end_min = 30}).end, 50);
    // Entry 3 * 33 opens the fourth ring: 32 quads around need 33 vertices, as the seam has two.
    // At 700 the ring keeps its own black, while at 200 it goes 0.8 of the way to the white fog
    // colour.
    EXPECT_EQ(dome_colours(values, 700)[3 * 33].r, 0);
    EXPECT_FLOAT_EQ(dome_colours(values, 200)[3 * 33].r, 0.8f);
}

TEST_F(Sky, EveryLitCameraGetsItsDomeAndFogAndStillLightCostsNothing) {
    const Entity sun = world.spawn(Sun{}, DirectionalLight{}, Transform{});
    start();
    EXPECT_NEAR(world.get<DirectionalLight>(sun)->illuminance, 11938.05f, 0.01f);
    EXPECT_EQ(world.get<DistanceFog>(camera)->end, 600);
    const AssetId dome = world.get<SkyDome>(all<SkyDome>(world).at(0))->mesh.id();
    const auto revision = world.resource<Assets<Mesh>>().revision(dome);
    // Thirty frames carry the clock one hour on, over midnight to 0.5. The light is the same all
    // day here, so the dome's mesh must keep its revision: a rewrite would bring a needless
    // upload.
    world.edit_resource<TimeOfDay>() = {23.5f, 2};
    app.update(30);
    EXPECT_NEAR(world.resource<TimeOfDay>().hours, 0.5f, 0.001f);
    EXPECT_EQ(world.resource<Assets<Mesh>>().revision(dome), revision);

    world.edit<WorldLighting>(camera)->fog_end_max = 200;
    // Limits belong to a camera: the first one's fog is cut to 200 while this one keeps 600. Its
    // far plane of 2000 also doubles the scale of its dome.
    const Entity second = world.spawn(Camera{.projection = {.far_plane = 2000}}, WorldLighting{"valley"});
    world.spawn(Camera{}, WorldLighting{"nowhere"});
    app.update(3);
    EXPECT_EQ(world.get<DistanceFog>(camera)->end, 200);
    EXPECT_EQ(world.get<DistanceFog>(second)->end, 600);
    EXPECT_FLOAT_EQ(world.get<Transform>(all<SkyDome>(world).at(1))->scale.x, 2);
    // Three frames have passed with the unknown map, yet it is reported once, and that camera gets
    // no dome.
    EXPECT_EQ(log.count("lighting for map 'nowhere': "), 1);

    world.despawn(second);
    app.update();
    EXPECT_EQ(all<SkyDome>(world).size(), 1u);
    EXPECT_EQ(all<SkyboxModel>(world).size(), 1u) << "the first camera's stars";
}

/// The pieces cover the mesh's indices in order, and each box holds its triangles where `place` puts them.
void expect_pieces_hold(const MeshPieces& pieces, const Mesh& mesh, const Mat4& place) {
    EXPECT_FALSE(pieces.culls_beyond_far_plane) << "the mesh was drawn whole";
    // Serves as the running total and as the next expected start, so a gap, an overlap or a
    // swapped pair of pieces fails at the first piece that is off.
    std::uint32_t covered = 0;
    for (const MeshPieces::Piece& piece : pieces.pieces) {
        ASSERT_EQ(piece.first_index, covered);
        covered += piece.index_count;
        // The boxes are in world space and the vertices are not, hence `place` below. The small
        // margin takes up rounding in the transform and in the centre and half-extents form.
        const Aabb box = Aabb::from_center(piece.center, piece.half_extents).inflated(1e-3f);
        for (const std::uint32_t index : std::span(mesh.indices).subspan(piece.first_index, piece.index_count))
            ASSERT_TRUE(box.contains(transform_point(place, mesh.positions[index]))) << piece.first_index;
    }
    EXPECT_EQ(covered, mesh.indices.size());
}

TEST_F(Sky, DomeQuadsAreCulledFromBoxesThatFollowTheCamera) {
    start();
    // Moves the camera after the dome was built, so boxes left at the old place would fail the
    // check below.
    world.edit<OrbitCamera>(camera)->focus += Vec3(40, 3, -70);
    app.update(2);
    const Entity dome = all<SkyDome>(world).at(0);
    const MeshPieces& pieces = *world.get<MeshPieces>(dome);
    expect_pieces_hold(pieces, *world.resource<Assets<Mesh>>().get(world.get<SkyDome>(dome)->mesh),
                       world.get<GlobalTransform>(dome)->matrix());
    EXPECT_EQ(pieces.pieces.size(), 6u * 32);

    const Frustum& view = *world.get<Frustum>(camera);
    const auto seen = std::ranges::count_if(pieces.pieces, [&](const MeshPieces::Piece& piece) {
        return view.intersects_box(piece.center, piece.half_extents);
    });
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, std::ssize(pieces.pieces) / 2) << "most of the dome lies out of view";
}

TEST_F(Sky, ZoneModelIsSpawnedOnceScaledWoundAndDrawnBehindAll) {
    const std::uint32_t clouds = valley.model("sky/clouds.m2", rising_box(valley.sand));
    // The light parameters name skybox row 4, which names the same model that SkyExtras lists
    // below. Only one may be spawned for the two mentions.
    valley.tables().add("LightSkybox", 4, {{"SkyboxFileDataID", clouds}, {"Flags", 1}});
    valley.tables().add("LightParams", 1, {{"LightSkyboxID", 4}});
    app.insert_resource(SkyExtras{{clouds}}).insert_resource(TimeOfDay{18});
    start();

    ASSERT_EQ(all<SkyboxModel>(world).size(), 1u);
    const Entity skybox = all<SkyboxModel>(world)[0];
    const M2Animator& animator = *world.get<M2Animator>(root_of(world, skybox));
    // 18 hours are 0.75 of a day, and the animator stands at 750. It is set from the clock, since
    // the few frames run so far could not have brought it there.
    EXPECT_FLOAT_EQ(animator.time, 750);
    EXPECT_FLOAT_EQ(world.get<Transform>(skybox)->scale.x * animator.model->m2.bounds_radius, 800);
    const M2Batch& batch = *world.get<M2Batch>(all<M2Batch>(world).at(0));
    const StandardMaterial& surface = world.resource<Assets<M2Material>>().get(batch.material)->base;
    EXPECT_TRUE(surface.unlit && !surface.fog_enabled);
    EXPECT_EQ(surface.depth_bias, -999'000);

    // The second model is the night's stars. Their time runs over midnight, with 22.5 inside it
    // and 4.5 already outside, while the zone's own model stays.
    for (const auto& [hours, count] : {std::pair{22.5f, 2u}, {4.49f, 2u}, {4.5f, 1u}}) {
        world.edit_resource<TimeOfDay>().hours = hours;
        app.update();
        EXPECT_EQ(all<SkyboxModel>(world).size(), count) << hours;
    }
}

TEST_F(Sky, StillSkyModelsAreCulledTwoTrianglesAtATimeWhereverTheCameraGoes) {
    const std::uint32_t ring = valley.model("sky/ring.m2", {.parts = {{test_box(), {}}}});
    const std::uint32_t clouds = valley.model("sky/clouds.m2", rising_box());
    app.insert_resource(SkyExtras{{ring, clouds}});
    start();
    world.edit<OrbitCamera>(camera)->focus += Vec3(-30, 2, 55);
    app.update(2);

    std::size_t still = 0;
    std::size_t moving = 0;
    for (const Entity drawn : all<M2Batch>(world)) {
        const M2Batch& batch = *world.get<M2Batch>(drawn);
        const M2Model* model = nullptr;
        // Climbs from the drawn batch to the nearest ancestor with a model. The loop's condition
        // makes sure there is a parent before the body reads it, and a batch without such an
        // ancestor leaves `model` null.
        for (Entity at = drawn; !model && world.get<ChildOf>(at); at = world.get<ChildOf>(at)->parent)
            model = world.get<M2Model>(world.get<ChildOf>(at)->parent);
        ASSERT_TRUE(model);
        // Null for a batch that bones move. A still one has its geometry baked, and its boxes can
        // be checked against that.
        const auto baked = model->prepared->static_geometry_for(batch.batch_index);
        const MeshPieces* pieces = world.get<MeshPieces>(drawn);
        if (!baked) {
            EXPECT_TRUE(pieces && world.has<SkinnedPieces>(drawn)) << "a skinned model's runs follow its bones";
            ++moving;
            continue;
        }
        ASSERT_TRUE(pieces);
        expect_pieces_hold(*pieces, *baked, world.get<GlobalTransform>(drawn)->matrix());
        EXPECT_EQ(pieces->pieces.size(), baked->indices.size() / 6);
        ++still;
    }
    EXPECT_EQ(still, 1u);
    EXPECT_EQ(moving, 1u);
}

TEST_F(Sky, SunGlowFadesBehindARoofAndTheMoonIsDownAtNoon) {
    valley.add_sun_and_moon();
    start();
    // Gives the glow time to reach its full value, so that the fade below starts from exactly 1.
    app.update(20);
    const std::vector<Entity> sprites = all<CelestialSprite>(world);
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_NEAR(world.get<Transform>(sprites[0])->translation.y, 650, 5);
    EXPECT_EQ(world.get<Transform>(sprites[2])->scale, Vec3(0));
    EXPECT_EQ(world.get<CelestialSprite>(sprites[1])->fade, 1);

    const Triangle roof[] = {{{-99, 50, 99}, {99, 50, 99}, {0, 50, -99}}};
    world.edit_resource<WorldCollision>().insert(camera, roof);
    // The glow loses about 0.15 in these six frames instead of vanishing at once when the roof
    // comes between the camera and the sun.
    app.update(6);
    EXPECT_NEAR(world.get<CelestialSprite>(sprites[1])->fade, 1 - 0.1515f, 0.001f);
}

TEST_F(Sky, NearestMapLightsShineUntilTheMapChanges) {
    // A map's x becomes -z in the engine, so the sixty lights run from z = -50 to 9, farthest
    // first. The 48 nearest are those from 9 down to -38, and taking the first 48 of the list
    // would fail.
    for (int step = 60; step > 0; --step) {
        valley.terrain.lights.push_back({.position = {step - 10, 1, 0}, .intensity = 2, .fade_start = 3, .range = 5});
    }
    valley.add_map({});
    start();
    // Fetched once and used to the end: lights that are not needed are hidden, and the same
    // entities are used again when the camera moves.
    const std::vector<Entity> pool = all<WorldLight>(world);
    const auto shining = [&] {
        return std::ranges::count_if(pool,
                                     [&](Entity light) { return *world.get<Visibility>(light) != Visibility::Hidden; });
    };
    EXPECT_EQ(shining(), 48);
    for (const Entity light : pool)
        EXPECT_GE(world.get<Transform>(light)->translation.z, -38);
    EXPECT_FLOAT_EQ(world.get<PointLight>(pool[0])->intensity, 2 * 11938.053f * 4 * pi * 9);

    world.edit<OrbitCamera>(camera)->focus.z = 85;
    app.update(2);
    EXPECT_EQ(shining(), 10);
    world.edit<WorldLighting>(camera)->map = "nowhere";
    app.update();
    EXPECT_EQ(shining(), 0);
}

TEST_F(Sky, EyeAdaptationLeavesOrdinaryScenesAloneAndCanBeTakenOff) {
    const EyeAdaptation eye{.dark_below = -4, .lift = 2, .bright_above = 1, .dim = 1};
    camera = world.spawn(eye);
    app.update();
    // The curve returns its input plus the correction, so the input is taken off again. At -4.875,
    // a little under `dark_below`, half the lift applies; at -1, between the two limits, nothing
    // changes.
    for (const Vec2& expected : {Vec2(-9, 2), Vec2(-4.875f, 1), Vec2(-1, 0), Vec2(5, -1)}) {
        EXPECT_NEAR(world.get<AutoExposure>(camera)->compensation.at(expected.x) - expected.x, expected.y, 1e-5f);
    }
    world.edit<EyeAdaptation>(camera)->dark_below = -20;
    app.update();
    EXPECT_TRUE(log.contains("exposure: no curve for EyeAdaptation { dark_below: -20.0, lift: 2.0,"));

    const ScopedEnv off("VELDRA_EYE", "0");
    // Covers both ways to have no exposure: this camera loses its component, and the one spawned
    // next never gets any because of the variable.
    world.remove<EyeAdaptation>(camera);
    world.spawn(eye);
    app.update();
    EXPECT_TRUE(all<AutoExposure>(world).empty());
}

TEST_F(Sky, OneCloudFollowsTheWeatherAndReusesItsBlock) {
    valley.fixed_texture(186228, [](Vec2) { return Vec4(Vec3(linear_to_srgb(0.1f)), 64 / 255.0f); });
    valley.tables().add("Weather", 3, {{"Type", 3}, {"Intensity", {0.5f}}});
    app.insert_resource(Weather{.amount = 0.5f, .row = 9, .kind = WeatherKind::Rain});
    start();
    const auto& arena = world.resource<QuadArena>();
    const auto clouds = [&] { return all<MeshMaterial<QuadMaterial>>(world); };
    // The slot that the mesh tag points to is no particle: its centre's x holds the number of live
    // quads, and the quads follow from the next slot on.
    const auto particles = [&] { return arena.items()[world.get<MeshTag>(clouds().at(0))->value].center.x; };
    // Only the live quads are drawn, from a box that holds every corner of them.
    const auto expect_drawn_live = [&] {
        const Entity cloud = clouds().at(0);
        const std::uint32_t start = world.get<MeshTag>(cloud)->value;
        const auto live = static_cast<std::uint32_t>(arena.items()[start].center.x);
        const MeshPieces* pieces = world.get<MeshPieces>(cloud);
        ASSERT_TRUE(pieces);
        ASSERT_EQ(pieces->pieces.size(), 1u);
        const MeshPieces::Piece& drawn = pieces->pieces[0];
        EXPECT_EQ(drawn.first_index, 0u);
        EXPECT_EQ(drawn.index_count, 6 * live);
        const Aabb box = Aabb::from_center(drawn.center, drawn.half_extents);
        const Vec3 place = world.get<GlobalTransform>(cloud)->translation();
        for (const Quad& quad : arena.items().subspan(start + 1, live)) {
            // Adding and subtracting the two half axes for both signs gives the four corners.
            // Quads are placed relative to the cloud, so its translation is added before the test
            // against a box in world space.
            for (const float side : {-1.0f, 1.0f}) {
                EXPECT_TRUE(box.contains(place + Vec3(quad.center) + side * Vec3(quad.right + quad.up)));
                EXPECT_TRUE(box.contains(place + Vec3(quad.center) + side * Vec3(quad.right - quad.up)));
            }
        }
    };
    EXPECT_EQ(particles(), 1500);
    expect_drawn_live();
    // Neither the unknown row nor the unreadable texture keeps the rain from being drawn, and each
    // is told of once.
    EXPECT_EQ(log.count("weather: no Weather row 9; it looks plain"), 1);
    EXPECT_EQ(log.count("weather: texture 186226 not readable"), 1);

    const std::vector<Entity> rain = clouds();
    const std::size_t arena_size = arena.items().size();
    // Wind changes how the drops move but not the cloud, so the entity has to stay the same one.
    world.edit_resource<Weather>().wind = {3, 0};
    app.update();
    EXPECT_EQ(clouds(), rain);

    world.edit_resource<Weather>().row = 3;
    app.update(4);
    EXPECT_EQ(clouds().size(), 1u);
    EXPECT_EQ(particles(), 750);
    expect_drawn_live();
    // The snow took over the rain's block. A new block for each change of weather would make the
    // arena grow.
    EXPECT_EQ(arena.items().size(), arena_size);
    EXPECT_TRUE(log.contains("weather: Snow (row 3, texture 186228, opacity 0.90, mask x8.0"));

    world.edit_resource<Weather>().amount = 0;
    app.update();
    EXPECT_TRUE(clouds().empty());
}

TEST(WeatherCloud, DropsKeepTheirPathsWhileTheCameraMoves) {
    // An amount above 1 counts as 1: 0.5 gave 1500 drops in the test above, and 2 gives 3000, not
    // 6000.
    const Weather weather{.amount = 2, .wind = {4, 0}, .kind = WeatherKind::Rain};
    const Vec3 step(3, 1, -2);
    const std::vector<Quad> here = cloud_quads(weather, {}, GlobalTransform(), 5);
    const std::vector<Quad> there = cloud_quads(weather, {}, GlobalTransform(Transform::from_translation(step)), 5);
    ASSERT_EQ(here.size(), 3000u);
    for (std::size_t drop = 0; drop < here.size(); ++drop) {
        const Vec3 box(44, 28, 44);
        // Centres are relative to the camera, so a step of 3 moves a drop from x = 10 to 7. One at
        // -21 would leave the 44 wide box and comes back at 20: (20 + 21 + 3) / 44 = 1, a whole
        // number of boxes. Any other fraction means a drop has jumped.
        const Vec3 wraps = (Vec3(there[drop].center - here[drop].center) + step) / box;
        ASSERT_LT(distance(wraps, glm::round(wraps)), 1e-4f);
        ASSERT_LE(max_element(glm::abs(Vec3(there[drop].center)) / box), 0.5001f);
        ASSERT_LE(here[drop].up.x, 0) << "a streak leans into the wind";
    }
}

} // namespace
} // namespace veldra::render
