// The editor's live texts and hover help, rewritten every frame on the nodes that the panel rebuild keeps.
#pragma once

#include "editor/display/editor_hud.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/param.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-engine/ui/text.hpp"
#include "veldra-engine/window/window.hpp"

#include <optional>
#include <string>

namespace halvoria::editor {

/// What the hint line says now.
std::string hint_text(const Editor& editor);

/// The text and colour of the status chip.
struct ChipState {
    std::string text;
    Color color;
};
ChipState chip_state(const Editor& editor);

/// The tile that `HALVORIA_EDITOR_HOVER` pretends to hover: a slot number of the page, "+" allowed before it.
std::optional<std::uint64_t> pretended_slot(std::string_view text);

/// The hover card's left edge for a tile in `slot`, kept inside a window `window_width` logical pixels wide.
float hover_card_left(std::uint64_t slot, float window_width);

struct ChipHints {
    using Params = SystemParams<const render::Install*, const EditorData*, Mut<Editor>, Pictures&, Mut<Assets<Image>>,
                                const UiScale*, const Window*, Query<Mut<Text>, const Line>,
                                Query<Mut<Style>, With<ChipFrame>>, Query<Mut<Style>, With<ToastFrame>>,
                                Query<const TileSlot, const Hover>, Query<const Tip, const Hover>,
                                Query<Mut<Style>, With<HoverCard>>, Query<Mut<Text>, With<HoverName>>,
                                Query<Mut<Text>, With<HoverText>>, Query<Mut<Style>, Mut<ImageNode>, With<HoverImage>>,
                                Query<Mut<Style>, With<TipBox>>, Query<Mut<Text>, With<TipText>>>;

    const render::Install* install;
    const EditorData* data;
    Mut<Editor> editor;
    Pictures& pictures;
    /// Written only when a picture is added, so that the renderer is not told of changes every frame.
    Mut<Assets<Image>> images;
    const UiScale* scale;
    const Window* window;
    Query<Mut<Text>, const Line> lines;
    Query<Mut<Style>, With<ChipFrame>> chip;
    Query<Mut<Style>, With<ToastFrame>> toast;
    Query<const TileSlot, const Hover> tiles;
    Query<const Tip, const Hover> tips;
    Query<Mut<Style>, With<HoverCard>> card;
    Query<Mut<Text>, With<HoverName>> card_name;
    Query<Mut<Text>, With<HoverText>> card_text;
    Query<Mut<Style>, Mut<ImageNode>, With<HoverImage>> card_image;
    Query<Mut<Style>, With<TipBox>> tip_box;
    Query<Mut<Text>, With<TipText>> tip_text;
};

void editor_chip_hints(ChipHints hints);

} // namespace halvoria::editor
