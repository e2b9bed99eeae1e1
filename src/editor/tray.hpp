#pragma once

#include "editor/editor_state.hpp"

#include <array>
#include <string>
#include <vector>

// What the tray offers, and in which order.
namespace halvoria::editor {

/// Tray entries on one page.
inline constexpr std::size_t tiles_per_page = 9;

/// The traps of the Traps tab, in their order. Pad, Ride and Mount are special pieces instead.
inline constexpr std::array tray_traps{TrapKind::Saw,    TrapKind::Spikes,  TrapKind::Fire,  TrapKind::Wind,
                                       TrapKind::Roll,   TrapKind::Crumble, TrapKind::Float, TrapKind::Slide,
                                       TrapKind::SawPad, TrapKind::Ice,     TrapKind::Spin};

inline constexpr std::array tray_specials{Special::Pad, Special::Ride, Special::Spin, Special::Mount, Special::Goal};

/// The model and start size of a special piece; none for the riding stretch, which goes onto a piece.
struct SpecialModel {
    std::uint32_t fdid = 0;
    float scale = 1.0f;
};
std::optional<SpecialModel> special_model(Special special);

/// Translated.
std::string special_name(Special special);
std::string special_text(Special special);
std::string tab_fallback(Tab tab);
std::string trap_kind_label(TrapKind kind);

/// The site's recommended pieces, then the general ones, each model once; names them anew.
void rebuild_tiles(Editor& editor, const EditorData& data);

/// What the tray shows for the current tab and search, in order. Keeps the All tab's list and the names it reads.
std::vector<TrayEntry> tray_tiles(EditorTray& tray, EditorCaches& caches, const EditorData& data);

/// The editor's current choice as a tray entry.
TrayEntry current_tile(const EditorPlacing& placing, const EditorTray& tray);

} // namespace halvoria::editor
