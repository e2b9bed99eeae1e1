#include "editor/editor_plugin.hpp"

#include "editor/editor_state.hpp"
#include "shell/phase.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::editor {

void EditorPlugin::build(App& app) {
    app.init_resource<Editor>();
}

} // namespace halvoria::editor
