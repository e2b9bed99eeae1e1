/*
 * Spawns the overlay nodes that stay while the editor is open, supplies the text style, button and
 * modal window that the panel is made of, and decides when the panel is rebuilt. The overlay
 * starts with empty texts and, but for the chip and the hint line, hidden; the hint system finds
 * its nodes by their markers and fills them. The panel is never patched: whatever carries
 * EditorPanel is despawned and built anew once the editor's state is marked dirty.
 */
#include "editor/display/editor_hud.hpp"

#include "base/i18n.hpp"
#include "ui/kit.hpp"
#include "ui/marks.hpp"
#include "ui/palette.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/pointer.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

constexpr TextShadow text_shadow{.offset = {1.5f, 1.5f}, .color = look::night.with_alpha(0.85f)};

/// The chip starts out as "playable"; the hint system recolours it in its first frame.
void chip(Commands commands) {
    const UiBuilder frame = UiBuilder::root(commands, {.absolute = true,
                                                       .left = look::margin,
                                                       .top = 92,
                                                       .padding = {8, 14},
                                                       .border = 1,
                                                       .radius = 16,
                                                       .fill = look::night.with_alpha(0.85f),
                                                       .border_color = look::green,
                                                       .outline = hover_outline});
    // The action makes the chip a button that leads to the next problem. OwnGround repeats the
    // fill as the resting colour and adds the one for hovering.
    frame.with(Action(EditorAction::ProblemNext), ChipFrame{}, EditorThing{},
               OwnGround{look::night.with_alpha(0.85f), palette::indigo});
    frame.text("", editor_text(15, 1, look::green)).with(Line{Line::Chip});
}

// The root spans the whole width only to centre the pill. Both ignore the pointer, so the strip
// does not keep clicks from the course beneath. The tray's top lies 298 pixels above the window's
// bottom (282 and the margin of 16), which leaves a gap of 12.
void hint_line(Commands commands) {
    const UiBuilder root = UiBuilder::root(
        commands,
        {.absolute = true, .left = 0, .right = 0, .bottom = 310, .justify = Justify::Center, .pick = Pick::Ignore});
    root.with(EditorThing{});
    const UiBuilder pill =
        root.node({.padding = {8, 18}, .radius = 18, .fill = look::night.with_alpha(0.72f), .pick = Pick::Ignore});
    pill.text("", editor_text(17, 1, look::light)).with(Line{Line::Hint});
}

void toast(Commands commands) {
    const UiBuilder root = UiBuilder::root(
        commands,
        {.absolute = true, .left = 0, .top = 92, .right = 0, .justify = Justify::Center, .pick = Pick::Ignore});
    // The online notices stand under the message, since the top bar above it is all buttons.
    root.with(EditorThing{}, NoticeShelf{});
    Style frame = card({.display = false, .padding = {10, 18}});
    frame.pick = Pick::Ignore;
    // The marker sits on the card and not on the root: hiding the message must leave the root,
    // which is also the shelf for the notices, in the layout.
    const UiBuilder box = root.node(frame).with(ToastFrame{});
    box.text("", editor_text(16, 1, look::soft)).with(Line{Line::Toast});
}

void hover_card(Commands commands) {
    Style frame = card({.display = false,
                        .absolute = true,
                        .left = look::margin,
                        .bottom = 362,
                        .width = 332,
                        .direction = FlexDirection::Column,
                        .gap = 6,
                        .padding = 14});
    frame.z = look::hover_card_z;
    frame.pick = Pick::Ignore;
    const UiBuilder box = UiBuilder::root(commands, frame).with(HoverCard{}, EditorThing{});
    // A fixed frame with a dark ground around the picture. The inner node shrinks to 128 by 128
    // for an icon and stays centred, while the card keeps its layout.
    const UiBuilder picture = box.node(centered({.width = 300,
                                                 .height = 225,
                                                 .radius = 6,
                                                 .overflow = Overflow::Clip,
                                                 .fill = look::night.with_alpha(0.55f),
                                                 .pick = Pick::Ignore}));
    picture.node({.width = 300, .height = 225, .radius = 10, .overflow = Overflow::Clip, .pick = Pick::Ignore})
        .with(ImageNode{}, HoverImage{});
    box.text("", editor_text(20, 0, look::light)).with(HoverName{});
    box.text("", editor_text(14, 1, look::soft)).with(HoverText{});
}

