/*
 * Checks the staged racers of the title and the cameras around them, each test in an App of its
 * own whose World is filled by hand. The tests pass systems straight to world.run, so the order of
 * steps is the order of the lines. Spawned racers first carry StartAt, then place_at_start turns
 * it into progress; clean-up and camera systems run on entities that the test spawned itself.
 */
#include "base/racer.hpp"
#include "course/course.hpp"
#include "showcase/film_systems.hpp"
#include "showcase/title_actors.hpp"
#include "system/screenshot.hpp"
#include "veldra-render/models/install.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

// Gives a course that has only route positions, which is all that actor_place reads. ActorStage
// keeps a reference to the course, so a test must hold the result in a variable for as long as the
// stage is used.
course::Course line(std::vector<Vec3> nodes) {
    course::Course course;
    for (const Vec3& node : nodes)
        course.route.push_back({.position = node});
    return course;
}

TEST(TitleActors, StandOnTheirNodeFacingTheNext) {
    const course::Course course = line({{0, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 4}});
    const Transform first = actor_place(course, 0);
    // The node lies at height 0, so the 0.1 is purely the lift above it. The next node is 1
    // higher, yet the racer looks level, because only x and z count for its direction.
    EXPECT_NEAR(first.translation.y, 0.1f, 1e-6f);
    EXPECT_NEAR(first.forward().x, 1.0f, 1e-5f) << "level, towards the next node";
    EXPECT_NEAR(first.forward().y, 0.0f, 1e-5f);

    // Nodes 1 and 2 differ in height only, so there is no level direction to take and the fallback
    // applies.
    EXPECT_NEAR(actor_place(course, 1).forward().z, 1.0f, 1e-5f) << "a node straight above faces +z";
    // Four nodes allow a stand at index 2 at most, so 9 becomes 2: height 2 plus the lift gives
    // 2.1, and node 3 lies towards +z.
    const Transform beyond = actor_place(course, 9);
    EXPECT_EQ(beyond.translation, Vec3(3.0f, 2.1f, 0.0f)) << "the second-to-last node, facing the last";
    EXPECT_NEAR(beyond.forward().z, 1.0f, 1e-5f);
}

TEST(TitleActors, AreStartedAtTheirNodeAndOnlyActorsArePeaceful) {
    App app;
    World& world = app.world();
    const course::Course course = line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    const combat::AbilityList abilities;
    const render::Install install;
    const ActorStage stage{.install = &install, .abilities = abilities, .course = course, .last_node = 3};
    Entity actor;
    Entity backdrop;
    world.run([&](Commands commands) {
        actor = spawn_title_actor(commands, stage, {.node = 9, .name = "Du", .rating = 2500});
        // The marker goes on in the same run as the spawn, before place_at_start looks for it.
        commands.entity(actor).insert(Actor{});
        backdrop = spawn_title_actor(commands, stage, {.node = 1, .name = "Belka", .index = 1});
        commands.entity(backdrop).insert(Backdrop{course::SiteId::Kristallsee});
    });
    EXPECT_EQ(world.get<StartAt>(actor)->node, 3u) << "at most the bound";
    world.run(place_at_start);
    world.run([](Commands) {});
    EXPECT_FALSE(world.get<StartAt>(actor));
    EXPECT_EQ(world.get<race::Racer>(actor)->node, 3u);
    EXPECT_EQ(world.get<race::Racer>(actor)->best, 3u);
    EXPECT_TRUE(world.get<race::Bot>(actor)->peaceful);
    EXPECT_FALSE(world.get<race::Bot>(backdrop)->peaceful);
    EXPECT_EQ(world.get<race::Racer>(backdrop)->node, 1u);
}

TEST(TitleActors, LeavingTheTitleClearsTheSceneAndGivesTheCamerasBack) {
    // Runs once without and once with a ShotTarget, as that resource decides where the cameras
    // draw afterwards.
    for (const bool hidden : {false, true}) {
        App app;
        app.add_plugin<AssetPlugin<Image>>();
        World& world = app.world();
        TitleClips clips;
        clips.take = TitleClips::Take{};
        world.insert_resource(std::move(clips));
        const Handle<Image> shot = world.edit_resource<Assets<Image>>().add(Image::render_target(4, 4));
        if (hidden) world.insert_resource(ShotTarget{shot});
        const Entity camera = world.spawn(Camera{.is_active = false, .target = shot}, render::OrbitCamera{});
        // Emptied so that the shot expected in the hidden case can only come from
        // restore_world_camera.
        world.edit<Camera>(camera)->target = Handle<Image>{};
        // Carries both markers, though either alone would do for removal; the bystander is a racer
        // with neither and must stay.
        const Entity actor = world.spawn(Actor{}, Backdrop{});
        const Entity bystander = world.spawn(race::Racer{});
        world.run(clear_title_actors);
        world.run(restore_world_camera);
        EXPECT_FALSE(world.contains(actor));
        EXPECT_TRUE(world.contains(bystander));
        EXPECT_FALSE(world.resource<TitleClips>().take);
        EXPECT_TRUE(world.get<Camera>(camera)->is_active);
        EXPECT_EQ(world.get<Camera>(camera)->target, hidden ? shot : Handle<Image>{});
    }
}

TEST(UiCameraClear, TheTitleDrawsOverBlackAndOtherScreensOverTheWorld) {
    App app;
    World& world = app.world();
    const Entity camera = world.spawn(Camera{}, DefaultUiCamera{});
    // The state is put in as a resource, so the system sees the phase at once, without a
    // transition having to run.
    world.insert_resource(State<Phase>(Phase::Title));
    world.run(ui_camera_clear);
    EXPECT_EQ(world.get<Camera>(camera)->clear_color, Color::linear(0, 0, 0, 1));
    world.insert_resource(State<Phase>(Phase::Loading));
    world.run(ui_camera_clear);
    // No clear colour means that what was drawn beneath the UI stays visible.
    EXPECT_EQ(world.get<Camera>(camera)->clear_color, std::nullopt);
}

} // namespace
} // namespace halvoria
