/*
 * Checks which entities CullingPlugin hides for being too far from the orbit camera: things with a
 * Cullable reach, scenery judged by its box, and the separate pieces of a ground mesh. Each test
 * spawns cameras and things in a headless world, steps whole frames, and reads Visibility or the
 * is_shown flags back. Things start out as Visible, so reading Visible means that culling has left
 * the entity alone, while Inherited means that it was judged and kept. How many frames a test
 * steps matters, because scenery is not judged in every frame.
 */
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/materials/liquid_material.hpp"
#include "veldra-render/materials/terrain_material.hpp"
#include "veldra-render/models/culling.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

/// A frame lasts a tenth of a second, so the scenery pass runs every other frame.
class Culling : public testing::Test {
protected:
    Culling() { app.add_plugin<CullingPlugin>(); }

    // Gives the entity a GlobalTransform that already agrees with its Transform, so its place in
    // the world is right from the first frame. The extra components decide what culling makes of
    // it: a Cullable, or bounds with a scenery material.
    Entity place(Vec3 at, auto... components) {
        return world.spawn(Transform::from_translation(at), GlobalTransform(Transform::from_translation(at)),
                           Visibility::Visible, components...);
    }

    // The entity must have a Visibility, as everything from place() does; the result is
    // dereferenced unchecked.
    Visibility visibility(Entity entity) { return *world.get<Visibility>(entity); }

    App app{RunMode::headless(0.1)};
    World& world = app.world();
};

TEST_F(Culling, AThingIsHiddenOnlyBeyondItsDistanceFromTheOrbitCamera) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case is a reach, a distance and the outcome. A thing exactly at its reach stays, a
    // reach that is not a number hides nothing, and a reach of 0 hides whatever is off the
    // camera's own spot.
    const std::tuple<float, float, Visibility> cases[] = {
        {10, 10, Visibility::Inherited},          {10, 10.01f, Visibility::Hidden}, {nan, 1000, Visibility::Inherited},
        {infinity, 1e30f, Visibility::Inherited}, {0, 0.001f, Visibility::Hidden},
    };
    world.spawn(Camera{}, Transform{}, GlobalTransform{});
    const Entity lonely = place({50, 0, 0}, Cullable{1});
    app.update();
    EXPECT_EQ(visibility(lonely), Visibility::Visible) << "a camera that does not orbit does not count";

    // The camera stands at the origin, so the z given to place() is the distance itself.
    world.spawn(Camera{}, OrbitCamera{}, Transform{}, GlobalTransform{});
    std::vector<Entity> things;
    for (const auto& [reach, away, expected] : cases)
        things.push_back(place({0, 0, away}, Cullable{reach}));
    app.update();
    for (std::size_t i = 0; i < things.size(); ++i) {
        EXPECT_EQ(visibility(things[i]), std::get<2>(cases[i])) << "case " << i;
    }
}

TEST_F(Culling, SceneryCountsItsBoxAndFollowsANewDistanceAtOnce) {
    world.spawn(Camera{}, OrbitCamera{}, Transform{}, GlobalTransform{});
    // Half extents of 3 and 4 give the box a radius of 5. At 105 it reaches to 105 - 5 = 100, just
    // within the distance set below; at 105.1 it reaches only to 100.1 and is hidden.
    const MeshBounds box{Aabb::from_center(Vec3(0), {3, 4, 0}), true};
    const Entity reaching = place({105, 0, 0}, box, MeshMaterial<TerrainMaterial>{});
    const Entity beyond = place({105.1f, 0, 0}, box, MeshMaterial<TerrainMaterial>{});
    // It has bounds but no scenery material, so it stays Visible even at 1000.
    const Entity no_scenery = place({1000, 0, 0}, box);
    // Two frames hold one scenery pass, whichever of them it falls in.
    app.update(2);
    EXPECT_EQ(visibility(beyond), Visibility::Inherited) << "drawn at any distance by default";

    app.insert_resource(DrawDistance{.scenery = 100});
    app.update();
    EXPECT_EQ(visibility(reaching), Visibility::Inherited) << "its box reaches to within the distance";
    EXPECT_EQ(visibility(beyond), Visibility::Hidden);
    EXPECT_EQ(visibility(no_scenery), Visibility::Visible);

    // A move, unlike a new distance, waits for the next pass: the first frame still shows the old
    // answer and the second one the new.
    world.insert(beyond, Transform{}, GlobalTransform{});
    app.update();
    EXPECT_EQ(visibility(beyond), Visibility::Hidden) << "looked at again only five times a second";
    app.update();
    EXPECT_EQ(visibility(beyond), Visibility::Inherited);
}

