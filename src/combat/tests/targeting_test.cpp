/*
 * Drives targeting, aiming and casting through simulated window input, and checks the hook's pull
 * and the rules for an aimed spot. The Controls fixture feeds mouse and key events into
 * pick_target and player_casts, and tests read the outcome from PlayerTarget, Aiming and the
 * player's Intent. Events are spread over several frames, because a press, a drag and a release
 * mean different things depending on what earlier frames saw. The aiming test calls its function
 * directly, and the hook test uses a plain arena with one system.
 */
#include "combat/targeting.hpp"
#include "combat/tests/arena.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-render/actors/testing/shapes.hpp"

#include <gtest/gtest.h>

namespace halvoria::combat {
namespace {

using testing::Arena;

/// The player's racer at the start of the line course, a camera behind it, and the input of a window.
struct Controls : Arena {
    Entity player;
    Entity camera;

    Controls() {
        world.insert_resource(Aiming{});
        world.insert_resource(race::RaceRules{});
        world.insert_resource(Window{.size = UVec2(800, 600)});
        world.insert_resource(AbilityKeys{});
        // An empty collision world, so no wall stands between the camera, the player and a rival.
        world.insert_resource(render::WorldCollision{});
        // The chain puts target picking ahead of casting, so a cast decided in a frame can use the
        // target picked in that same frame.
        app.add(Update, chain(pick_target, player_casts));
        player = racer(Vec3(0.0f), true, 0);
        world.insert(player, race::PlayerRacer{});
        Camera lens;
        lens.target_size = UVec2(800, 600);
        // The menus' hero picture may still be taken while a race runs; its camera looks at no racer.
        const Transform studio = Transform::from_xyz(0, -599, 4);
        world.spawn(lens, studio, GlobalTransform(studio));
        const Transform eye = Transform::from_xyz(0, 1, 10);
        camera = world.spawn(lens, eye, GlobalTransform(eye), render::OrbitCamera{});
    }

    void equip(std::string_view id) {
        const std::size_t index = ability(id);
        // The ability itself decides its slot, so a test must press the key of that slot, and a
        // second ability for the same slot replaces the first.
        world.edit<Loadout>(player)->slots[static_cast<std::size_t>(world.resource<AbilityList>().list[index].slot)] =
            index;
    }

    void press(KeyCode key) {
        world.send(KeyboardInput{.code = key});
        app.update();
        // The release gets a frame of its own, so a later press of the same key counts as a new
        // one. What a test reads afterwards has been through both frames.
        world.send(KeyboardInput{.code = key, .pressed = false});
        app.update();
    }

    /// Presses and releases the left button with the cursor at a logical point, moving the mouse between.
    void click(Vec2 at, float moved = 0.0f) {
        // The cursor stays at this point throughout; a drag is told by the MouseMoved event alone,
        // sent while the button is down.
        world.edit_resource<Window>().cursor_position = at;
        world.send(MouseButtonInput{});
        app.update();
        world.send(MouseMoved{Vec2(moved, 0.0f)});
        app.update();
        world.send(MouseButtonInput{.pressed = false});
        app.update();
    }

    /// Where a point of the world shows.
    Vec2 on_screen(Vec3 point) const {
        // Projects with the race camera's own lens and transform, so a click lands on the point
        // whatever the view is set to. The result is dereferenced unchecked: the point must lie in
        // front of the camera.
        return *world.get<Camera>(camera)->world_to_viewport(*world.get<GlobalTransform>(camera), point);
    }

