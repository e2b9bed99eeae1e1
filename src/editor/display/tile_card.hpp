// What the hover card of a tray entry says and shows.
#pragma once

#include "editor/editor_state.hpp"
#include "editor/pictures.hpp"

#include <optional>
#include <string>

namespace halvoria::editor {

struct TileCard {
    std::string title;
    std::string text;
    std::optional<PictureKey> picture;

    bool operator==(const TileCard&) const = default;
};

/// "2.5 × 1.0 m, 0.8 m high.": the longer of the two horizontal extents first, metres with one decimal.
std::string size_text(float first, float second, float height);

/// The description of a trap kind, translated.
std::string trap_text(TrapKind kind);

/// The picture that stands for a trap or a special piece.
PictureKey trap_picture(TrapKind kind);
PictureKey special_picture(Special special);

/// The card of an entry. May queue the measuring of a library model whose size is not known yet.
TileCard tile_card(Editor& editor, const EditorData& data, TrayEntry entry);

} // namespace halvoria::editor