// Has no position of its own, since the hint system sets left or right and top before it shows the
// box. It ignores the pointer, so it cannot take the hover from the button it explains.
void tooltip(Commands commands) {
    const UiBuilder box = UiBuilder::root(commands, {.display = false,
                                                     .absolute = true,
                                                     .padding = {6, 10},
                                                     .radius = 5,
                                                     .fill = look::night.with_alpha(0.95f),
                                                     .z = look::tooltip_z,
                                                     .pick = Pick::Ignore});
    box.with(TipBox{}, EditorThing{});
    box.text("", editor_text(14, 1, look::light)).with(TipText{});
}

} // namespace

// Any role other than 0 and 1 gets the label face.
TextStyle editor_text(float size, int role, Color color) {
    TextStyle style = role == 0   ? display_text(size, color)
                      : role == 1 ? body_text(size, color)
                                  : label_text(size, color);
    style.shadow = text_shadow;
    return style;
}

// The colours are fixed when the button is built, so a change of `selected` shows only after the
// panel is rebuilt. The button is returned so that a caller can hang a tip on it.
UiBuilder editor_button(UiBuilder parent, std::string_view label, Action action, bool selected, float width) {
    const Color rest = selected ? look::blue : look::ice.with_alpha(0.07f);
    const Color hover = selected ? palette::selected_hover : palette::button_hover;
    const UiBuilder button =
        parent.node(centered({.width = width,
                              .height = 40,
                              .border = 1,
                              .radius = 4,
                              .fill = rest,
                              .border_color = selected ? look::light.with_alpha(0.55f) : look::cyan.with_alpha(0.34f),
                              .outline = hover_outline}));
    button.with(action, OwnGround{rest, hover});
    button.text(std::string(label), editor_text(14, 2, look::light));
    return button;
}

// The backdrop blocks the pointer, so nothing under an open window can be clicked. The marker on
// it brings the whole window down with the panel; the card returned is its child, and contents
// belong there.
UiBuilder editor_modal(Commands commands, float width) {
    const UiBuilder backdrop = UiBuilder::root(commands, centered({.absolute = true,
                                                                   .width = 100_pct,
                                                                   .height = 100_pct,
                                                                   .fill = Color::black.with_alpha(0.55f),
                                                                   .z = look::modal_z,
                                                                   .pick = Pick::Block}));
    backdrop.with(EditorPanel{}, EditorThing{});
    return backdrop.column(card({.width = width, .gap = 12, .padding = 28}));
}

// None of these nodes carries EditorPanel, which is why they outlast each rebuild.
void spawn_editor_ui(Commands commands) {
    hint_line(commands);
    chip(commands);
    toast(commands);
    hover_card(commands);
    tooltip(commands);
}

void editor_panel_refresh(Commands commands, const render::Install* install, const EditorData* data, Mut<Editor> editor,
                          Pictures& pictures, Mut<Assets<Image>> images, Query<Entity, With<EditorPanel>> panels,
                          Local<std::optional<std::uint32_t>> seen_language) {
    // The dirty mark is left standing, so the panel is built as soon as the data is there.
    if (!data) return;
    const std::uint32_t language = language_changes();
    // Nothing has been seen in the first run, so the first comparison always differs and asks for
    // a build.
    if (*seen_language != language) {
        *seen_language = language;
        editor.edit().hud_dirty = true;
    }
    // During a test the mark stays set, and the rebuild is made up for afterwards.
    if (!editor->hud_dirty || editor->testing) return;
    Editor& state = editor.edit();
    // Cleared before the build, so that a new request raised while building is kept for the next
    // frame.
    state.hud_dirty = false;
    for (auto [entity] : panels)
        commands.despawn(entity);
    // Only a rebuild may add pictures.
    build_editor_panel({commands, install, *data, state, pictures, images.edit()});
}

} // namespace halvoria::editor