    std::optional<Entity> target() const { return world.resource<PlayerTarget>().entity; }
};

TEST(Targeting, AClickPicksTheNearestRivalOnTheRay) {
    Controls controls;
    const Entity near_one = controls.racer(Vec3(0, 0, -4));
    const Entity behind_it = controls.racer(Vec3(0, 0, -8));
    const Entity aside = controls.racer(Vec3(3, 0, -8));
    // The eye is at height 1, so the ray through this point runs level along x = 0 and goes on
    // through the racer at z = -8 as well.
    controls.click(controls.on_screen(Vec3(0, 1, -4)));
    EXPECT_EQ(controls.target(), near_one);
    EXPECT_EQ(controls.world.get<Intent>(controls.player)->target, near_one);

    // A drag is no click, and a click on nothing clears the target.
    controls.click(controls.on_screen(Vec3(0, 1, -8)), 12.0f);
    EXPECT_EQ(controls.target(), near_one);
    controls.click(Vec2(5, 5));
    EXPECT_FALSE(controls.target());

    controls.click(controls.on_screen(Vec3(0, 1, -8)));
    EXPECT_EQ(controls.target(), near_one) << "the nearer of two on the ray";
    EXPECT_NE(controls.target(), behind_it);
    // On its way from z = 10 to z = -8 this ray is already about 2.3 m to the side at z = -4, so
    // it passes the near racer.
    controls.click(controls.on_screen(Vec3(3, 1, -8)));
    EXPECT_EQ(controls.target(), aside);
    // No click follows: the target has to be dropped by the next frame on its own once the racer
    // has a summit time.
    controls.world.edit<race::Racer>(aside)->summit = 30.0f;
    controls.app.update();
    EXPECT_FALSE(controls.target()) << "gone up to the summit";
}

TEST(Targeting, AnAimedAbilityEntersAndLeavesAimMode) {
    Controls controls;
    controls.equip("greifhaken");
    controls.press(KeyCode::Digit3);
    EXPECT_EQ(controls.world.resource<Aiming>().slot, 3);
    controls.press(KeyCode::Digit3);
    EXPECT_FALSE(controls.world.resource<Aiming>().aiming());

    // The cooldowns are indexed by slot, so this blocks the very ability that could be aimed a
    // moment ago.
    controls.world.edit<Cooldowns>(controls.player)->seconds[3] = 5.0f;
    controls.press(KeyCode::Digit3);
    EXPECT_FALSE(controls.world.resource<Aiming>().aiming()) << "still cooling down";
}

TEST(Targeting, AttacksNeedRivalsAndTheRules) {
    for (const bool attacks : {false, true}) {
        Controls controls;
        // Attacks are allowed by the rules in both passes; what differs is the number of racers.
        // Alone there is no rival to attack, so the key does nothing.
        controls.world.edit_resource<race::RaceRules>() = {.racers = attacks ? 6u : 1u, .attacks = true};
        controls.equip("tritt");
        controls.equip("spurt");
        controls.press(KeyCode::KeyF);
        EXPECT_EQ(controls.world.get<Intent>(controls.player)->slot.has_value(), attacks);
        // In the pass with rivals this also shows that a later press replaces the attack still
        // held in the intent.
        controls.press(KeyCode::Digit1);
        EXPECT_EQ(controls.world.get<Intent>(controls.player)->slot, 1) << "movement always works";
    }
}

TEST(Targeting, TheAirJumpNeedsAFrameInTheAir) {
    Controls controls;
    controls.equip("luftsprung");
    controls.world.edit<render::Unit>(controls.player)->airborne = true;
    // Nothing here moves the unit, so airborne stays set. The first press falls in the first frame
    // that sees the racer in the air and is ignored; the second comes after two such frames.
    controls.press(KeyCode::Space);
    EXPECT_FALSE(controls.world.get<Intent>(controls.player)->slot) << "the jump that left the ground";
    controls.press(KeyCode::Space);
    EXPECT_EQ(controls.world.get<Intent>(controls.player)->slot, 1);
}

TEST(Targeting, ADeveloperSwitchCastsAtTheNearestRival) {
    // Set before Controls exists, so the variable is in place before the first frame runs.
    const ScopedEnv dev_cast("HALVORIA_DEV_CAST", "attack");
    Controls controls;
    controls.equip("todesgriff");
    const Entity rival = controls.racer(Vec3(0, 0, -6));
    controls.app.update(50);
    EXPECT_FALSE(controls.world.get<Intent>(controls.player)->slot);
    bool cast = false;
    // Fifty frames have passed without a cast, and it must come in one of the next twenty. Looking
    // after each frame spares the test from knowing which.
    for (int frame = 0; frame < 20 && !cast; ++frame) {
        controls.app.update();
        cast = controls.world.get<Intent>(controls.player)->slot == 2;
    }
    EXPECT_TRUE(cast) << "a second after the first frame";
    EXPECT_EQ(controls.world.get<Intent>(controls.player)->target, rival);
}

TEST(Aiming, ASpotMustBeOnTheRouteInRangeAndInSight) {
    const course::Course course = testing::line_course();
    const render::WorldCollision nothing;
    const Vec3 from(0.0f);
    EXPECT_TRUE(aim_spot(course, &nothing, 0, from, Vec3(0, 0, -3), 25.0f, 3));
    EXPECT_FALSE(aim_spot(course, &nothing, 0, from, Vec3(0, 0, -2.99f), 25.0f, 3)) << "too near";
    EXPECT_TRUE(aim_spot(course, &nothing, 0, from, Vec3(0, 0, -9), 9.0f, 3)) << "exactly in range";
    // The nodes are 3 m apart, so 12 m is node 4 against a limit of 3. The range of 25 m would
    // allow it.
    EXPECT_FALSE(aim_spot(course, &nothing, 0, from, Vec3(0, 0, -12), 25.0f, 3)) << "four nodes on";
    // About 7.8 m away and two nodes on, so range and route both allow it and the 5 m to the side
    // is what refuses it.
    EXPECT_FALSE(aim_spot(course, &nothing, 0, from, Vec3(5, 0, -6), 25.0f, 3)) << "beside every piece";
}

TEST(Hooks, PullTheRacerToItsSpotAndEnd) {
    Arena arena;
    arena.app.add(Update, group(pull_hooks));
    const Entity racer = arena.racer(Vec3(0.0f));
    arena.world.insert(racer, Hooked{.target = Vec3(0, 0, -14), .flight = 0.2f, .pull_limit = 1.2f});
    arena.app.update(13);
    const Hooked* hook = arena.world.get<Hooked>(racer);
    ASSERT_TRUE(hook);
    ASSERT_TRUE(hook->anchor) << "caught after 0.2 s";
    EXPECT_TRUE(arena.unit(racer).airborne);
    // The pull is 24 m/s along a line that covers 14 m on the level and 1.2 m in height.
    // air_velocity holds the level share, about 23.9.
    EXPECT_NEAR(length(arena.unit(racer).air_velocity), 24.0f * 14 / std::hypot(14.0f, 1.2f), 0.1f);

    // Sets the racer down 0.2 m short of the spot instead of flying it there. The hook's last
    // position is moved along, so both agree on where the racer is.
    arena.world.edit<Transform>(racer)->translation = Vec3(0, 1.0f, -13.8f);
    arena.world.edit<Hooked>(racer)->last = Vec3(0, 1.0f, -13.8f);
    arena.app.update(2);
    EXPECT_FALSE(arena.world.get<Hooked>(racer)) << "arrived";
    // Arrival cuts the pull of nearly 24 m/s to 3 at most and leaves an upward speed, so the racer
    // hops onto the spot instead of shooting past.
    EXPECT_LE(length(arena.unit(racer).air_velocity), 3.0f);
    EXPECT_GE(arena.unit(racer).vertical_speed, 4.0f);
    EXPECT_EQ(arena.count<render::ModelRequest>(), 0u) << "the hook and its anchor are gone";
}

} // namespace
} // namespace halvoria::combat
