// The editor's side columns: the chosen piece on the right, the advanced panel on the left.
#include "base/i18n.hpp"
#include "course/trap.hpp"
#include "editor/display/editor_hud.hpp"
#include "editor/display/panel_parts.hpp"
#include "ui/kit.hpp"
#include "veldra-engine/ui/pointer.hpp"

#include <array>
#include <fmt/format.h>

namespace halvoria::editor {
namespace {

/// Logical pixels.
constexpr float right_column_top = 92.0f;
// Less the card's padding of 16 on both sides, 328 remain: room for two buttons of 156 with a gap
// of 8, or one of 320.
constexpr float right_column_width = 360.0f;
constexpr float advanced_top = 140.0f;
// Less the padding 500 remain. Three buttons of 160 with two gaps of 8 take 496, and a line of
// `trap_row` takes 492, so there is hardly room to widen either.
constexpr float advanced_width = 532.0f;
// Spin is stored in radians and shown in whole degrees: 1.5708 reads as 90 and -0.5 as -29.
constexpr float degrees_per_radian = 57.29578f;

TextStyle running(float size, Color color) {
    return editor_text(size, 1, color);
}

UiBuilder wrap_row(UiBuilder parent, float gap = 8) {
    return parent.row({.wrap = true, .align = Align::Center, .gap = gap});
}

// Takes a finished button and returns it with the tip, so it can wrap any of the button helpers.
// The tip is given as a translation key.
UiBuilder tipped(UiBuilder button, std::string_view tip_key) {
    return button.with(Tip{translate(tip_key)}, Hover{});
}

UiBuilder plain(UiBuilder parent, std::string_view key, Action action, float width) {
    return button(parent, translate(key), action, {.width = width});
}

// The views and the action are constant expressions, which lets the table below be built at
// compile time.
struct PieceButton {
    std::string_view label;
    EditorAction action;
    std::string_view tip;
};

// Opposites stand next to each other because two buttons fit on a line. The sign gives the
// direction: `Turn` with 1 is left and with -1 is right, while for `Grow` and `Lift` 1 means
// bigger and higher.
constexpr std::array<PieceButton, 8> piece_buttons{{
    {"editor-turn-left", {EditorAction::Turn, 1}, "editor-key-q"},
    {"editor-turn-right", {EditorAction::Turn, -1}, "editor-key-e"},
    {"editor-smaller", {EditorAction::Grow, -1}, "editor-key-minus"},
    {"editor-bigger", {EditorAction::Grow, 1}, "editor-key-plus"},
    {"editor-lower", {EditorAction::Lift, -1}, "editor-key-page-down"},
    {"editor-higher", {EditorAction::Lift, 1}, "editor-key-page-up"},
    {"editor-duplicate", {EditorAction::Duplicate}, "editor-key-duplicate"},
    {"editor-delete", {EditorAction::Delete}, "editor-key-delete"},
}};

std::string trap_name(TrapKind kind) {
    return named("trap", course::names_of(kind).title);
}

// `index` counts pieces, but traps are looked up by route point, so the piece is first translated
// into the point that stands on it. With piece 7 at `route[3]`, the lookup asks for point 3.
void piece_trap(const Editor& editor, UiBuilder card, std::size_t index) {
    const auto& route = editor.course.route;
    // Finds the first point on the piece; further points on the same piece aren't looked at.
    const auto point = std::ranges::find(route, index, &RouteNode::piece);
    // A piece that isn't on the route has no point and so no trap, and is offered the button for
    // adding one.
    const std::optional<std::size_t> trap =
        point == route.end() ? std::nullopt
                             : trap_at_point(editor.course, static_cast<std::size_t>(point - route.begin()));
    if (trap) {
        card.text(translate("editor-trap-of", {{"trap", trap_name(editor.course.traps[*trap].kind)}}),
                  running(15, look::soft));
        plain(card, "editor-trap-remove", EditorAction::TrapRemove, 320);
        return;
    }
    // Adds nothing by itself: it only switches to the traps tab, where one is chosen.
    tipped(plain(card, "editor-trap-add", EditorAction{EditorAction::Tab, Tab::Traps}, 320), "editor-trap-add-tip");
}

// Needs a selection that lies within `pieces`; `right_column` checks both before the call.
void selected_piece(const PanelSources& from, UiBuilder column) {
    Editor& editor = from.editor;
    const std::size_t index = *editor.selection.selected;
    const PlacedPiece& piece = editor.course.pieces[index];
    const UiBuilder card = column.column(card_style());
    caption(card, translate("editor-selected"));
    card.text(index == 0 ? translate("editor-start") : model_info(editor.caches, from.data, piece.fdid),
              editor_text(22, 0, look::light));
    // Heights are given relative to the first route point: a top of 12.5 over a start at 10 shows
    // 2.5, and a piece below the start shows a negative number. Without a route the piece is
    // measured against itself and shows 0.
    const float start = editor.course.route.empty() ? piece.top : editor.course.route[0].position.y;
    card.text(translate("editor-piece-size",
                        {{"scale", decimal_text(piece.scale.x, 1)}, {"above", decimal_text(piece.top - start, 1)}}),
              running(14, look::grey_blue));
    // Piece 0 is the start. It stays where it is, so the card ends before the buttons for turning,
    // moving, copying and deleting.
    if (index == 0) {
        card.text(translate("editor-start-stays"), running(14, look::soft));
        return;
    }
    const UiBuilder buttons = wrap_row(card);
    for (const PieceButton& entry : piece_buttons)
        tipped(plain(buttons, entry.label, entry.action, 156), entry.tip);
    piece_trap(editor, card, index);
    const UiBuilder onward = wrap_row(card);
    // Switching to the place tool also removes this card, since `right_column` doesn't show it
    // while that tool is in use.
    tipped(plain(onward, "editor-build-on", EditorAction{EditorAction::Tool, EditTool::Place}, 156),
           "editor-build-on-tip");
    tipped(plain(onward, "editor-test-here", EditorAction::TestHere, 156), "editor-test-here-tip");
}

// The column is built even when no card goes into it; it ignores the pointer, so the empty stretch
// doesn't catch clicks.
void right_column(const PanelSources& from) {
    const Editor& editor = from.editor;
    const UiBuilder column = UiBuilder::root(from.commands, {.absolute = true,
                                                             .top = right_column_top,
                                                             .right = look::margin,
                                                             .width = right_column_width,
                                                             .direction = FlexDirection::Column,
                                                             .gap = 10,
                                                             .pick = Pick::Ignore});
    column.with(EditorPanel{}, EditorThing{});
    // The order matters: the index may be read only once the selection is known to exist. The
    // bound catches a selection past the last piece, such as 5 with five pieces left.
    if (editor.tool != EditTool::Place && editor.selection.selected &&
        *editor.selection.selected < editor.course.pieces.size())
        selected_piece(from, column);
}

// Six buttons of 160 make two lines of three.
void commands_row(UiBuilder card) {
    const UiBuilder row = wrap_row(card);
    plain(row, "editor-your-tracks", EditorAction::Levels, 160);
    plain(row, "editor-new-track", EditorAction::LevelNew, 160);
    plain(row, "editor-rename", EditorAction::Rename, 160);
    // Copy and paste send plain `Action` values, unlike their neighbours, and also differ from the
    // `ShareCopy` and `SharePaste` of the share window.
    tipped(plain(row, "editor-copy-code", Action::EditorCopy, 160), "editor-copy-code-tip");
    tipped(plain(row, "editor-paste-code", Action::EditorPaste, 160), "editor-paste-code-tip");
    tipped(plain(row, "editor-against-rivals", EditorAction::PlayRivals, 160), "editor-against-rivals-tip");
}

// Both buttons show their state through the flag passed to `editor_button`; the grid button
// changes its label as well.
void switches_row(const Editor& editor, UiBuilder card) {
    const UiBuilder row = wrap_row(card);
    tipped(editor_button(row, translate(editor.snap ? "editor-grid-on" : "editor-grid-off"), EditorAction::Snap,
                         editor.snap, 160),
           "editor-grid-tip");
    tipped(editor_button(row, translate("editor-landing-spot"), EditorAction{EditorAction::Tool, EditTool::Point},
                         editor.tool == EditTool::Point, 160),
           "editor-landing-spot-tip");
}

/// While a section's name is typed the line shows that section with the text as typed and a caret, as the rename
/// field and the searches do: without them the keys seemed to go nowhere, and a name typed from the start point,
/// which names section 1, was not shown at all.
std::string section_line(const Editor& editor, std::size_t section) {
    // Sections count from 1, so 0 can stand for "no name is being typed". The section being typed
    // wins over the one passed in, even when the chosen point lies in another.
    const std::size_t typed = editor.typing == Typing::SectionName ? editor.typing_section : 0;
    if (typed != 0) {
        const auto& names = editor.course.section_names;
        // A section may not have an entry in the list yet: typing the name of section 3 with two
        // names stored starts from an empty text and shows only the caret.
        const std::string text = typed <= names.size() ? names[typed - 1] : std::string();
        return translate("editor-section-of", {{"n", static_cast<double>(typed)}, {"name", text + "|"}});
    }
    // Section 0 is the stretch before the first section and has no name of its own.
    if (section == 0) return translate("editor-start");
    return translate("editor-section-of", {{"n", static_cast<double>(section)},
                                           {"name", named("section", section_name(editor.course, section))}});
}

// `point` is a position on the route, not a piece index.
void order_rows(const Editor& editor, UiBuilder card, std::size_t point) {
    const RouteSections sections = route_sections(editor.course);
    // Points that the section table doesn't cover count as section 0, so a stale selection is
    // shown as the start instead of reading past the end.
    const auto section_of = [&](std::size_t at) {
        return at < sections.of_point.size() ? sections.of_point[at] : std::size_t{0};
    };
    caption(card, translate("editor-piece-of-track", {{"n", static_cast<double>(point)}}));
    card.text(section_line(editor, section_of(point)), running(14, look::soft));
    // A section starts where the number differs from the point before. With sections 0, 1, 1, 2,
    // point 3 starts one and point 2 doesn't. Points 0 and 1 never count as a removable start, and
    // the check on `point` must come first, since `point - 1` would wrap around at 0.
    const bool starts_section = point >= 2 && section_of(point) != section_of(point - 1);
    const UiBuilder row = wrap_row(card);
    tipped(plain(row, "editor-earlier", EditorAction{EditorAction::NodeShift, -1}, 160), "editor-key-earlier");
    tipped(plain(row, "editor-later", EditorAction{EditorAction::NodeShift, 1}, 160), "editor-key-later");
    tipped(
        plain(row, starts_section ? "editor-section-remove" : "editor-section-here", EditorAction::SectionToggle, 160),
        "editor-section-here-tip");
    plain(row, "editor-section-name", EditorAction::SectionName, 160);
}

// Both buttons name the field and a step of -1 or 1; how much a step changes is left to the
// handling of `TrapParam`. The text has a fixed width, so the plus buttons line up whatever the
// language.
void trap_row(UiBuilder card, TrapField field, std::string text) {
    const UiBuilder row = wrap_row(card, 6);
    button(row, "-", EditorAction{EditorAction::TrapParam, field, -1}, {.width = 44});
    row.text(std::move(text), running(14, look::soft), {.width = 392, .shrink = 0, .pick = Pick::Ignore});
    button(row, "+", EditorAction{EditorAction::TrapParam, field, 1}, {.width = 44});
}

// Some kinds are stored on the point before the one they belong to: with `node` 4 such a trap is
// shown at point 5, any other at point 4. Adding to `node` instead of subtracting from `point`
// avoids wrapping around at point 0.
void trap_block(const Editor& editor, UiBuilder card, std::size_t point) {
    const auto& traps = editor.course.traps;
    const auto found = std::ranges::find_if(
        traps, [&](const CourseTrap& trap) { return trap.node + (stored_one_back(trap.kind) ? 1 : 0) == point; });
    // A point without a trap gets no caption and no rows.
    if (found == traps.end()) return;
    const CourseTrap& trap = *found;
    caption(card, translate("editor-trap-of", {{"trap", trap_name(trap.kind)}}));
    for (const auto& [field, text] : trap_rows(trap))
        trap_row(card, field, text);
}

void advanced_panel(const PanelSources& from) {
    const Editor& editor = from.editor;
    const UiBuilder root = UiBuilder::root(from.commands, {.absolute = true,
                                                           .left = look::margin,
                                                           .top = advanced_top,
                                                           .width = advanced_width,
                                                           .direction = FlexDirection::Column,
                                                           .pick = Pick::Ignore});
    root.with(EditorPanel{}, EditorThing{});
    const UiBuilder card = root.column(card_style());
    caption(card, translate("editor-advanced"));
    commands_row(card);
    switches_row(editor, card);
    // The two rows above work on the whole track and are always there; everything below needs a
    // chosen route point, so the panel ends here with a hint.
    if (!editor.selection.selected_point) {
        card.text(translate("editor-pick-to-set"), running(13, look::grey_blue));
        return;
    }
    order_rows(editor, card, *editor.selection.selected_point);
    trap_block(editor, card, *editor.selection.selected_point);
}

} // namespace

// Shared with the other parts of the panel through the header. In the functions above, a local
// `card` hides the function of that name that is called here.
Style card_style() {
    return card({.direction = FlexDirection::Column, .gap = 8, .padding = 16});
}

// Every kind has period, phase and direction, and the switch adds what is particular to the kind.
// Each row pairs its text with the field that `trap_row` sends back, so the two must match.
// Direction has no value to show.
std::vector<std::pair<TrapField, std::string>> trap_rows(const CourseTrap& trap) {
    std::vector<std::pair<TrapField, std::string>> rows{
        {TrapField::Period, translate("editor-trap-period", {{"value", decimal_text(trap.period, 2)}})},
        {TrapField::Phase, translate("editor-trap-phase", {{"value", decimal_text(trap.phase, 1)}})},
        {TrapField::Turn, translate("editor-trap-direction")},
    };
    const auto width = [&] {
        rows.emplace_back(TrapField::Span, translate("editor-trap-width", {{"value", decimal_text(trap.span, 1)}}));
    };
    const auto length = [&] {
        rows.emplace_back(TrapField::Length,
                          translate("editor-trap-length", {{"value", decimal_text(trap.length, 1)}}));
    };
    // `reach` has a different meaning by kind: a distance for `Float`, `Slide` and `Ride`, a whole
    // number for `Mount` and an angle for `Spin`. Kinds not listed keep the three common rows.
    switch (trap.kind) {
    case TrapKind::Spikes: width(); break;
    case TrapKind::Ice:
    case TrapKind::Wind:
        width();
        length();
        break;
    case TrapKind::Roll: length(); break;
    case TrapKind::Float:
    case TrapKind::Slide:
    case TrapKind::Ride:
        rows.emplace_back(TrapField::Reach, translate("editor-trap-travel", {{"value", decimal_text(trap.reach, 1)}}));
        break;
    case TrapKind::Mount: {
        // Turning a negative float into an unsigned number is undefined, so anything not above 0
        // becomes 0. Fractions are dropped: 3.9 gives 3.
        const auto ridden = trap.reach > 0.0f ? static_cast<std::uint32_t>(trap.reach) : 0u;
        rows.emplace_back(TrapField::Reach, translate("editor-trap-ridden", {{"n", static_cast<double>(ridden)}}));
        break;
    }
    case TrapKind::Spin:
        // Signed: the way it turns is part of the setting.
        rows.emplace_back(
            TrapField::Reach,
            translate("editor-trap-spin", {{"value", fmt::format("{:.0f}", trap.reach * degrees_per_radian)}}));
        break;
    default: break;
    }
    return rows;
}

// The right column is built every time and decides for itself whether it has a card; the advanced
// panel is built only while it is open.
void side_panels(const PanelSources& from) {
    right_column(from);
    if (from.editor.panels.advanced) advanced_panel(from);
}

} // namespace halvoria::editor
