/*
 * Follows pictures of models through the studio. picture_for hands out an image at once and queues
 * its key; studio_look moves keys from the queue into a limited number of slots, spawns their
 * models, puts a camera in front of each after it has settled and clears the slot when the picture
 * is drawn. Most tests play the part of the model loader through `arrive`, so frames can be
 * counted exactly. The StandinStudio tests load and draw models instead, and also run
 * measure_models on them.
 */
#include "base/phase.hpp"
#include "base/settings.hpp"
#include "course/model_lists.hpp"
#include "editor/library_plugin.hpp"
#include "editor/model_measure.hpp"
#include "editor/studio_look.hpp"
#include "editor/tray_icons.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/plugin.hpp"

#include <set>

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

/// The model arrives with one mesh part of a unit box, whose animations reach 2.5 further on every side.
void arrive(World& world, Entity model) {
    // The two boxes differ on purpose: a camera framed on MeshBounds instead of RestBounds would
    // stand much too far away.
    const Entity part = world.spawn(render::RestBounds{.box = {Vec3(-0.5f), Vec3(0.5f)}},
                                    MeshBounds{.box = {Vec3(-3.0f), Vec3(3.0f)}, .is_fixed = true}, Transform{});
    world.commands().entity(part).set_parent(model);
    world.insert(model, render::ModelSpawned{part});
    // set_parent was only queued as a command. The flush carries it out, so the part hangs below
    // its model before the next update looks for it.
    world.flush();
}

/// Renders that the studio keeps for a key, without game data: models are answered by hand.
struct StudioQueue : ::testing::Test {
    StudioQueue() {
        app.init_resource<Pictures>();
        app.add_plugin<AssetPlugin<Image>>();
        app.add(Update, studio_look);
    }

    Pictures& pictures() { return app.world().edit_resource<Pictures>(); }

    Handle<Image> ask(std::uint32_t id, PictureKind kind = PictureKind::Model) {
        // The null pointer stands for game data that has not been opened: a model can still be
        // queued, an icon cannot be had.
        return pictures().picture_for({kind, id}, app.world().edit_resource<Assets<Image>>(), nullptr);
    }

    // Inside the fixture this name hides the free function, hence the qualified call.
    void arrive(Entity model) { editor::arrive(app.world(), model); }

    std::size_t cameras() { return app.world().query<const Camera, With<StudioPart>>().count(); }

    App app;
};

TEST_F(StudioQueue, SixRendersAtOnceEachInItsOwnSlot) {
    const Handle<Image> first = ask(100);
    EXPECT_EQ(ask(100), first) << "one picture for one key";
    for (std::uint32_t id = 101; id < 120; ++id)
        ask(id);
    EXPECT_FALSE(ask(5, PictureKind::Icon)) << "no icon without the game data";
    app.update();
    // Keys 100 to 119 make 20 requests: six are in hand and 14 wait. The repeated 100 and the
    // refused icon add nothing.
    ASSERT_EQ(pictures().renders.size(), 6u);
    EXPECT_EQ(pictures().queue.size(), 14u);
    for (std::size_t at = 0; at < 6; ++at) {
        EXPECT_EQ(pictures().renders[at].slot, at);
        EXPECT_EQ(pictures().renders[at].key.id, 100 + at);
        EXPECT_EQ(app.world().get<Transform>(pictures().renders[at].model)->translation, studio_place(at));
    }
    // The third model fails; its slot goes to the next key in the frame after.
    app.world().insert(pictures().renders[2].model, render::ModelFailed{});
    app.update();
    EXPECT_EQ(pictures().renders.size(), 5u);
    app.update();
    ASSERT_EQ(pictures().renders.size(), 6u);
    EXPECT_EQ(pictures().renders.back().slot, 2u);
    EXPECT_EQ(pictures().renders.back().key.id, 106u);

    // A camera frames the model once it has stood for four frames, and leaves with it.
    arrive(pictures().renders[0].model);
    app.update(3);
    EXPECT_EQ(cameras(), 0u);
    app.update();
    EXPECT_EQ(cameras(), 1u);
    const Camera& camera = *app.world().query<const Camera, With<StudioPart>>().first();
    EXPECT_EQ(camera.target, first);
    EXPECT_EQ(camera.order, -20);
    EXPECT_EQ(app.world()
                  .get<Transform>(app.world().query<Entity, With<Camera, StudioPart>>().entities().front())
                  ->translation,
              studio_shot({studio_place(0) - 0.5f, studio_place(0) + 0.5f}).position)
        << "framed on the model at rest, not on the reach of its animations";
    // The camera outlasts this many updates and goes in the one after. Its render leaves with it,
    // which makes key 101 the first in the list.
    app.update(studio_draw_frames - studio_settle_frames);
    EXPECT_EQ(cameras(), 1u);
    app.update();
    EXPECT_EQ(cameras(), 0u);
    EXPECT_EQ(pictures().renders.front().key.id, 101u);
    // The lights belong to the studio and not to a render, so there are still two after renders
    // have come and gone.
    EXPECT_EQ((app.world().query<const DirectionalLight, With<StudioPart>>().count()), 2u);
}

