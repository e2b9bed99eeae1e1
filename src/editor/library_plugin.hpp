#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/app/app.hpp"

namespace halvoria::editor {

/// The editor's library: the object catalog, the measuring of models, the studio's pictures and the community view.
struct EditorLibraryPlugin {
    void build(App& app);
};

} // namespace halvoria::editor
