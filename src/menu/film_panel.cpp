/*
 * Puts a mode's title clip into a full-width card without padding that clips what sticks out, and
 * returns the card so that the caller can add to it.
 */
#include "menu/film_panel.hpp"

#include "showcase/scene_panel.hpp"
#include "veldra-engine/ui/node.hpp"

namespace halvoria::menu {

UiBuilder film_panel(UiBuilder parent, const TitleClips* film) {
    const UiBuilder frame = parent.column(
        card({.width = 100_pct, .shrink = 0, .padding = 0, .overflow = Overflow::Clip, .pick = Pick::Ignore}));
    spawn_hero_stage(frame.commands(), frame, film);
    return frame;
}

} // namespace halvoria::menu
