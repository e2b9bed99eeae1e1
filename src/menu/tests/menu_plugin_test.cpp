/*
 * Checks three promises of the menu: going to Phase::Title cleans up after a race, the list of own
 * tracks is up to date in the first title frame, and the rank list scrolls by fixed amounts. The
 * first two run an App and change phase by setting NextState before update(), so the switch and
 * its effects must land within that one frame. The third calls rank_scroll_amount directly on a
 * hand-made World.
 */
#include "menu/menu_plugin.hpp"
#include "menu/tests/menu_app.hpp"

#include "course/level_file.hpp"
#include "course/own_tracks.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <filesystem>

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

TEST(MenuPlugin, EnteringTheMenuClearsTheRaceAndFreesTheCamera) {
    App app;
    app.init_state(Phase::Racing).add_plugin<MenuPlugin>();
    app.init_resource<race::Racers>();
    World& world = app.world();
    const Entity camera = world.spawn(render::OrbitCamera{.target = world.spawn(), .keys = true});
    const Entity racer = world.spawn();
    // A despawned entity stays in the racer list, so clearing the race has to cope with a handle
    // that no longer names anything.
    const Entity gone = world.spawn();
    world.despawn(gone);
    world.edit_resource<race::Racers>().list = {racer, gone};

    world.edit_resource<NextState<Phase>>().set(Phase::Title);
    app.update();
    EXPECT_TRUE(world.resource<race::Racers>().list.empty());
    EXPECT_FALSE(world.contains(racer));
    EXPECT_FALSE(world.get<render::OrbitCamera>(camera)->target);
    EXPECT_FALSE(world.get<render::OrbitCamera>(camera)->keys);
}

/// What the title menu's systems were shown of the levels folder, frame by frame.
struct ShownOwnTracks {
    std::vector<std::size_t> counts;
};

void note_own_tracks(const course::OwnTrackFiles& files, ShownOwnTracks& shown) {
    shown.counts.push_back(files.tracks.size());
}

TEST(MenuPlugin, ALevelSavedDuringARaceIsListedInTheMenusFirstFrameBack) {
    const TempFolder saves;
    const veldra::ScopedEnv moved("HALVORIA_SAVES", path_text(saves.path()));
    App app;
    add_menu(app, UVec2(1600, 900));
    app.init_resource<ShownOwnTracks>();
    // Counts are noted only in title frames, so the vector gets one entry for each of those and
    // none for the frames spent racing.
    app.add(Update, group(note_own_tracks).run_if(in_state(Phase::Title)));
    World& world = app.world();
    app.update();
    world.edit_resource<NextState<Phase>>().set(Phase::Racing);
    app.update(2);

    const course::LevelFile level{.name = "Gipfel",
                                  .map = "kalimdor",
                                  .pieces = {course::PieceFile{.fdid = 7}},
                                  .route = {course::NodeFile{.at = {0, 0, 0}}, course::NodeFile{.at = {0, 0, 1}}}};
    (void)saves.write("levels/gipfel.toml", course::level_to_text(level));
    // This frame still races with the new file already on disk. Nothing is noted, and the next
    // update must show 1 at once, not a stale 0 first.
    app.update();
    world.edit_resource<NextState<Phase>>().set(Phase::Title);
    app.update();
    EXPECT_EQ(world.resource<ShownOwnTracks>().counts, (std::vector<std::size_t>{0, 1}));

    std::filesystem::remove(saves / "levels" / "gipfel.toml");
    app.update();
    EXPECT_EQ(world.resource<ShownOwnTracks>().counts.back(), 0U) << "the title menu watches the folder every frame";
}

TEST(MenuPlugin, RankListScrollsByWheelAndStickPastTheDeadZone) {
    struct Case {
        MouseScroll wheel;
        float stick;
        float expected;
    };
    // One wheel line is worth 68 and pixels count as they come, while the stick gives 900 times
    // the last argument, 0.5: at 0.21 that is 94.5. A stick at 0.2 gives nothing, yet just past it
    // the full value counts, without taking off the dead zone. The last case adds both: 68 - 225 =
    // -157.
    for (const auto& [wheel, stick, expected] : {
             Case{{{0, 1}, ScrollUnit::Line}, 0.0f, 68.0f},
             Case{{{0, -30}, ScrollUnit::Pixel}, 0.0f, -30.0f},
             Case{{}, 0.2f, 0.0f},
             Case{{}, 0.21f, 0.21f * 900 * 0.5f},
             Case{{{0, 1}, ScrollUnit::Line}, -0.5f, 68.0f - 0.5f * 900 * 0.5f},
         }) {
        World world;
        Gamepad pad;
        pad.axes[static_cast<std::size_t>(GamepadAxis::RightStickY)] = stick;
        world.spawn(pad);
        EXPECT_FLOAT_EQ(rank_scroll_amount(wheel, world.query<const Gamepad>(), 0.5f), expected) << stick;
    }
}

} // namespace
} // namespace halvoria::menu