TEST_F(Culling, GroundOfPiecesIsJudgedPieceByPieceAndHiddenOnlyWhenAllAreFarAndLiquidWhole) {
    world.spawn(Camera{}, OrbitCamera{}, Transform{}, GlobalTransform{});
    app.insert_resource(DrawDistance{.scenery = 100});
    // The same sums as for whole boxes: the first piece reaches to 100 and is shown, the second to
    // 100.1 and is not. The entity itself stands at the origin, so its own position does not
    // decide.
    const MeshPieces pieces{
        {{.center = {105, 0, 0}, .half_extents = {3, 4, 0}}, {.center = {105.1f, 0, 0}, .half_extents = {3, 4, 0}}}};
    const MeshBounds box{Aabb::from_center({105, 0, 0}, {4, 4, 0}), true};
    const Entity ground = place(Vec3(0), box, MeshMaterial<TerrainMaterial>{}, pieces);
    // A liquid's pieces spare only what is out of view; by distance, its box decides for all of them.
    const Entity lake = place(Vec3(0), box, MeshMaterial<LiquidMaterial>{}, pieces);
    app.update(2);
    ASSERT_EQ(visibility(ground), Visibility::Inherited);
    const auto shown = [&](Entity scenery) {
        std::vector<bool> flags;
        for (const MeshPieces::Piece& piece : world.get<MeshPieces>(scenery)->pieces)
            flags.push_back(piece.is_shown);
        return flags;
    };
    EXPECT_EQ(shown(ground), (std::vector<bool>{true, false}));
    EXPECT_EQ(shown(lake), (std::vector<bool>{true, true}));

    // Only the piece moves, not the box. The ground is therefore hidden by its pieces alone, while
    // the lake, whose box still reaches to within 100, stays as it was.
    for (const Entity scenery : {ground, lake})
        world.edit<MeshPieces>(scenery)->pieces[0].center.x = 200;
    app.update(13);
    EXPECT_EQ(shown(ground), (std::vector<bool>{false, false}));
    EXPECT_EQ(visibility(ground), Visibility::Hidden);
    EXPECT_EQ(shown(lake), (std::vector<bool>{true, true}));
    EXPECT_EQ(visibility(lake), Visibility::Inherited);
}

TEST_F(Culling, NothingIsHiddenInARunThatShowsNothing) {
    app.insert_resource(NothingShown{});
    app.insert_resource(DrawDistance{.scenery = 100});
    world.spawn(Camera{}, OrbitCamera{}, Transform{}, GlobalTransform{});
    // At 50 with a reach of 10, and below at 200 with a distance of 100, both would be hidden in a
    // run that shows something.
    const Entity far = place({0, 0, 50}, Cullable{10});
    const Entity scenery =
        place({200, 0, 0}, MeshBounds{Aabb::from_center(Vec3(0), Vec3(1)), true}, MeshMaterial<TerrainMaterial>{});
    app.update(3);
    EXPECT_EQ(visibility(far), Visibility::Visible);
    EXPECT_EQ(visibility(scenery), Visibility::Visible);
}

} // namespace
} // namespace veldra::render
