/*
 * Checks camera paths and key curves by their numbers, then whole films and the walls that hold a
 * camera back by stepping a headless app. The films run on an orbit camera that has to get its
 * input and projection back at the end, whether the film ran out, was empty or was removed
 * halfway. The last tests cover the index of tree crowns, first through spawned models and then
 * directly.
 */
#include "veldra-render/actors/cinematic/cinematic.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/camera/view_walls.hpp"
#include "veldra-render/actors/testing/figures.hpp"
#include "veldra-render/scenery/wmo.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

TEST(CameraPath, UnevenPointsAreTravelledAtAnEvenSpeed) {
    for (const bool closed : {false, true}) {
        // The points are unevenly spaced, 2 units apart at first and then far more, so a path that
        // gave each stretch an equal share of time would fail.
        const CameraPath path({{0, 0, 0}, {2, 0, 0}, {20, 3, 5}, {20, 0, 30}}, closed);
        EXPECT_LT(distance(path.point(0), Vec3(0)), 1e-4f);
        EXPECT_LT(distance(path.point(1), closed ? Vec3(0) : Vec3(20, 0, 30)), 1e-3f);
        for (float at = 0; at < 0.99f; at += 0.01f) {
            // A step of 0.005 has to cover 0.005 of the length. The distance is measured straight
            // across the curve, which the tolerance allows for.
            EXPECT_NEAR(distance(path.point(at), path.point(at + 0.005f)) / path.length(), 0.005f, 0.0004f) << at;
        }
    }
}

TEST(CameraPath, KeyCurvesPassThroughTheirKeysWithoutOvershooting) {
    // A steep rise followed by a nearly flat stretch, where a plain smooth curve would swing above
    // 5.2 and come back down.
    const CurveKey keys[] = {{0, 1}, {0.1f, 5}, {0.5f, 5.2f}, {1, 5.2f}};
    float previous = 1;
    // Starts before the first key and ends after the last, where the values have to stay within
    // those of the end keys.
    for (float time = -0.1f; time < 1.1f; time += 0.01f) {
        const float value = *sample_keys(keys, time);
        EXPECT_GE(value, previous - 1e-5f);
        EXPECT_LE(value, 5.2f + 1e-5f);
        previous = value;
    }
    EXPECT_FLOAT_EQ(*sample_keys(keys, 0.1f), 5);
    // Two keys alone give a straight line: 2 + 0.25 * 4 = 3.
    EXPECT_FLOAT_EQ(*sample_keys(std::array<CurveKey, 2>{{{0, 2}, {1, 6}}}, 0.25f), 3);
}

TEST(Shot, TheFrameTurnsWithItsAnchorAndFollowsOnlyWhenTold) {
    for (const float follow : {0.0f, 1.0f}) {
        const Shot shot{.path = CameraPath({{0, 0, 0}, {0, 0, 8}}),
                        .easing = ShotEasing::In,
                        .anchor = Entity{},
                        .turn_with_anchor = true,
                        .follow = follow};
        AnchorFrame anchor{{0, 5, 0}, rotation_y(half_pi)};
        // Refers to `anchor` itself, so the move below is seen by the next evaluation.
        const AnchorLookup lookup = [&](Entity) { return anchor; };
        ShotState state;
        // The first evaluation stores the anchor in the state, before it rises by 1.
        evaluate_shot(shot, state, 0, 1, lookup);
        anchor.position.y += 1;
        // Easing in puts the shot at 0.5 cubed, an eighth of the 8 units, and the anchor's quarter
        // turn swings that unit from z to x. Without following, the height stays 5; with it, one
        // second closes 63% of the rise, to 5.63.
        const Vec3 expected{1, 5 + follow * (1 - std::exp(-1.0f)), 0};
        EXPECT_LT(distance(evaluate_shot(shot, state, 0.5f, 1, lookup).position, expected), 1e-4f);
    }
}

/// Ten frames a second.
struct Cinema {
    Cinema() {
        app.add_plugin<OrbitCameraPlugin>().add_plugin<CinematicPlugin>().add_plugin<ViewWallsPlugin>();
        // The camera is spawned through commands in a member initialiser; this applies them, so
        // that tests can insert into it at once.
        world.flush();
    }

