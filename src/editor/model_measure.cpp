/*
 * Moves work between background tasks and the frame for the editor. Each frame, `measure_models`
 * copies the preferences in once, takes a newly built catalog, saves changed preferences and, once
 * game data is open, starts and collects measurements. A model id travels through `editor.caches`:
 * from `measure_queue` to a running task in `measuring`, then to its result in `shapes`.
 * `build_library` runs its own single task and swaps the finished catalog into `Library`, where
 * `take_library` picks it up.
 */
#include "editor/model_measure.hpp"

#include "course/model_shape.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-render/models/install.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

void take_preferences(Editor& editor, const Settings& settings) {
    if (editor.tray.prefs_loaded) return;
    editor.tray.favourites = settings.editor_favorites;
    editor.tray.recent = settings.editor_recent;
    editor.tray.prefs_loaded = true;
}

// Comparing sizes is enough to spot a new catalog, because `build_library` replaces the empty one
// at most once per process.
void take_library(Editor& editor, const Library& library) {
    if (library.catalog->empty()) return;
    if (editor.caches.library && editor.caches.library->size() == library.catalog->size()) return;
    editor.caches.library = library.catalog;
    editor.tray.library_list.reset();
    if (editor.tray.tab == Tab::All) editor.hud_dirty = true;
}

void store_preferences(Editor& editor, Mut<Settings>& settings) {
    if (!editor.tray.prefs_changed) return;
    editor.tray.prefs_changed = false;
    Settings& changed = settings.edit();
    changed.editor_favorites = editor.tray.favourites;
    changed.editor_recent = editor.tray.recent;
    save_settings(changed);
    // The favourites and recent views show them.
    if (editor.tray.tab == Tab::All && (editor.tray.view == 1 || editor.tray.view == 2)) editor.hud_dirty = true;
}

void start_measuring(Editor& editor, const std::shared_ptr<const casc::CascStorage>& storage) {
    while (editor.caches.measuring.size() < most_measuring && !editor.caches.measure_queue.empty()) {
        // The tiles asked for last are the ones the player looks at now.
        const std::uint32_t fdid = editor.caches.measure_queue.back();
        editor.caches.measure_queue.pop_back();
        // Ids already measured or under way are dropped without using up one of the four places.
        if (editor.caches.shapes.contains(fdid) || editor.caches.measuring.contains(fdid)) continue;
        // The task holds its own `storage` pointer, so the storage stays alive until the
        // measurement ends.
        editor.caches.measuring.emplace(fdid, spawn_task([storage, fdid] { return measure_model(*storage, fdid); }));
    }
    if (editor.caches.measure_queue.size() > most_waiting) editor.caches.measure_queue.resize(most_waiting);
}

void collect_measured(Editor& editor) {
    for (auto it = editor.caches.measuring.begin(); it != editor.caches.measuring.end();) {
        std::optional<course::SharedShape> shape = it->second.poll();
        if (!shape) {
            ++it;
            continue;
        }
        const std::uint32_t fdid = it->first;
        it = editor.caches.measuring.erase(it);
        // A null shape is stored as well, which stops `start_measuring` from trying an unreadable
        // model again. The store also comes before `pick_model`, so a pick that waited for this
        // shape can find it.
        editor.caches.shapes.insert_or_assign(fdid, std::move(*shape));
        if (editor.placing.pending_pick == fdid) editor.pick_model(fdid);
    }
}

} // namespace

course::SharedShape measure_model(const casc::CascStorage& storage, std::uint32_t fdid) {
    return course::shape_from_model(storage, fdid);
}

void measure_models(const render::Install* install, const Library& library, Editor& editor, Mut<Settings> settings) {
    take_preferences(editor, *settings);
    take_library(editor, library);
    store_preferences(editor, settings);
    if (!install || !install->data) return;
    start_measuring(editor, install->data->storage);
    collect_measured(editor);
}

void build_library(const render::Install* install, Library& library) {
    if (install && install->data && !library.started) {
        // Never reset, so the task cannot start a second time after `task` is cleared below.
        library.started = true;
        library.task = spawn_task([cache = install->texture_cache, storage = install->data->storage] {
            return build_catalog(cache, storage);
        });
    }
    if (!library.task) return;
    if (std::optional<Catalog> built = library.task->poll()) {
        library.catalog = std::make_shared<const Catalog>(std::move(*built));
        library.task.reset();
    }
}

} // namespace halvoria::editor