TEST_F(StudioQueue, ThePicturesOnScreenAreDrawnBeforeThoseOfAPageLeftBehind) {
    for (std::uint32_t id = 1; id <= 9; ++id)
        ask(id);
    app.update();
    ask(20);
    ask(21);
    // Keys 1 to 6 are being drawn, so 7, 8, 9, 20 and 21 wait. Of the keys shown, 3 is in hand
    // already and the icon was not queued; both are passed over. 21, 8 and 20 move to the front,
    // and 7 and 9 keep their order behind them.
    const std::vector<PictureKey> shown{{PictureKind::Model, 21},
                                        {PictureKind::Model, 8},
                                        {PictureKind::Model, 3},
                                        {PictureKind::Icon, 5},
                                        {PictureKind::Model, 20}};
    pictures().draw_first(shown);
    std::vector<std::uint32_t> waiting;
    for (const PictureKey& key : pictures().queue)
        waiting.push_back(key.id);
    EXPECT_EQ(waiting, (std::vector<std::uint32_t>{21, 8, 20, 7, 9}))
        << "in the order shown, then the rest in the order asked; one being drawn stays as it is";
}

TEST_F(StudioQueue, AModelWithoutAMeshBoxIsGivenUp) {
    ask(7);
    app.update();
    const Entity model = pictures().renders.front().model;
    // The model names itself as its only part and has no bounds, so there is nothing to frame a
    // camera on.
    app.world().insert(model, render::ModelSpawned{model});
    // The render holds its slot for the whole patience time and is dropped in the next update;
    // otherwise such a model would block the slot for good.
    app.update(studio_patience_frames);
    EXPECT_EQ(pictures().renders.size(), 1u);
    app.update();
    EXPECT_TRUE(pictures().renders.empty());
}

TEST_F(StudioQueue, ThePreviewFollowsTheWantedModelAndTurns) {
    // The preview draws into an image of its own, apart from the tiles and their slots.
    pictures().preview_image = blank_picture(preview_picture_size, app.world().edit_resource<Assets<Image>>());
    pictures().wanted_preview = PictureKey{PictureKind::Model, 9};
    app.update();
    const Entity shown = *pictures().preview_model;
    app.update();
    EXPECT_EQ(*pictures().preview_model, shown) << "the same model is spawned once";
    arrive(shown);
    // The preview settles as long as a tile does: no camera for three updates, then one in the
    // fourth.
    app.update(3);
    ASSERT_FALSE(pictures().preview_camera);
    app.update();
    ASSERT_TRUE(pictures().preview_camera);
    EXPECT_TRUE(app.world().get<Camera>(*pictures().preview_camera)->is_active);
    EXPECT_EQ(app.world().get<Camera>(*pictures().preview_camera)->order, -30);

    // An icon has no model to show, so the old one is despawned. The camera is kept but switched
    // off, which is why it can still be looked up below.
    pictures().wanted_preview = PictureKey{PictureKind::Icon, 3};
    app.update();
    EXPECT_FALSE(pictures().preview_model);
    EXPECT_FALSE(app.world().contains(shown));
    EXPECT_FALSE(app.world().get<Camera>(*pictures().preview_camera)->is_active);
}

