/*
 * Builds the scene panel's nodes from top to bottom: title chip, picture, caption and a row of two
 * clock lines, with the tower layer laid over the picture. The texts start empty, and marker
 * components let `write_scene_texts` and `play_scene_picture` find the nodes and fill them later.
 */
#include "showcase/scene_panel.hpp"

#include "showcase/clip_frames.hpp"
#include "showcase/week_cards.hpp"
#include "ui/kit.hpp"
#include "ui/palette.hpp"

namespace halvoria {
namespace {

/// The title chip's height and the room above and below it, in pixels; the tower cards start below it.
constexpr float title_height = 22;
constexpr float title_margin = 8;
// Shared by the picture and the tower layer: both take the panel's full width, so one ratio gives
// them one height.
constexpr float picture_aspect = float(clip_frame_size.x) / float(clip_frame_size.y);

const TextShadow panel_shadow{.offset = Vec2(1.0f, 1.5f), .color = palette::ink.with_alpha(0.9f)};

TextStyle shadowed(TextStyle look) {
    look.shadow = panel_shadow;
    return look;
}

Style title_style() {
    return {.height = title_height,
            .align_self = Align::Start,
            .align = Align::Center,
            .justify = Justify::Center,
            .margin = Edges(title_margin, 12),
            .padding = Edges(0, 9),
            .border = 1,
            .radius = 4,
            .fill = palette::ink.with_alpha(0.8f),
            .border_color = palette::cyan.with_alpha(0.55f),
            .outline = {.width = 1, .offset = 1, .color = palette::ink.with_alpha(0.5f)},
            .shadow = {.offset = Vec2(0, 2), .blur = 6, .color = Color::black.with_alpha(0.5f)},
            .pick = Pick::Ignore};
}

/// The tower cards cover the picture, below the title chip.
Style towers_style() {
    // Being absolute, the layer takes no room among the panel's other nodes. Its top is 22 + 2 * 8
    // = 38 pixels, the chip with its margins, so the chip must stay the first node and the picture
    // the second.
    return {.absolute = true,
            .left = 0,
            .top = title_height + 2 * title_margin,
            .width = 100_pct,
            .aspect_ratio = picture_aspect,
            .direction = FlexDirection::Row,
            .gap = {8, 8},
            .padding = Edges(12),
            .gradients = {linear_gradient(to_bottom, {{palette::ink.with_alpha(0.85f), 0}, {palette::indigo, 100}})},
            .pick = Pick::Ignore};
}

} // namespace

void spawn_hero_stage(Commands commands, Entity parent, const TitleClips* clips) {
    const UiBuilder panel(commands, parent);

    panel.node(title_style()).text("", shadowed(label_text(12, palette::cyan))).with(SceneTitle{});

    // With null `clips` the handle starts empty, and `play_scene_picture` replaces it once it
    // differs from the image wanted. `shrink = 0` keeps a short panel from squeezing the picture's
    // height.
    panel
        .node(
            {.width = 100_pct, .aspect_ratio = picture_aspect, .shrink = 0, .fill = palette::ink, .pick = Pick::Ignore})
        .with(ImageNode{.image = clips ? clips->poster : Handle<Image>{}}, ScenePicture{});

    panel.node(towers_style()).with(Visibility::Hidden, Towers{});

    panel
        .node({.width = 100_pct,
               .padding = Edges(10, 14),
               .gradients = {linear_gradient(to_bottom, {{palette::indigo.with_alpha(0.95f), 0}, {palette::ink, 100}})},
               .pick = Pick::Ignore})
        .text("", shadowed(body_text(13, palette::off_white)))
        .with(SceneCaption{});

    const UiBuilder times = panel.row({.width = 100_pct,
                                       .justify = Justify::SpaceBetween,
                                       .padding = Edges(0, 14),
                                       .fill = palette::ink,
                                       .pick = Pick::Ignore});
    // Order matters: `write_scene_texts` goes by spawn order, so the off-white line gets the
    // player's time and the pale cyan one the ghost's.
    for (const Color colour : {palette::off_white, palette::pale_cyan})
        times.text("", shadowed(label_text(15, colour)), {.pick = Pick::Ignore}).with(SceneTimes{});
}

} // namespace halvoria
