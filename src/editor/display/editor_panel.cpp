// The panel's docked parts: the top bar and the tray.
#include "base/i18n.hpp"
#include "course/trap.hpp"
#include "editor/display/editor_hud.hpp"
#include "editor/display/expansions.hpp"
#include "editor/display/panel_parts.hpp"
#include "editor/display/tile_card.hpp"
#include "editor/tray.hpp"
#include "editor/tray_icons.hpp"
#include "ui/kit.hpp"
#include "ui/marks.hpp"
#include "ui/palette.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-render/models/install.hpp"

#include <array>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace halvoria::editor {
namespace {

/// Logical pixels.
constexpr float top_bar_height = 64.0f;
// The hint line at 310 and the hover card at 362 pixels from the bottom are placed to clear this
// height plus the margin of 16. A taller tray needs both of them moved.
constexpr float tray_height = 282.0f;
// Parts a group of buttons in the top bar from its neighbour.
constexpr float group_spacing = 18.0f;
// Together with the row's gap of 10 this makes the pitch of 186 by which the hover card is placed
// over its tile; changing either one shifts the card away from the tile.
constexpr float tile_width = 176.0f;
// The page arrows share this height, so that the row is level.
constexpr float tile_height = 166.0f;
/// Characters of a tile's label before it is cut short.
constexpr std::size_t longest_label = 24;

// What one tab button needs: the tab it opens, the translation key of its label and the number of
// its icon.
struct TabLook {
    Tab tab;
    std::string_view key;
    std::uint32_t icon;
};

// The order here is the order on screen, and a tab without an entry has no button.
constexpr std::array<TabLook, 6> tab_looks{{
    {Tab::Crates, "work-tab-crates", tab_icon::crates},
    {Tab::Beams, "work-tab-beams", tab_icon::beams},
    {Tab::Decks, "work-tab-decks", tab_icon::decks},
    {Tab::All, "work-tab-all", tab_icon::all},
    {Tab::Traps, "work-tab-traps", tab_icon::traps},
    {Tab::Special, "work-tab-special", tab_icon::special},
}};

// Does not shrink: when the window is narrow, the title gives way and the buttons keep their
// widths.
UiBuilder group(UiBuilder bar) {
    return bar.row({.shrink = 0, .align = Align::Center, .gap = 8, .margin = {0, 0, 0, group_spacing}});
}

// Hover has to come along with the tip, because the tooltip looks only at nodes that have both.
void with_tip(UiBuilder button, std::string_view tip_key) {
    button.with(Tip{translate(tip_key)}, Hover{});
}

// Builds the bar from left to right: title, tools, sharing, and the rest. Which buttons look
// pressed is read from the editor's state now, so a change of tool or of an open panel needs a
// rebuild to show.
void top_bar(const PanelSources& from) {
    const Editor& editor = from.editor;
    const UiBuilder bar = UiBuilder::root(from.commands, card({.absolute = true,
                                                               .left = look::margin,
                                                               .top = look::margin,
                                                               .right = look::margin,
                                                               .height = top_bar_height,
                                                               .align = Align::Center,
                                                               .justify = Justify::SpaceBetween,
                                                               .padding = {10, 16}}));
    bar.with(EditorPanel{}, EditorThing{});

    // With no minimum width and its overflow clipped, a long course name is cut off here instead
    // of pushing the buttons out of the bar.
    const UiBuilder title =
        bar.column({.min_width = 0, .grow = 1, .gap = 2, .overflow = Overflow::Clip, .pick = Pick::Ignore});
    caption(title, translate("editor-title"));
    const UiBuilder lines = title.row({.align = Align::Baseline, .gap = 10, .pick = Pick::Ignore});
    // Both texts start empty and are filled by the hint system through their Line marks. That
    // system runs before the rebuild, so a new bar gets its words in the next frame.
    lines.text("", editor_text(20, 0, look::light)).with(Line{Line::CourseName});
    lines.text("", editor_text(13, 1, look::grey_blue)).with(Line{Line::SavedMark});

    const UiBuilder tools = group(bar);
    with_tip(editor_button(tools, translate("editor-build"), EditorAction{EditorAction::Tool, EditTool::Place},
                           editor.tool == EditTool::Place, 120),
             "editor-build-tip");
    with_tip(editor_button(tools, translate("editor-edit"), EditorAction{EditorAction::Tool, EditTool::Select},
                           editor.tool == EditTool::Select, 150),
             "editor-edit-tip");
    // An empty strip that sets undo and redo apart from the choice of tool.
    tools.node({.width = 14, .pick = Pick::Ignore});
    with_tip(editor_button(tools, translate("editor-undo"), Action::EditorUndo, false, 136), "editor-key-undo");
    with_tip(editor_button(tools, translate("editor-redo"), EditorAction::Redo, false, 144), "editor-key-redo");

    const UiBuilder sharing = group(bar);
    // Share, community, help and advanced are lit while their panel is open, unlike undo, redo,
    // save and leave, which have no state to show.
    with_tip(
        editor_button(sharing, translate("editor-share"), EditorAction::Share, editor.panels.community.share_open, 104),
        "editor-share-tip");
    with_tip(editor_button(sharing, translate("editor-community"), EditorAction::Community,
                           editor.panels.community.open, 136),
             "editor-community-tip");

    const UiBuilder right = group(bar);
    with_tip(editor_button(right, "?", EditorAction::Help, editor.panels.help, 50), "editor-help-tip");
    with_tip(editor_button(right, translate("editor-advanced"), EditorAction::Advanced, editor.panels.advanced, 130),
             "editor-advanced-tip");
    with_tip(editor_button(right, translate("editor-save"), Action::EditorSave, false, 136), "editor-key-save");
    // The one primary button of the bar, larger than the others. It comes from the common kit and
    // not from editor_button, and its mark is added before the tip.
    with_tip(button(right, translate("editor-test"), Action::EditorTest,
                    {.primary = true, .width = 150, .height = 44, .font_size = 18})
                 .with(Primary{}),
             "editor-test-tip");
    editor_button(right, translate("editor-leave"), Action::EditorBack, false, 120);
}

// Like editor_button but with a picture before the label. The icon and the row ignore nothing of
// the click themselves: the action sits on the chip, and the image lets the pointer through to it.
void tab_chip(const PanelSources& from, UiBuilder row, const TabLook& tab) {
    const bool selected = from.editor.tray.tab == tab.tab;
    const Color rest = selected ? look::blue : look::ice.with_alpha(0.07f);
    const UiBuilder chip = row.row({.height = 40,
                                    .align = Align::Center,
                                    .gap = 10,
                                    .padding = {0, 14, 0, 6},
                                    .border = 1,
                                    .radius = 4,
                                    .fill = rest,
                                    .border_color = look::cyan.with_alpha(selected ? 0.55f : 0.34f),
                                    .outline = hover_outline});
    chip.with(Action(EditorAction{EditorAction::Tab, tab.tab}),
              OwnGround{rest, selected ? palette::selected_hover : palette::button_hover});
    // May add an image to the assets, which is allowed here because tabs are made only during a
    // rebuild.
    chip.image(from.pictures.picture_for({PictureKind::Icon, tab.icon}, from.images, from.install),
               {.width = 28, .height = 28, .shrink = 0, .radius = 4, .overflow = Overflow::Clip, .pick = Pick::Ignore});
    chip.text(translate(tab.key), editor_text(14, 1, look::light));
}

// Typing is asked first, so the field shows that it is listening even while the text is still
// empty. A search that is set but no longer typed is shown as a filter in force.
std::string search_label(const Editor& editor) {
    if (editor.typing == Typing::Search) return translate("editor-search-typing", {{"text", editor.tray.search}});
    if (!editor.tray.search.empty()) return translate("editor-search-shown", {{"text", editor.tray.search}});
    return translate("editor-search-empty");
}

/// Without an installation only the downloaded files are there, so the whole library is not on offer.
bool offers_library(const render::Install* install) {
    // False only for an install that has data and reads it from a remote source. The first two
    // tests also keep storage() from being called without an install or without data.
    return !install || !install->data || !install->storage().from_remote_source();
}

void tabs_row(const PanelSources& from, UiBuilder tray) {
    const UiBuilder row = tray.row({.align = Align::Center, .gap = 8});
    for (const TabLook& tab : tab_looks) {
        // Only the tab for the whole library can be missing; the others are offered with any
        // install.
        if (tab.tab == Tab::All && !offers_library(from.install)) continue;
        tab_chip(from, row, tab);
    }
    // Takes up the free width, which moves the search field to the right end.
    row.spacer();
    const UiBuilder search = row.node(button_style({.width = 240}));
    search.with(Action(EditorAction::Search), Tip{translate("editor-search-tip")}, Hover{});
    search.text(search_label(from.editor), editor_text(14, 1, look::light));
}

// The view's number goes into the action, so the pill needs no name for what it selects. The
// caller compares the same number with the tray's view to light the pill.
void view_pill(UiBuilder row, std::string label, std::uint8_t view, bool selected) {
    const Color rest = selected ? look::blue : look::night.with_alpha(0.6f);
    const UiBuilder pill =
        row.node(centered({.height = 32,
                           .shrink = 0,
                           .padding = {0, 10},
                           .border = 1,
                           .radius = 16,
                           .fill = rest,
                           .border_color = selected ? look::light.with_alpha(0.55f) : look::cyan.with_alpha(0.34f),
                           .outline = hover_outline}));
    pill.with(Action(EditorAction{EditorAction::LibView, view}),
              OwnGround{rest, selected ? palette::selected_hover : palette::indigo});
    pill.text(std::move(label), editor_text(13, 1, look::light));
}

// Numbers 0 to 2 are the fixed views; the object kinds follow them in the order of their enum. The
// same numbering is stored in tray.view, so a new fixed view would shift every kind.
void library_filters(const Editor& editor, UiBuilder row) {
    view_pill(row, translate("editor-view-all"), 0, editor.tray.view == 0);
    view_pill(row, translate("editor-view-favourites"), 1, editor.tray.view == 1);
    view_pill(row, translate("editor-view-recent"), 2, editor.tray.view == 2);
    for (std::size_t kind = 0; kind < object_kind_count; ++kind) {
        // Kind 0 becomes view 3, kind 1 view 4, and so on.
        const auto view = static_cast<std::uint8_t>(kind + 3);
        view_pill(row, object_kind_key(static_cast<ObjectKind>(kind)), view, editor.tray.view == view);
    }
    row.spacer();
    button(row, "<", EditorAction{EditorAction::LibEra, -1}, {.width = 34});
    // all_eras stands for no single expansion, so it is caught before a name is looked up.
    const std::string era =
        editor.tray.era == all_eras ? translate("editor-all-expansions") : std::string(expansion_name(editor.tray.era));
    // The minimum width keeps the right arrow in place while the player steps through names of
    // different lengths.
    row.node(centered({.min_width = 200, .pick = Pick::Ignore})).text(era, editor_text(13, 1, look::light));
    button(row, ">", EditorAction{EditorAction::LibEra, 1}, {.width = 34});
    with_tip(button(row, translate("editor-favourite"), EditorAction::Favorite, {.width = 100}),
             "editor-favourite-tip");
}

void hint_row(const Editor& editor, UiBuilder tray) {
    // The minimum height holds the row open for a single line of text as well as for pills 32
    // pixels high, so the tiles below do not jump when the tab changes.
    const UiBuilder row = tray.row({.min_height = 34, .align = Align::Center, .gap = 6});
    switch (editor.tray.tab) {
    case Tab::All: library_filters(editor, row); return;
    case Tab::Traps: row.text(translate("editor-tab-traps"), editor_text(13, 1, look::grey_blue)); return;
    case Tab::Special: row.text(translate("editor-tab-special"), editor_text(13, 1, look::grey_blue)); return;
    default: row.text(translate("editor-tab-recommended"), editor_text(13, 1, look::grey_blue)); return;
    }
}

// Queues a step and not a page number. The arrow does not know the number of pages; a page past
// the end is brought back by tiles_row.
void page_arrow(UiBuilder row, std::string_view arrow, int step) {
    const UiBuilder node = row.node(centered({.width = 44,
                                              .height = tile_height,
                                              .shrink = 0,
                                              .border = 1,
                                              .radius = 4,
                                              .fill = look::ice.with_alpha(0.07f),
                                              .border_color = look::cyan.with_alpha(0.34f),
                                              .outline = hover_outline}));
    node.with(Action(EditorAction{EditorAction::BrowserPage, step}));
    node.text(std::string(arrow), editor_text(22, 1, look::light));
}

/// The badge of a library object: its expansion, marked when it is a favourite.
std::optional<std::string> tile_badge(const Editor& editor, TrayEntry entry) {
    // Crates, traps and other entries that are no library objects have no badge, and neither has
    // any entry while the library is not loaded.
    if (entry.kind != TrayEntry::Object || !editor.caches.library) return std::nullopt;
    // The binary search relies on the library being sorted by fdid in ascending order.
    const auto found = std::ranges::lower_bound(*editor.caches.library, entry.value, {}, &LibraryObject::fdid);
    // lower_bound stops at the first id that is not smaller, so a missing id lands on its
    // successor or on the end. Both mean that there is no badge.
    if (found == editor.caches.library->end() || found->fdid != entry.value) return std::nullopt;
    const std::string era(expansion_short_name(found->era));
    const bool favourite = std::ranges::find(editor.tray.favourites, entry.value) != editor.tray.favourites.end();
    return favourite ? "Fav · " + era : era;
}

/// The key of the tile's picture, if it shows one.
std::optional<PictureKey> tile(const PanelSources& from, UiBuilder row, TrayEntry entry, std::size_t slot,
                               TrayEntry chosen) {
    // The hover card asks the same function, so tile and card agree on title and picture.
    const TileCard card = tile_card(from.editor, from.data, entry);
    const bool is_chosen = entry == chosen;
    const UiBuilder node = row.column({.width = tile_width,
                                       .height = tile_height,
                                       .shrink = 0,
                                       .align = Align::Center,
                                       .gap = 4,
                                       .padding = 3,
                                       .border = is_chosen ? 2.0f : 1.0f,
                                       .radius = 6,
                                       .fill = look::ice.with_alpha(0.07f),
                                       .border_color = look::cyan.with_alpha(is_chosen ? 0.95f : 0.5f),
                                       .outline = hover_outline});
    // The slot counts within the page; the tray's page turns it into a place in the whole list.
    // Hover and TileSlot together are what the hint system searches for the hovered tile, and the
    // action carries the same slot for a click.
    node.with(Action(EditorAction{EditorAction::Tile, static_cast<int>(slot)}), Hover{},
              TileSlot{.entry = entry, .slot = slot}, OwnGround{look::ice.with_alpha(0.07f), palette::button_hover});
    // 168 is what remains of the tile's 176 after a padding of 3 and a border of 1 on each side.
    // The frame is there even without a picture, so labels stay in line.
    const UiBuilder frame = node.node(centered({.width = 168,
                                                .height = 132,
                                                .shrink = 0,
                                                .radius = 4,
                                                .overflow = Overflow::Clip,
                                                .fill = look::night.with_alpha(0.45f),
                                                .pick = Pick::Ignore}));
    if (card.picture) {
        // An icon is centred at 72 by 72 with the dark ground around it; any other picture fills
        // the frame.
        const bool icon = card.picture->kind == PictureKind::Icon;
        frame.image(from.pictures.picture_for(*card.picture, from.images, from.install),
                    {.width = icon ? 72.0f : 168.0f,
                     .height = icon ? 72.0f : 132.0f,
                     .radius = icon ? 8.0f : 0.0f,
                     .overflow = Overflow::Clip,
                     .pick = Pick::Ignore});
    }
    // Laid over the picture's upper right corner. Being absolute, it takes no room from the
    // picture.
    if (const auto badge = tile_badge(from.editor, entry)) {
        frame
            .node({.absolute = true,
                   .top = 4,
                   .right = 4,
                   .padding = {2, 6},
                   .radius = 4,
                   .fill = look::night.with_alpha(0.8f),
                   .pick = Pick::Ignore})
            .text(*badge, editor_text(11, 1, look::soft));
    }
    // The label is cut twice: by characters in short_label, and by the clipping here where 24 wide
    // letters are still too broad.
    node.text(short_label(card.title), editor_text(14, 1, is_chosen ? look::light : look::soft),
              {.max_width = tile_width - 8, .overflow = Overflow::Clip, .pick = Pick::Ignore});
    return card.picture;
}

// Lists the entries afresh for the present tab, view and search, and shows one page of them
// between the two arrows. This is also where the tray's page is brought back into range.
void tiles_row(const PanelSources& from, UiBuilder tray) {
    Editor& editor = from.editor;
    const std::vector<TrayEntry> entries = tray_tiles(editor.tray, editor.caches, from.data);
    const std::size_t last = last_page(entries.size());
    // A new search or filter can shorten the list under the present page: with nine tiles to a
    // page, page 4 of a list that now has 12 entries becomes page 1. The result is stored, because
    // the pretended hover counts from the same page.
    editor.tray.page = std::min(editor.tray.page, last);
    const UiBuilder row = tray.row({.align = Align::Center, .gap = 10});
    page_arrow(row, "<", -1);
    // Found once for the row and compared by value in each tile, so the frame marks the chosen
    // entry wherever it stands on the page.
    const TrayEntry chosen = current_tile(editor.placing, editor.tray);
    const std::size_t first = editor.tray.page * tiles_per_page;
    std::vector<PictureKey> shown;
    // The second condition ends a last page that is only partly filled; with an empty list the row
    // has nothing but its arrows.
    for (std::size_t slot = 0; slot < tiles_per_page && first + slot < entries.size(); ++slot) {
        if (const auto picture = tile(from, row, entries[first + slot], slot, chosen)) shown.push_back(*picture);
    }
    // Passes on the keys of this page in slot order, icons among them. Tiles without a picture add
    // no key.
    from.pictures.draw_first(shown);
    page_arrow(row, ">", 1);
    // Pages are counted from 0 but shown from 1. An empty list reads "1 / 1", since its last page
    // is 0.
    row.text(fmt::format("{} / {}", editor.tray.page + 1, last + 1), editor_text(13, 1, look::grey_blue));
}

// Three rows from top to bottom: tabs with the search field, filters or a hint, and the tiles. The
// tray's marks let the next refresh take it down with everything in it.
void tray(const PanelSources& from) {
    const UiBuilder tray = UiBuilder::root(from.commands, card({.absolute = true,
                                                                .left = look::margin,
                                                                .right = look::margin,
                                                                .bottom = look::margin,
                                                                .height = tray_height,
                                                                .direction = FlexDirection::Column,
                                                                .gap = 10,
                                                                .padding = {12, 14}}));
    tray.with(EditorPanel{}, EditorThing{});
    tabs_row(from, tray);
    hint_row(from.editor, tray);
    tiles_row(from, tray);
}

} // namespace

