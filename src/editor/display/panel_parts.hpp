// The stretches of the editor's panel, in the order `build_editor_panel` builds them.
#pragma once

#include "editor/display/editor_hud.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace halvoria::editor {

/// The tray's last page for a number of entries: 0 when there are none.
std::size_t last_page(std::size_t entries);

/// A tile's label: at most 24 characters, else 23 and "…".
std::string short_label(std::string_view title);

} // namespace halvoria::editor