    Vec3 position(Entity entity) const { return world.get<Transform>(entity)->translation; }
    const Cinematic::Playback& playback() const { return *world.get<Cinematic>(camera)->playback; }

    // A film is over when its component is gone, input is back on, the projection is the default
    // again and no overlay or second camera remains.
    void expect_camera_given_back() {
        EXPECT_FALSE(world.has<Cinematic>(camera));
        EXPECT_TRUE(world.get<OrbitCamera>(camera)->input);
        EXPECT_EQ(world.get<Camera>(camera)->projection, Projection{});
        EXPECT_TRUE((world.query<Entity, WithAny<CinematicOverlay, CrossCamera>>().empty()));
    }

    App app{RunMode::headless(0.1)};
    World& world = app.world();
    Entity camera = spawn_orbit_camera(world.commands(), Vec3(0), 10, 0);
};

Cinematic two_shots() {
    // The second shot blends in over the last second of the first, so the film lasts 2 + 2 - 1 = 3
    // seconds.
    return {.shots = {{.path = CameraPath({{0, 0, 9}}), .duration = 2, .fov = {{0, 0.3f}}, .fade_in = 1},
                      {.path = CameraPath({{3, 4, 0}}), .duration = 2, .blend = 1}},
            .hand_over = true};
}

TEST(Cinematic, AFilmFadesInDissolvesAndHandsTheCameraOver) {
    Cinema cinema;
    cinema.world.insert(cinema.camera, two_shots());
    cinema.app.update();
    // The first frame is at time 0, where the fade starts from black.
    EXPECT_EQ(cinema.world.get<Style>(cinema.playback().overlay)->fill, Color::black);
    EXPECT_FALSE(cinema.world.get<OrbitCamera>(cinema.camera)->input);
    cinema.app.update(7);
    // Eight frames reach 0.7 s, before the blend starts at 1 s.
    EXPECT_FALSE(cinema.playback().cross);

    cinema.app.update(8);
    // At 1.5 s the blend is half done: a second camera still films the old shot, while the main
    // one is already at the new.
    const auto cross = *cinema.playback().cross;
    EXPECT_EQ(cinema.position(cross.camera), Vec3(0, 0, 9));
    EXPECT_EQ(cinema.position(cinema.camera), Vec3(3, 4, 0));
    EXPECT_NEAR(cinema.world.get<ImageNode>(cross.view)->tint.a, 0.5f, 0.01f);

    cinema.app.update(20);
    cinema.expect_camera_given_back();
    // With `hand_over`, the orbit camera goes on from where the last shot ended.
    EXPECT_LT(distance(cinema.position(cinema.camera), Vec3(3, 4, 0)), 1e-4f);
}

TEST(Cinematic, AnEmptyOrBrokenOffFilmLeavesNothingBehind) {
    Cinema cinema;
    // A film without shots ends in its first frame.
    cinema.world.insert(cinema.camera, Cinematic{});
    cinema.app.update();
    cinema.expect_camera_given_back();

    cinema.world.insert(cinema.camera, two_shots());
    cinema.app.update(15);
    // At 1.4 s the dissolve is under way, so the second camera and its view have to go as well.
    cinema.world.remove<Cinematic>(cinema.camera);
    cinema.app.update();
    cinema.expect_camera_given_back();
}

TEST(ViewWalls, AFollowingCameraKeepsInFrontOfOpaqueWallsWhileTheyStand) {
    for (const std::uint32_t blend_mode : {0u, 2u}) {
        auto building = std::make_shared<WmoData>();
        building->root.materials.push_back({.blend_mode = blend_mode});
        formats::WmoGroup& group = building->groups.emplace_back().emplace();
        group.vertices = {{0, -20, -9}, {0, 20, -9}, {0, 0, 20}};
        // Index 77 names none of the three vertices, and the second batch reaches beyond the six
        // indices. The one whole triangle still has to count as a wall.
        group.indices = {0, 1, 2, 0, 1, 77};
        group.batches = {{0, 6, 0}, {3, 9, 0}};

        Cinema cinema;
        const Entity wall = cinema.world.spawn(WmoSpawned{{}, building}, Transform::from_xyz(0, 0, 6));
        // Lets the wall be taken in before the film starts.
        cinema.app.update();
        cinema.world.insert(cinema.camera,
                            Cinematic{.shots = {{.path = CameraPath({{0, 0, 10}}), .duration = 9, .follow = 1}}});
        cinema.app.update();
        // The opaque wall at z 6 pulls the camera in from 10 to 5, one unit in front of it. With
        // blend mode 2 the camera stays at 10.
        EXPECT_NEAR(cinema.position(cinema.camera).z, blend_mode == 0 ? 5 : 10, 0.01f);
        cinema.world.despawn(wall);
        // Four seconds for the camera to move back out, well within the 9 of the shot.
        cinema.app.update(40);
        EXPECT_NEAR(cinema.position(cinema.camera).z, 10, 0.01f);
    }
}