// The studio works only in the editor. What it had in hand when the player left stood on, held and drawn by its
// cameras in every race, until the editor was opened again.
TEST(StudioOutsideTheEditor, LeavingLetsGoOfTheStudiosModelsAndTheNextVisitFinishesTheirPictures) {
    App app;
    app.init_state(Phase::Editor);
    app.add_plugin<AssetPlugin<Image>>();
    app.init_resource<Settings>();
    // Nothing else in this test creates Pictures or adds studio_look; both come with the plugin.
    app.add_plugin<EditorLibraryPlugin>();
    app.update();
    World& world = app.world();
    // This reference is used through all the updates that follow, so Pictures has to stay the same
    // object when the phase changes.
    auto& pictures = world.edit_resource<Pictures>();
    for (std::uint32_t id = 1; id <= 8; ++id)
        pictures.picture_for({PictureKind::Model, id}, world.edit_resource<Assets<Image>>(), nullptr);
    pictures.preview_image = blank_picture(preview_picture_size, world.edit_resource<Assets<Image>>());
    pictures.wanted_preview = PictureKey{PictureKind::Model, 50};
    app.update();
    // With 8 keys and six slots, 1 to 6 are in hand and 7 and 8 wait.
    ASSERT_EQ(pictures.renders.size(), studio_slots);
    arrive(world, pictures.renders.front().model);
    arrive(world, *pictures.preview_model);
    app.update(studio_settle_frames + 1);
    // Counts the models held for tiles as well as the one for the preview, hence the extra one
    // expected below.
    const auto studio_models = [&] { return world.query<Entity, With<render::ModelRequest, StudioPart>>().count(); };
    const auto drawing = [&] {
        std::size_t active = 0;
        // Only active cameras count, since the preview's camera may live on switched off.
        for (auto [camera] : world.query<const Camera, With<StudioPart>>())
            active += camera.is_active ? 1 : 0;
        return active;
    };
    ASSERT_EQ(studio_models(), studio_slots + 1);
    ASSERT_EQ(drawing(), 2u) << "the first tile's camera and the preview's";

    world.edit_resource<NextState<Phase>>().set(Phase::Title);
    app.update(3);
    EXPECT_EQ(studio_models(), 0u);
    EXPECT_EQ(drawing(), 0u);
    EXPECT_FALSE(pictures.preview_model);
    std::vector<std::uint32_t> waiting;
    waiting.reserve(pictures.queue.size());
    for (const PictureKey& key : pictures.queue)
        waiting.push_back(key.id);
    // The renders cut short go back in front of those still waiting: 1 to 6, then 7 and 8. Their
    // handles were given out already, so a dropped key would leave its picture blank.
    EXPECT_EQ(waiting, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8})) << "in the order they were asked for";

    world.edit_resource<NextState<Phase>>().set(Phase::Editor);
    // One update is enough to enter the editor again and fill the slots from the queue.
    app.update();
    ASSERT_EQ(pictures.renders.size(), studio_slots);
    EXPECT_EQ(pictures.renders.front().key.id, 1u);
}

/// The stand-in's models, drawn by the studio.
class StandinStudio : public PhotoStudio {
protected:
    StandinStudio() : PhotoStudio({160, 120}, DrawMode::On) {
        std::filesystem::current_path(standin::testing::installation_dir() / "home");
        app.add_plugin<render::VeldraRenderPlugin>().add_plugin<render::OpenInstallPlugin>();
        app.init_resource<Pictures, Library, Editor, Settings>();
        // Chained, so measure_models has finished before studio_look runs in the same frame.
        app.add(Update, chain(measure_models, studio_look));
        // The installation opens over several frames. A constructor cannot use ASSERT, so the wait
        // just ends after 600 frames and each test checks for the install first.
        for (int frame = 0; frame < 600 && !world.has_resource<render::Install>(); ++frame)
            app.update();
    }
    ~StandinStudio() override { std::filesystem::current_path(started_in_); }

    ScopedEnv no_repair{"VELDRA_REPAIR", "0"};

private:
    Path started_in_ = std::filesystem::current_path();
};

/// The share of a picture's pixels that are not transparent.
float covered(const Image& picture) {
    std::size_t seen = 0;
    // Pixels take four bytes with alpha last, so the walk starts at 3. Alpha up to 32 of 255
    // counts as empty, which leaves out faint edges.
    for (std::size_t at = 3; at < picture.pixels.size(); at += 4)
        seen += picture.pixels[at] > 32 ? 1 : 0;
    const std::size_t pixels = picture.pixels.size() / 4;
    // A picture without pixels gives 0 instead of a division by zero.
    return pixels == 0 ? 0.0f : static_cast<float>(seen) / static_cast<float>(pixels);
}

