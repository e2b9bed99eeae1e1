#include "menu/film_panel.hpp"

#include "showcase/title_clips.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/ui/node.hpp"

namespace halvoria::menu {

UiBuilder film_panel(UiBuilder parent, const TitleClips* film) {
    const UiBuilder frame =
        parent.node(card({.width = 100_pct,
                          .height = 225,
                          .shrink = 0,
                          .overflow = Overflow::Clip,
                          .gradients = {linear_gradient(to_bottom, {{palette::indigo, 0}, {palette::ink, 100}})},
                          .pick = Pick::Ignore}));
    const UiBuilder picture =
        frame.node({.absolute = true, .left = 0, .top = 0, .right = 0, .bottom = 0, .pick = Pick::Ignore});
    if (film) picture.with(ImageNode{.image = film->poster});
    picture.node(
        {.absolute = true,
         .left = 0,
         .right = 0,
         .bottom = 0,
         .height = 50_pct,
         .gradients = {linear_gradient(to_top, {{palette::ink.with_alpha(0.9f), 0}, {Color::transparent, 100}})},
         .pick = Pick::Ignore});
    const UiBuilder caption_row =
        frame.row({.absolute = true, .left = 14, .bottom = 12, .align = Align::Center, .gap = 8, .pick = Pick::Ignore});
    caption_row.node({.width = 8, .height = 8, .radius = 4, .fill = palette::cyan, .pick = Pick::Ignore});
    caption_row.text(to_upper(translate("show-how-it-works")), label_text(12));
    return frame;
}

} // namespace halvoria::menu
