// The course editor's screen: the overlay nodes that live while the editor is open, the panel that is built anew
// whenever the editor's state says so, and the pieces both are made of.
#pragma once

#include "base/action.hpp"
#include "editor/editor_state.hpp"
#include "editor/pictures.hpp"
#include "editor/track_browser.hpp"
#include "ui/palette.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/param.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/render/color.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldra::render {
struct Install;
}

namespace halvoria::editor {

/// Component: the status chip.
struct ChipFrame {};
/// Component: the card of the message toast.
struct ToastFrame {};
/// Component: the card over a hovered tray tile, with its picture, title and description.
struct HoverCard {};
struct HoverImage {};
struct HoverName {};
struct HoverText {};
/// Component: the tooltip box beside the cursor, and its text.
struct TipBox {};
struct TipText {};

/// Component: a text that the hint system writes every frame.
struct Line {
    enum Which : std::uint8_t { CourseName, SavedMark, Chip, Hint, Toast };
    std::uint8_t which = CourseName;

    bool operator==(const Line&) const = default;
};

/// Component: a tile of the tray, with the entry it shows and its place on the page (0 to 8).
struct TileSlot {
    TrayEntry entry;
    std::uint64_t slot = 0;

    bool operator==(const TileSlot&) const = default;
};

namespace look {
inline constexpr Color light = palette::off_white;
inline constexpr Color soft = palette::key_text;
inline constexpr Color grey_blue = palette::grey_blue;
inline constexpr Color cyan = palette::cyan;
inline constexpr Color green = Color::srgb(0.357f, 0.89f, 0.541f);
inline constexpr Color blue = palette::selected;
inline constexpr Color ice = palette::pale_cyan;
inline constexpr Color night = palette::ink;

/// Logical pixels from the window's edges to a docked panel.
inline constexpr float margin = 16.0f;
/// The hover card over the docked panels (an open advanced panel reaches down to it), modal windows, and the
/// tooltip above them.
inline constexpr int hover_card_z = 20;
inline constexpr int modal_z = 30;
inline constexpr int tooltip_z = 60;
} // namespace look

/// The editor's type: 0 headings, 1 running text, 2 buttons and captions; with the shadow all its texts have.
TextStyle editor_text(float size, int role, Color color);

/// A button of the given width and 40 px high that queues `action`; `selected` fills it.
UiBuilder editor_button(UiBuilder parent, std::string_view label, Action action, bool selected, float width);

/// A dimmed backdrop over the whole window, rebuilt with the panel, and the card in its middle that it returns.
UiBuilder editor_modal(Commands commands, float width);

/// Spawns the hint line, the status chip, the toast, the hover card and the tooltip box.
void spawn_editor_ui(Commands commands);

/// What the panel is built from.
struct PanelSources {
    Commands commands;
    const render::Install* install;
    const EditorData& data;
    Editor& editor;
    Pictures& pictures;
    Assets<Image>& images;
};

/// Spawns the whole panel: top bar, tray, the side columns and whichever window is open.
void build_editor_panel(PanelSources sources);

/// Tears the panel down and builds it again when the editor says it is stale or the language changed, but never
/// while a test run is being handed over.
void editor_panel_refresh(Commands commands, const render::Install* install, const EditorData* data, Mut<Editor> editor,
                          Pictures& pictures, Mut<Assets<Image>> images, Query<Entity, With<EditorPanel>> panels,
                          Local<std::optional<std::uint32_t>> seen_language);

} // namespace halvoria::editor
