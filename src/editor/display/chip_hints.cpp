/*
 * Runs once a frame while the editor is open and turns the editor's state into the words, colours,
 * sizes and visibility of nodes that already exist. It settles which tray tile is hovered first,
 * since both the tray's stored entry and the hover card depend on that one answer; then the status
 * texts, the card and the tooltip follow. Nodes are found by their marker components. Each value
 * is compared before it is written, so a frame in which nothing differs marks no node as changed.
 */
#include "editor/display/chip_hints.hpp"

#include "base/i18n.hpp"
#include "course/own_tracks.hpp"
#include "course/trap.hpp"
#include "editor/display/tile_card.hpp"
#include "editor/move_check.hpp"
#include "editor/tray.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string_view>

namespace halvoria::editor {
namespace {

/// Logical pixels of the tray's geometry that the hover card lines up with.
constexpr float tile_pitch = 186.0f;
// 85 is the left edge of the first tile and 88 half of a tile's width of 176. The pitch above is
// that width plus the tray row's gap of 10, so these numbers have to move together with the tray's
// layout.
constexpr float first_tile_centre = 85.0f + 88.0f;
// The same width with which the card is spawned; the centring and the clamping in hover_card_left
// both rest on it.
constexpr float card_width = 332.0f;
/// Where a window is too small to say.
constexpr float fallback_window_width = 1920.0f;
/// The tooltip's offset from the cursor.
constexpr Vec2 tip_offset{16.0f, 20.0f};
/// Heights below this read as "the same height". Metres.
constexpr float same_height = 0.05f;
/// The riding stretch is armed like a trap of this kind.
constexpr TrapKind mount_kind = TrapKind::Mount;

template <class Value>
void write(Value& current, const Value& wanted, auto&& edit) {
    if (current != wanted) edit() = wanted;
}

// Text and colour are compared apart, so a line that only changes its colour keeps its value
// untouched. Calling edit() is what reports a change, so it stays behind the comparison.
void write_text(auto& text, const std::string& value, Color color) {
    if (text->value != value) text.edit().value = value;
    if (text->style.color != color) text.edit().style.color = color;
}

void show(auto& style, bool shown) {
    if (style->display != shown) style.edit().display = shown;
}

// The meaning of pick_item depends on pick_kind, so the kind is tested before either cast. Of the
// special pieces only the mount counts as a trap; the others give nothing and get the ordinary
// placing hint.
std::optional<TrapKind> armed_trap(const Editor& editor) {
    if (editor.placing.pick_kind == PickKind::Trap) return static_cast<TrapKind>(editor.placing.pick_item);
    if (editor.placing.pick_kind == PickKind::Special &&
        static_cast<Special>(editor.placing.pick_item) == Special::Mount)
        return mount_kind;
    return std::nullopt;
}

std::string height_text(float lift) {
    if (std::abs(lift) < same_height) return translate("editor-height-same");
    return decimal_comma(fmt::format("{}{:.1f} m", lift > 0.0f ? "+" : "−", std::abs(lift)));
}

/// The hint puts the verdict in brackets, so the verdict's own asides ("Jump 2 m, 1 m (holding back)") become
/// clauses after a comma rather than brackets within brackets.
std::string unbracketed(std::string_view how) {
    std::string plain;
    plain.reserve(how.size());
    std::size_t open = 0;
    for (std::size_t at = 0; at < how.size(); ++at) {
        if (how.substr(at).starts_with(" (")) {
            plain += ", ";
            ++open;
            // Passes the bracket; the loop's own step passes the space before it. "Jump (holding
            // back)" becomes "Jump, holding back".
            ++at;
        } else if (how[at] == ')' && open > 0) {
            // A closing bracket is dropped only while a replaced " (" is still open. A bracket
            // without a space before it, as in "f(x)", keeps both its halves.
            --open;
        } else {
            plain += how[at];
        }
    }
    return plain;
}

// Goes from the strongest obstacle to the weakest: too high a zone, then no aim at all, then an
// aim that is refused, whose verdict is shown alone. Only an accepted aim gets the full sentence
// with the height.
std::string place_hint(const Editor& editor) {
    if (editor.placing.zone && editor.placing.zone->too_high)
        return translate("editor-hint-lower", {{"why", *editor.placing.zone->too_high}});
    if (!editor.placing.aim) return translate("editor-hint-aim");
    std::string verdict = signed_metres(!editor.placing.aim->works, editor.placing.aim->text);
    if (!editor.placing.aim->ok) return verdict;
    std::string how = verdict;
    // The verdict ends up in the middle of a longer sentence, so all of its closing full stops go.
    while (how.ends_with('.'))
        how.pop_back();
    return translate("editor-hint-place", {{"how", unbracketed(how)}, {"height", height_text(editor.placing.lift)}});
}

std::optional<std::pair<TrayEntry, std::uint64_t>> hovered_tile(const ChipHints& hints, Editor& editor) {
    if (const auto text = env_text("HALVORIA_EDITOR_HOVER"); text && is_utf8(*text)) {
        if (const auto slot = pretended_slot(*text)) {
            const std::vector<TrayEntry> entries = tray_tiles(editor.tray, editor.caches, *hints.data);
            const std::uint64_t index = editor.tray.page * tiles_per_page + *slot;
            // A pretended slot past the end of the list means that nothing is hovered; the real
            // pointer is not asked then. Only a text that is no slot number falls through to the
            // pointer.
            if (index >= entries.size()) return std::nullopt;
            return std::pair{entries[index], *slot};
        }
    }
    for (auto [slot, hover] : hints.tiles)
        if (hover.over) return std::pair{slot.entry, slot.slot};
    return std::nullopt;
}

void write_lines(const ChipHints& hints, const Editor& editor) {
    const ChipState chip = chip_state(editor);
    // While the name is being typed, a bar after it stands for the text cursor.
    const std::string name = editor.typing == Typing::Rename ? editor.course.name + "|" : editor.course.name;
    // Saved means that one of the player's own track files holds what is shown: a course built here has no file
    // yet, and one raced from the community is the cache's copy, which only saving puts among the own tracks.
    const bool saved =
        !editor.course.unsaved && editor.course.file &&
        editor.course.file->parent_path().lexically_normal() == course::levels_folder().lexically_normal();
    const std::string mark = translate(saved ? "editor-mark-saved" : "editor-mark-unsaved");
    const std::string hint = hint_text(editor);
    const Color toast_color = !editor.message.text || editor.message.ok ? look::soft : look::cyan;
    for (auto [text, line] : hints.lines) {
        switch (line.which) {
        case Line::CourseName: write_text(text, name, look::light); break;
        case Line::SavedMark: write_text(text, mark, look::grey_blue); break;
        case Line::Chip: write_text(text, chip.text, chip.color); break;
        case Line::Hint: write_text(text, hint, look::light); break;
        case Line::Toast: write_text(text, editor.message.text.value_or(""), toast_color); break;
        default: break;
        }
    }
    const Color border = chip.color.with_alpha(0.8f);
    for (auto [style] : hints.chip) {
        show(style, true);
        if (style->border_color != border) style.edit().border_color = border;
    }
    for (auto [style] : hints.toast)
        show(style, editor.message.text.has_value());
}

// Window width in the units of the interface's own layout: 1920 at a scale factor of 1.5 gives
// 1280. The floor of 0.01 keeps a factor of zero from dividing by zero.
float logical_window_width(const ChipHints& hints) {
    if (!hints.window) return fallback_window_width;
    const float scale = std::max(hints.scale ? hints.scale->factor : 1.0f, 0.01f);
    return hints.window->logical_size().x / scale;
}

void write_hover_card(ChipHints& hints, Editor& editor, std::optional<std::pair<TrayEntry, std::uint64_t>> hovered) {
    std::optional<TileCard> card;
    if (hovered) card = tile_card(editor, *hints.data, hovered->first);
    // Set in each frame, also to nothing, so that the request for a preview ends together with the
    // hover.
    hints.pictures.wanted_preview = card ? card->picture : std::nullopt;

    Handle<Image> picture{};
    bool icon = false;
    if (card && card->picture) {
        icon = card->picture->kind == PictureKind::Icon;
        if (icon) {
            // The cache is asked first because images.edit() reports the image assets as changed;
            // only a picture that is not there yet may cost that.
            const auto cached = hints.pictures.cache.find(*card->picture);
            picture = cached != hints.pictures.cache.end()
                          ? cached->second
                          : hints.pictures.picture_for(*card->picture, hints.images.edit(), hints.install);
        } else {
            // One image serves all previews. It is made at the first need and its handle is reused
            // from then on.
            if (!hints.pictures.preview_image)
                hints.pictures.preview_image = blank_picture(preview_picture_size, hints.images.edit());
            picture = *hints.pictures.preview_image;
        }
    }

    for (auto [style] : hints.card) {
        if (hovered) {
            const float left = hover_card_left(hovered->second, logical_window_width(hints));
            if (style->left != Length(left)) style.edit().left = left;
        }
        show(style, card.has_value());
    }
    // Icons are shown as a small square, other pictures at the full 300 by 225 of the frame.
    const Length width = icon ? 128.0f : 300.0f;
    const Length height = icon ? 128.0f : 225.0f;
    for (auto [style, image] : hints.card_image) {
        if (image->image != picture) image.edit().image = picture;
        if (style->width != width) style.edit().width = width;
        if (style->height != height) style.edit().height = height;
    }
    // Without a card the old title and text stay in their nodes, which are hidden by now.
    if (!card) return;
    for (auto [text] : hints.card_name)
        if (text->value != card->title) text.edit().value = card->title;
    for (auto [text] : hints.card_text)
        if (text->value != card->text) text.edit().value = card->text;
}

void write_tooltip(const ChipHints& hints) {
    std::optional<std::string> tip;
    for (auto [found, hover] : hints.tips) {
        if (hover.over) {
            tip = found.text;
            break;
        }
    }
    std::optional<Vec2> cursor;
    if (hints.window && hints.window->cursor_position) {
        const Vec2 physical = *hints.window->cursor_position;
        // Cursor and size are both in physical pixels here, so the bounds are tested before the
        // division by the window's scale factor. A cursor outside the window counts as none.
        const Vec2 size(hints.window->size);
        if (physical.x >= 0.0f && physical.y >= 0.0f && physical.x < size.x && physical.y < size.y)
            cursor = physical / hints.window->scale_factor;
    }
    if (hints.tip_box.count() != 1) return;
    auto box = hints.tip_box.single();
    auto& style = *box;
    if (!tip || !cursor) {
        show(style, false);
        return;
    }
    const float scale = std::max(hints.scale ? hints.scale->factor : 1.0f, 0.01f);
    // The cursor is already free of the window's scale factor; this takes out the interface's
    // scale too. A logical 300 at a scale of 1.5 becomes 200, and with the offset the box starts
    // at 216.
    const Vec2 at = *cursor / scale + tip_offset;
    // In the window's right half the box hangs to the left of the pointer, so that a long tip of a button at the
    // right edge stays inside the window.
    const float width = static_cast<float>(hints.window->size.x) / hints.window->scale_factor / scale;
    const bool leftwards = at.x - tip_offset.x > width / 2;
    const Length left = leftwards ? automatic : Length(at.x);
    // The offset is taken off twice, once to get back to the cursor and once to stand as far to
    // its left. With a width of 1280 and the cursor at 1000, the result is 296, so the box ends at
    // 984. The other side is set to automatic, or the box would be pinned at both edges.
    const Length right = leftwards ? Length(width - (at.x - 2 * tip_offset.x)) : automatic;
    if (style->left != left) style.edit().left = left;
    if (style->right != right) style.edit().right = right;
    if (style->top != Length(at.y)) style.edit().top = at.y;
    show(style, true);
    if (hints.tip_text.count() != 1) return;
    auto found = hints.tip_text.single();
    auto& text = *found;
    if (text->value != *tip) text.edit().value = *tip;
}

} // namespace

// A route of fewer than two pieces counts as empty before its problems are looked at, so a fresh
// course is not called broken.
ChipState chip_state(const Editor& editor) {
    if (editor.course.route.size() < 2) return {translate("editor-chip-empty"), look::grey_blue};
    if (!editor.course.problems.empty())
        return {translate("editor-chip-broken", {{"n", static_cast<double>(editor.course.problems.size())}}),
                look::cyan};
    return {translate("editor-chip-playable"), look::green};
}

// The first case that fits wins: a test being prepared, then a start that is still settling, then
// the tool. Only the placing tool goes on below the switch.
std::string hint_text(const Editor& editor) {
    if (editor.testing) return translate("editor-hint-building");
    if (editor.course.start_settling()) return translate("editor-hint-start-settling");
    switch (editor.tool) {
    case EditTool::Point: return translate("editor-hint-point");
    case EditTool::Select:
        if (editor.selection.hovered && editor.drag.state == Drag::State::None)
            return translate("editor-hint-pick-drag");
        if (editor.selection.selected) return translate("editor-hint-drag");
        return translate("editor-hint-select");
    case EditTool::Place: break;
    }
    // An armed trap comes before the hovered piece, because that piece is then its target and not
    // something to select.
    if (const auto trap = armed_trap(editor)) {
        const std::string name = named("trap", course::names_of(*trap).title);
        return translate(editor.selection.hovered ? "editor-hint-trap-here" : "editor-hint-trap-pick",
                         {{"trap", name}});
    }
    if (editor.selection.hovered) return translate("editor-hint-select-piece");
    return place_hint(editor);
}

std::optional<std::uint64_t> pretended_slot(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    // Eighteen digits stay far below the limit of 64 bits, so the sum below cannot overflow. "+3"
    // gives 3, while "+", "++3" and "3a" give nothing.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return value;
}

float hover_card_left(std::uint64_t slot, float window_width) {
    const float x = static_cast<float>(slot) * tile_pitch + first_tile_centre - card_width / 2.0f;
    const float lowest = look::margin;
    // Slot 0 works out at 7 and is raised to the margin of 16. Slot 8 works out at 1495, which
    // fits a width of 1920 but is pulled back to 932 at 1280. The inner max lets the left margin
    // win where the window is too narrow for the card.
    return std::min(std::max(x, lowest), std::max(window_width - look::margin - card_width, lowest));
}

void editor_chip_hints(ChipHints hints) {
    if (!hints.data) return;
    // Taken without reporting a change, since this runs every frame. Only a different hovered
    // entry goes through the reporting edit() below.
    Editor& editor = hints.editor.edit_unmarked();
    const auto hovered = hovered_tile(hints, editor);
    const std::optional<TrayEntry> entry = hovered ? std::optional(hovered->first) : std::nullopt;
    if (editor.tray.hover_entry != entry) hints.editor.edit().tray.hover_entry = entry;
    write_lines(hints, editor);
    write_hover_card(hints, editor, hovered);
    write_tooltip(hints);
}

} // namespace halvoria::editor
