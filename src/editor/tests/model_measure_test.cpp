/*
 * Runs measure_models once per update in an app that has no opened game data and checks the work
 * it does besides reading models. Favourites and recent pieces flow from Settings into the
 * editor's tray on the first update, and back into Settings and settings.toml when prefs_changed
 * is set. A new catalog in Library becomes the snapshot in the editor's caches. Both paths report
 * through hud_dirty, which the tests clear by hand before the update they look at.
 */
#include "editor/model_measure.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/engine.hpp"

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

/// Measuring without game data: only the queue's rules and the settings are at work.
struct Measuring : ::testing::Test {
    Measuring() {
        app.init_resource<Library, Editor>();
        app.insert_resource(Settings{.editor_favorites = {5, 6}, .editor_recent = {7}});
        app.add(Update, measure_models);
    }

    Editor& editor() { return app.world().edit_resource<Editor>(); }

    TempFolder saves;
    // Must stand after `saves`, whose path it takes. Members are destroyed in reverse order, so
    // the variable is released before the folder goes.
    ScopedEnv saves_folder{"HALVORIA_SAVES", path_text(saves.path())};
    App app;
};

TEST_F(Measuring, PreferencesComeFromTheSettingsOnceAndGoBackWhenChanged) {
    app.update();
    EXPECT_EQ(editor().tray.favourites, (std::vector<std::uint32_t>{5, 6}));
    EXPECT_EQ(editor().tray.recent, (std::vector<std::uint32_t>{7}));
    // A later change in Settings must not reach the tray, or it would overwrite what the player
    // has changed there since.
    app.world().edit_resource<Settings>().editor_recent = {99};
    app.update();
    EXPECT_EQ(editor().tray.recent, (std::vector<std::uint32_t>{7})) << "read once";

    editor().tray.favourites.push_back(8);
    editor().tray.prefs_changed = true;
    editor().tray.tab = Tab::All;
    editor().tray.view = 1;
    editor().hud_dirty = false;
    app.update();
    EXPECT_FALSE(editor().tray.prefs_changed);
    EXPECT_TRUE(editor().hud_dirty);
    EXPECT_EQ(app.world().resource<Settings>().editor_favorites, (std::vector<std::uint32_t>{5, 6, 8}));
    const auto saved = read_text_file(saves / "settings.toml");
    ASSERT_TRUE(saved);
    // The search is cut down to the text from "editor_favorites" up to "editor_recent", so an 8
    // elsewhere in the file does not count. If the first key were missing, `substr` would throw.
    const std::string favourites = saved->substr(saved->find("editor_favorites"));
    EXPECT_NE(favourites.substr(0, favourites.find("editor_recent")).find('8'), std::string::npos) << *saved;
}

TEST_F(Measuring, ANewCatalogReplacesTheSnapshot) {
    app.update();
    EXPECT_FALSE(editor().caches.library);
    Library& library = app.world().edit_resource<Library>();
    library.catalog = std::make_shared<const Catalog>(Catalog{classify(3, "world/a/crate.m2")});
    editor().tray.tab = Tab::All;
    editor().hud_dirty = false;
    app.update();
    ASSERT_TRUE(editor().caches.library);
    EXPECT_EQ(editor().caches.library->size(), 1u);
    EXPECT_TRUE(editor().hud_dirty);
    editor().hud_dirty = false;
    app.update();
    EXPECT_FALSE(editor().hud_dirty) << "the same catalog again";
}

TEST_F(Measuring, NothingIsStartedWithoutTheGameData) {
    for (std::uint32_t fdid = 1; fdid <= 30; ++fdid)
        editor().caches.queue_measure(fdid);
    app.update(3);
    EXPECT_TRUE(editor().caches.measuring.empty());
    // The queue is not even shortened while it cannot be worked on: all 30 requests are still
    // there after three updates.
    EXPECT_EQ(editor().caches.measure_queue.size(), 30u);
}

} // namespace
} // namespace halvoria::editor
