/*
 * Turns a tray entry into the title, text and picture of its hover card. tile_card picks the
 * builder by the entry's kind: built-in tiles and library objects take their sizes from the
 * editor's shape caches, while traps and special pieces are looked up by their enum value alone.
 * Nothing is kept here between calls; what lasts, such as the measuring request for an object of
 * unknown size, lies in the editor's caches.
 */
#include "editor/display/tile_card.hpp"

#include "base/i18n.hpp"
#include "course/trap.hpp"
#include "editor/display/expansions.hpp"
#include "editor/tray.hpp"
#include "editor/tray_icons.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

constexpr PictureKey model_picture(std::uint32_t fdid) {
    return {PictureKind::Model, fdid};
}

constexpr PictureKey icon_picture(std::uint32_t fdid) {
    return {PictureKind::Icon, fdid};
}

/// The saw's model, the fire totem, the rolling barrel, the jump pad, the goal pier and the mount's creature.
constexpr std::uint32_t saw_model = 943607;
constexpr std::uint32_t fire_model = 126014;
constexpr std::uint32_t roll_model = 199563;
constexpr std::uint32_t pad_model = 2967733;
constexpr std::uint32_t goal_model = 4888637;
// A creature number, not a model file: it goes with PictureKind::Creature and must not pass
// through model_picture.
constexpr std::uint32_t mount_creature = 2736;

// Binary search, so the catalogue must be sorted by ascending fdid. Null means either that no
// library is loaded or that it lacks this fdid; a result points into the catalogue and lives no
// longer than it.
const LibraryObject* catalog_entry(const Editor& editor, std::uint32_t fdid) {
    if (!editor.caches.library) return nullptr;
    const Catalog& catalog = *editor.caches.library;
    const auto found = std::ranges::lower_bound(catalog, fdid, {}, &LibraryObject::fdid);
    return found != catalog.end() && found->fdid == fdid ? &*found : nullptr;
}

TileCard object_card(Editor& editor, const EditorData& data, std::uint32_t fdid) {
    TileCard card{.picture = model_picture(fdid)};
    if (const LibraryObject* object = catalog_entry(editor, fdid)) {
        card.title = object->names[current_language() == Language::English ? 1 : 0];
        card.text = object_kind_key(object->kind) + " · " + std::string(expansion_name(object->era));
        if (object->place) card.text += " · " + *object->place;
        card.text += ". ";
    } else {
        card.title = model_info(editor.caches, data, fdid);
    }
    // Three states: no cache entry means not measured yet, an entry holding null means the model
    // could not be read, and otherwise the size is known.
    if (const auto shape = editor.caches.shapes.find(fdid); shape != editor.caches.shapes.end()) {
        if (!shape->second) {
            card.text += translate("work-unreadable");
        } else {
            if (!shape->second->stand) card.text += translate("work-decor-tile") + " ";
            // The shape's own axes have z as the height, unlike the world, where y points up.
            const Vec3 extent = shape->second->extent();
            card.text += size_text(extent.x, extent.y, extent.z);
        }
    } else {
        editor.caches.queue_measure(fdid);
        card.text += translate("work-measuring");
    }
    if (std::ranges::find(editor.tray.favourites, fdid) != editor.tray.favourites.end())
        card.text += " " + translate("work-in-favourites");
    return card;
}

TileCard built_in_card(Editor& editor, const EditorData& data, std::size_t index) {
    if (editor.tray.tiles.empty()) return {};
    // An index past the end shows the last tile. The check for an empty list above keeps size() -
    // 1 from wrapping round.
    const Tile tile = editor.tray.tiles[std::min(index, editor.tray.tiles.size() - 1)];
    std::string size;
    if (const SharedShape shape = editor.caches.shape_of(data, tile.fdid)) {
        // The size shown is that of the scaled tile: a shape of 4 by 2 by 1 at scale 0.5 reads
        // 2.0, 1.0 and 0.5.
        const Vec3 extent = shape->extent() * tile.scale;
        size = size_text(extent.x, extent.y, extent.z);
    }
    const std::string_view what = tile.tab == Tab::Beams   ? "work-what-beam"
                                  : tile.tab == Tab::Decks ? "work-what-deck"
                                                           : "work-what-hop";
    return {.title = model_info(editor.caches, data, tile.fdid),
            .text = translate(what) + " " + size,
            .picture = model_picture(tile.fdid)};
}

} // namespace

std::string size_text(float first, float second, float height) {
    return translate("work-size", {{"long", decimal_text(std::max(first, second), 1)},
                                   {"wide", decimal_text(std::min(first, second), 1)},
                                   {"high", decimal_text(height, 1)}});
}

std::string trap_text(TrapKind kind) {
    // The text's key follows from the kind's file name with the underscores taken out, so a name
    // a_b looks up work-trap-ab-text. A changed file name therefore needs a changed key.
    std::string name(course::names_of(kind).file_name);
    std::erase(name, '_');
    return translate("work-trap-" + name + "-text");
}

PictureKey trap_picture(TrapKind kind) {
    switch (kind) {
    case TrapKind::Saw:
    case TrapKind::SawPad: return model_picture(saw_model);
    case TrapKind::Spikes: return icon_picture(trap_icon::spikes);
    case TrapKind::Fire: return model_picture(fire_model);
    case TrapKind::Crumble: return icon_picture(trap_icon::crumble);
    case TrapKind::Float: return icon_picture(trap_icon::floating);
    case TrapKind::Slide: return icon_picture(trap_icon::slide);
    case TrapKind::Ice: return icon_picture(trap_icon::ice);
    case TrapKind::Wind: return icon_picture(trap_icon::wind);
    case TrapKind::Roll: return model_picture(roll_model);
    case TrapKind::Pad: return model_picture(pad_model);
    case TrapKind::Ride: return icon_picture(trap_icon::ride);
    case TrapKind::Mount: return {PictureKind::Creature, mount_creature};
    case TrapKind::Spin: return icon_picture(trap_icon::spin);
    }
    // Reached by a value without a case above. With no default label, a compiler can warn of an
    // enumerator left out.
    return model_picture(saw_model);
}

// Pieces that are also traps borrow the trap's picture, so a new picture there shows up in both
// places.
PictureKey special_picture(Special special) {
    switch (special) {
    case Special::Pad: return trap_picture(TrapKind::Pad);
    case Special::Ride: return trap_picture(TrapKind::Ride);
    case Special::Spin: return trap_picture(TrapKind::Spin);
    case Special::Mount: return trap_picture(TrapKind::Mount);
    case Special::Goal: return model_picture(goal_model);
    }
    return model_picture(goal_model);
}

TileCard tile_card(Editor& editor, const EditorData& data, TrayEntry entry) {
    // The kind decides what entry.value means: a position in the tray's tiles, a library fdid, or
    // the number of a TrapKind or a Special.
    switch (entry.kind) {
    case TrayEntry::BuiltIn: return built_in_card(editor, data, entry.value);
    case TrayEntry::Object: return object_card(editor, data, entry.value);
    case TrayEntry::Trap: {
        const auto kind = static_cast<TrapKind>(entry.value);
        return {.title = trap_kind_label(kind), .text = trap_text(kind), .picture = trap_picture(kind)};
    }
    case TrayEntry::Special: {
        const auto special = static_cast<Special>(entry.value);
        return {.title = special_name(special), .text = special_text(special), .picture = special_picture(special)};
    }
    }
    return {};
}

} // namespace halvoria::editor
