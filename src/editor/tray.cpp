/*
 * Decides what the tray offers on each tab and what the entries are called. rebuild_tiles fills
 * the list of built-in tiles and their names for the site; tray_tiles turns the open tab and the
 * search into entries, and current_tile describes the present choice in the same form. The number
 * in an entry depends on its kind: an index into tray.tiles for BuiltIn, an enum value for Trap
 * and Special, a model's fdid for Object. Because of that index, BuiltIn entries from before a
 * rebuild may not fit after it.
 */
#include "editor/tray.hpp"

#include "base/i18n.hpp"
#include "combat/traps.hpp"
#include "course/model_lists.hpp"
#include "course/site.hpp"
#include "course/theme.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

namespace halvoria::editor {
namespace {

bool passes(const std::string& name, const std::string& search) {
    return search.empty() || to_lower(name).find(to_lower(search)) != std::string::npos;
}

void add_tiles(std::vector<Tile>& tiles, std::set<std::uint32_t>& seen, course::ModelList list, Tab tab) {
    for (const course::ModelChoice& choice : list) {
        // The first list that holds a model keeps it: one that is in both crates and beams gets a
        // tile under Crates alone, since add_set goes through the crates first.
        if (!seen.insert(choice.fdid).second) continue;
        // The start scale is the middle of the model's range: 0.5 to 1.5 gives 1.0.
        tiles.push_back({.fdid = choice.fdid, .scale = (choice.scale_min + choice.scale_max) / 2.0f, .tab = tab});
    }
}

void add_set(std::vector<Tile>& tiles, std::set<std::uint32_t>& seen, const course::PieceSet& set) {
    add_tiles(tiles, seen, set.crates, Tab::Crates);
    add_tiles(tiles, seen, set.beams, Tab::Beams);
    add_tiles(tiles, seen, set.decks, Tab::Decks);
}

} // namespace

std::optional<SpecialModel> special_model(Special special) {
    switch (special) {
    case Special::Pad: return SpecialModel{course::launch_pad_model, 0.32f};
    case Special::Ride:
    case Special::Spin: return SpecialModel{1590841, 1.0f};
    case Special::Goal: return SpecialModel{course::dock_model, 0.35f};
    case Special::Mount: return std::nullopt;
    }
    return std::nullopt;
}

namespace {
// Indexed with the value of Special, so the order must follow that enum. special_text adds "-text"
// to the same key, so a new key needs a second text as well.
constexpr std::array<std::string_view, 5> special_keys{"work-special-pad", "work-special-ride", "work-special-spin",
                                                       "work-special-mount", "work-special-goal"};
}

std::string special_name(Special special) {
    return translate(special_keys[static_cast<std::size_t>(special)]);
}

std::string special_text(Special special) {
    return translate(std::string(special_keys[static_cast<std::size_t>(special)]) + "-text");
}

std::string tab_fallback(Tab tab) {
    switch (tab) {
    case Tab::Crates: return translate("work-piece-crate");
    case Tab::Beams: return translate("work-piece-beam");
    case Tab::Decks: return translate("work-piece-deck");
    case Tab::All: return translate("work-piece-object");
    case Tab::Traps: return translate("work-piece-trap");
    case Tab::Special: return translate("work-piece");
    }
    return translate("work-piece");
}

std::string trap_kind_label(TrapKind kind) {
    return combat::trap_title(kind);
}

void rebuild_tiles(Editor& editor, const EditorData& data) {
    editor.caches.names.clear();
    std::vector<Tile> tiles;
    std::set<std::uint32_t> seen;
    const course::Site& site = course::site_row(editor.course.site);
    // The theme's set goes first, so its tab and scale win for a model that the general pieces
    // hold too. A site without a theme or set still gets the general pieces.
    if (site.theme && site.theme->piece_set) add_set(tiles, seen, *site.theme->piece_set);
    add_set(tiles, seen, course::general_pieces);
    editor.tray.tiles = std::move(tiles);

    std::map<std::string, int> uses;
    for (const Tile& tile : editor.tray.tiles) {
        const std::string fallback = tab_fallback(tile.tab);
        std::string name = data.name_of ? data.name_of(tile.fdid, fallback) : fallback;
        if (name.empty()) name = fallback;
        // Counts across all tabs in tile order: if two tiles are called Crate, the first keeps the
        // plain name and the second becomes Crate 2.
        const int count = ++uses[name];
        editor.caches.names[tile.fdid] = count == 1 ? name : fmt::format("{} {}", name, count);
    }
    // Keeps the choice inside the new list: with 12 tiles a choice of 20 becomes 11. An empty list
    // needs its own case, as size() - 1 would wrap round to a huge number.
    editor.placing.tile = editor.tray.tiles.empty() ? 0 : std::min(editor.placing.tile, editor.tray.tiles.size() - 1);
}

std::vector<TrayEntry> tray_tiles(EditorTray& tray, EditorCaches& caches, const EditorData& data) {
    std::vector<TrayEntry> entries;
    switch (tray.tab) {
    case Tab::Crates:
    case Tab::Beams:
    case Tab::Decks:
        for (std::size_t index = 0; index < tray.tiles.size(); ++index) {
            const Tile& tile = tray.tiles[index];
            if (tile.tab == tray.tab && passes(model_info(caches, data, tile.fdid), tray.search))
                entries.push_back({TrayEntry::BuiltIn, static_cast<std::uint32_t>(index)});
        }
        break;
    case Tab::Traps:
        for (const TrapKind kind : tray_traps) {
            if (passes(trap_kind_label(kind), tray.search))
                entries.push_back({TrayEntry::Trap, static_cast<std::uint32_t>(kind)});
        }
        break;
    case Tab::Special:
        for (const Special special : tray_specials) {
            if (passes(special_name(special), tray.search))
                entries.push_back({TrayEntry::Special, static_cast<std::uint32_t>(special)});
        }
        break;
    case Tab::All: {
        // Without a library the tab stays empty. Otherwise the search goes to library_models
        // together with the other filters, so passes is not used here.
        if (!caches.library || caches.library->empty()) break;
        const auto models = library_models(*caches.library,
                                           {.view = tray.view,
                                            .era = tray.era,
                                            .search = tray.search,
                                            .favourites = tray.favourites,
                                            .recent = tray.recent},
                                           tray.library_list);
        for (const std::uint32_t fdid : *models)
            entries.push_back({TrayEntry::Object, fdid});
        break;
    }
    }
    return entries;
}

TrayEntry current_tile(const EditorPlacing& placing, const EditorTray& tray) {
    switch (placing.pick_kind) {
    case PickKind::Trap: return {TrayEntry::Trap, placing.pick_item};
    case PickKind::Special: return {TrayEntry::Special, placing.pick_item};
    case PickKind::Tile: break;
    }
    if (placing.tile < tray.tiles.size() && tray.tiles[placing.tile].tab == Tab::All)
        return {TrayEntry::Object, tray.tiles[placing.tile].fdid};
    // With an empty tray this can be BuiltIn 0, which no tile stands behind, so a reader has to
    // check the index against tray.tiles.
    return {TrayEntry::BuiltIn, static_cast<std::uint32_t>(placing.tile)};
}

} // namespace halvoria::editor