TEST(ViewWalls, TreesBlockTheViewWithTheirFoliageButHardlyWithTheirTrunks) {
    const struct {
        const char* path;
        float height, eye;
        bool blocks;
    } props[] = {{"world/oak.m2", 10, 6, true},
                 {"world/oak.m2", 10, 2, false},
                 {"world/bush.m2", 3.9f, 3, false},
                 {"creature/treant.m2", 10, 6, false}};
    for (const auto& prop : props) {
        const auto model = testing::figure_with({0});
        model->path = prop.path;
        model->m2.bounds_min = {-1, -4, 0};
        model->m2.bounds_max = {1, 4, prop.height};
        Cinema cinema;
        const Entity tree = cinema.world.spawn(M2Model{model}, Transform::from_rotation(rotation_y(half_pi)));
        const CrownIndex& crowns = cinema.world.resource<ViewWalls>().crowns;
        cinema.app.update();
        EXPECT_EQ(crowns.hit({-9, prop.eye, 2}, {9, prop.eye, 2}).has_value(), prop.blocks) << prop.path;
        // The quarter turn lays the model's long side of ±4 along z, so x 2 is beyond its narrow
        // side of ±1. An index that ignored the rotation would block here.
        EXPECT_FALSE(crowns.hit({2, prop.eye, -9}, {2, prop.eye, 9}));
        cinema.world.despawn(tree);
        cinema.app.update();
        EXPECT_FALSE(crowns.hit({-9, prop.eye, 2}, {9, prop.eye, 2}));
    }
}

TEST(ViewWalls, CrownsCloseTogetherEachBlockUntilTheyAreTakenOut) {
    // More trees in one cell of the index than it holds in place, one yard apart along x.
    constexpr int trees = 10;
    CrownIndex crowns;
    const auto crown_at = [](float x) {
        // Crowns 0.6 wide and a yard apart leave gaps, so a ray at one tree's x can meet that tree
        // alone.
        return Crown{.center = {x, 0}, .half_extents = {0.3f, 0.3f}, .bottom = 0, .top = 10};
    };
    const auto blocked_at = [&](float x) { return crowns.hit({x, 6, -5}, {x, 6, 5}).has_value(); };
    const auto tree_entity = [](int tree) {
        return Entity{.index = static_cast<std::uint32_t>(tree), .generation = 1};
    };
    for (int tree = 0; tree < trees; ++tree)
        crowns.insert(tree_entity(tree), crown_at(static_cast<float>(tree)));
    for (int tree = 0; tree < trees; ++tree)
        EXPECT_TRUE(blocked_at(static_cast<float>(tree))) << tree;
    for (int tree = 0; tree < trees; tree += 2)
        crowns.remove(tree_entity(tree));
    // Taking out the even trees must neither leave them behind nor lose an odd neighbour.
    for (int tree = 0; tree < trees; ++tree)
        EXPECT_EQ(blocked_at(static_cast<float>(tree)), tree % 2 == 1) << tree;
    // Taken out whole and put back, as when a site is let go and visited again.
    for (int tree = 1; tree < trees; tree += 2)
        crowns.remove(tree_entity(tree));
    EXPECT_FALSE(blocked_at(3));
    crowns.insert(tree_entity(3), crown_at(3));
    EXPECT_TRUE(blocked_at(3));
}

} // namespace
} // namespace veldra::render
