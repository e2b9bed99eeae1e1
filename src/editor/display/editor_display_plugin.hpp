#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria::editor {

/// The editor's screen: its overlay nodes, the live texts on them, and the panel that is rebuilt when stale.
struct EditorDisplayPlugin {
    void build(App& app);
};

} // namespace halvoria::editor
