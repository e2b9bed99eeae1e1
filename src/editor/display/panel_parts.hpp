// The stretches of the editor's panel, in the order `build_editor_panel` builds them.
#pragma once

#include "editor/display/editor_hud.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvoria::editor {

/// The tray's last page for a number of entries: 0 when there are none.
std::size_t last_page(std::size_t entries);

/// A tile's label: at most 24 characters, else 23 and "…".
std::string short_label(std::string_view title);

/// The frame of the side columns' cards.
Style card_style();

/// The settings of a trap that the advanced panel offers, with their texts.
std::vector<std::pair<TrapField, std::string>> trap_rows(const CourseTrap& trap);

/// The chosen piece's column on the right, and the advanced panel on the left while it is open.
void side_panels(const PanelSources& from);

/// A share code as the share window shows it: whole up to 60 characters, else its start and its length.
std::string shown_code(std::string_view code);

/// Whichever windows are open: own tracks, help, share, community, the not-saved question and the first steps.
void windows(const PanelSources& from);

} // namespace halvoria::editor
