#include "editor/library_plugin.hpp"

#include "editor/editor_community.hpp"
#include "editor/editor_plugin.hpp"
#include "editor/model_measure.hpp"
#include "editor/studio_look.hpp"
#include "shell/phase.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::editor {

void EditorLibraryPlugin::build(App& app) {
    app.init_resource<Editor, Library, Pictures, UiActions>();
    app.add(Update, chain(build_library, measure_models, editor_community_tick));
    app.add(Update, group(studio_look).after(EditorSet::Display).run_if(in_state(Phase::Editor)));
}

} // namespace halvoria::editor
