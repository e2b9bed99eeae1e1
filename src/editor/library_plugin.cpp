/*
 * Wires the library into the app: its resources, the save and import functions held in
 * EditorServices, and the systems that run it.
 */
#include "editor/library_plugin.hpp"

#include "base/phase.hpp"
#include "course/own_tracks.hpp"
#include "editor/apply.hpp"
#include "editor/course_files.hpp"
#include "editor/editor_community.hpp"
#include "editor/editor_plugin.hpp"
#include "editor/model_measure.hpp"
#include "editor/studio_look.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::editor {

void EditorLibraryPlugin::build(App& app) {
    app.init_resource<Editor, Library, Pictures, UiActions, DevSwitchState>();
    // The levels folder is asked for at each call, not once when the app is built.
    app.insert_resource(EditorServices{.save = [](Editor& editor) { save_course(editor, course::levels_folder()); },
                                       .import_level =
                                           [](Editor& editor, ActionContext& context, const course::LevelFile& level) {
                                               return import_level(editor, context, level, course::levels_folder());
                                           }});
    // Chained, so that within one update measure_models comes after build_library. Unlike
    // studio_look below, these are not tied to the editor phase.
    app.add(Update, chain(build_library, measure_models, editor_community_tick));
    app.add(Update,
            group(studio_look).in_set(EditorSet::Display).after(EditorSet::World).run_if(in_state(Phase::Editor)));
    app.add(OnExit(Phase::Editor), group(close_studio));
}

} // namespace halvoria::editor