// Rounds up to whole pages and takes one off for counting from 0. With nine tiles to a page, 9
// entries give 0 and 10 give 1. Zero entries are answered first, since the unsigned subtraction
// would wrap around.
std::size_t last_page(std::size_t entries) {
    return entries == 0 ? 0 : (entries + tiles_per_page - 1) / tiles_per_page - 1;
}

// Titles of up to 24 characters stay whole. Longer ones keep their first 23 and get an ellipsis,
// so the result is never longer than 24 characters.
std::string short_label(std::string_view title) {
    // Counted in characters: a UTF-8 continuation byte starts none.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < title.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a character. Skipping them counts characters and
        // also makes sure that `at` is at the start of one when the title is cut.
        if ((static_cast<unsigned char>(title[at]) & 0xC0) == 0x80) continue;
        // Reached at the 24th character, where it has to be known whether more follow.
        if (characters == longest_label - 1) {
            std::size_t rest = 0;
            for (std::size_t more = at; more < title.size(); ++more)
                if ((static_cast<unsigned char>(title[more]) & 0xC0) != 0x80) ++rest;
            // `rest` includes the character at `at`. A title of 24 characters gives 1 and fits as
            // it is; with 25 it is 2, and the ellipsis takes the place of both.
            if (rest <= 1) return std::string(title);
            return std::string(title.substr(0, at)) + "…";
        }
        ++characters;
    }
    return std::string(title);
}

// All four parts work on the same editor, pictures and images by reference, so a page that the
// tray has brought back into range is what the later parts see.
void build_editor_panel(PanelSources sources) {
    top_bar(sources);
    tray(sources);
    side_panels(sources);
    windows(sources);
}

} // namespace halvoria::editor
