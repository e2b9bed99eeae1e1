#include "editor/display/editor_display_plugin.hpp"

#include "base/phase.hpp"
#include "editor/display/chip_hints.hpp"
#include "editor/display/editor_hud.hpp"
#include "editor/editor_plugin.hpp"
#include "editor/pictures.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::editor {

void EditorDisplayPlugin::build(App& app) {
    app.init_resource<Editor, Pictures>();
    app.add(OnEnter(Phase::Editor), group(spawn_editor_ui));
    // The panel is built after the hints, so that a rebuilt tray is hovered anew in the next frame, never half.
    app.add(Update, chain(editor_chip_hints, editor_panel_refresh)
                        .in_set(EditorSet::Display)
                        .after(EditorSet::World)
                        .run_if(in_state(Phase::Editor)));
}

} // namespace halvoria::editor