TEST_F(StandinStudio, TilesShowTheirModelsWholeAndInTheMiddle) {
    ASSERT_TRUE(world.has_resource<render::Install>());
    const render::Install* install = &world.resource<render::Install>();
    std::vector<std::pair<std::uint32_t, Handle<Image>>> tiles;
    for (const course::ModelList list :
         {course::frost_pieces.crates, course::frost_pieces.beams, course::frost_pieces.decks})
        tiles.emplace_back(list.front().fdid,
                           world.edit_resource<Pictures>().picture_for({PictureKind::Model, list.front().fdid},
                                                                       world.edit_resource<Assets<Image>>(), install));
    const Handle<Image> icon = world.edit_resource<Pictures>().picture_for(
        {PictureKind::Icon, tab_icon::crates}, world.edit_resource<Assets<Image>>(), install);
    EXPECT_TRUE(icon);
    std::set<std::uint32_t> shot;
    const auto busy = [&] {
        return !world.resource<Pictures>().renders.empty() || !world.resource<Pictures>().queue.empty();
    };
    // The limit of 900 frames keeps a render that does not finish from hanging the test; the
    // checks after the loop then fail.
    for (int frame = 0; frame < 900 && busy(); ++frame) {
        app.update();
        for (auto [failed] : world.query<const render::ModelFailed>())
            ADD_FAILURE() << failed.error;
        // Shoot while the camera still draws, as the tray would show it.
        const std::vector<StudioRender> renders = world.resource<Pictures>().renders;
        // Runs over a copy, so that the loop stays valid even if `renders` changes while a picture
        // is shot.
        for (const StudioRender& render : renders) {
            // Thirty frames give the picture time to be drawn, and the camera must still be there.
            // `shot` keeps each key to one picture.
            if (render.camera && render.frames >= 30 && !shot.contains(render.key.id)) {
                // Relies on every render being for one of `tiles`, as the result of the search is
                // used unchecked.
                const auto tile =
                    std::ranges::find(tiles, render.key.id, &std::pair<std::uint32_t, Handle<Image>>::first);
                const Image picture = shoot(tile->second);
                shot.insert(render.key.id);
                ASSERT_EQ(picture.size(), tile_picture_size);
                const float share = covered(picture);
                // The model is seen whole: even a thin beam covers part of the tile, and none fills it.
                EXPECT_GT(share, 0.03f) << render.key.id;
                EXPECT_LT(share, 0.9f) << render.key.id;
                // (96, 72) is the middle only for a tile of 192 by 144 pixels and has to change
                // along with tile_picture_size.
                EXPECT_GT(picture.pixel(96, 72).a, 0.5f) << "the middle of " << render.key.id;
            }
        }
    }
    EXPECT_TRUE(world.resource<Pictures>().renders.empty());
    EXPECT_EQ(shot.size(), tiles.size());
}

TEST_F(StandinStudio, MeasuringStartsTheNewestRequestsFirstAndKeepsTheOldestWaiting) {
    ASSERT_TRUE(world.has_resource<render::Install>());
    Editor& editor = world.edit_resource<Editor>();
    // Ids this high name no model, so each measurement ends without a shape and the counts depend
    // on the queue's rules alone.
    for (std::uint32_t fdid = 1; fdid <= 30; ++fdid)
        editor.caches.queue_measure(0x7f000000 + fdid);
    app.update();
    const Editor& after = world.resource<Editor>();
    std::vector<std::uint32_t> running;
    running.reserve(after.caches.measuring.size() + after.caches.shapes.size());
    for (const auto& [fdid, task] : after.caches.measuring)
        running.push_back(fdid - 0x7f000000);
    // Unreadable ids may already be done; what started is the newest four.
    for (const auto& [fdid, shape] : after.caches.shapes)
        running.push_back(fdid - 0x7f000000);
    // The ids were gathered from two maps, so they are sorted before the comparison.
    std::ranges::sort(running);
    EXPECT_EQ(running, (std::vector<std::uint32_t>{27, 28, 29, 30}));
    // Of 30 requests the newest four start and the oldest 24 stay. The two in between, 25 and 26,
    // are dropped, as the last one waiting is 0x18, which is 24.
    ASSERT_EQ(after.caches.measure_queue.size(), 24u);
    EXPECT_EQ(after.caches.measure_queue.front(), 0x7f000001u);
    EXPECT_EQ(after.caches.measure_queue.back(), 0x7f000018u);
    for (int frame = 0; frame < 600 && (!world.resource<Editor>().caches.measure_queue.empty() ||
                                        !world.resource<Editor>().caches.measuring.empty());
         ++frame)
        app.update();
    // The 24 that waited and the four that started first make 28; the dropped two leave no entry.
    EXPECT_EQ(world.resource<Editor>().caches.shapes.size(), 28u);
    // A failed measurement is kept as an entry with an empty shape, so having an entry does not
    // mean having a shape.
    EXPECT_FALSE(world.resource<Editor>().caches.shapes.begin()->second) << "an id that names no model cannot be read";
}

} // namespace
} // namespace halvoria::editor
