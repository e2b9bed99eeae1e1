/*
 * Spawns three separate root nodes that each carry the same exit marker, so leaving the title
 * removes them all. The cover and the shade, with its two gradient children, ignore picking, so
 * pointer input is left to the menu's root and what is built in it.
 */
#include "menu/input/menu_backdrop.hpp"

#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "ui/marks.hpp"
#include "ui/palette.hpp"
#include "veldra-engine/ui/builder.hpp"

namespace halvoria::menu {
namespace {

constexpr Color navy = palette::ink;

void shade_child(UiBuilder shade, Gradient gradient) {
    shade.node({.absolute = true,
                .width = 100_pct,
                .height = 100_pct,
                .gradients = {std::move(gradient)},
                .pick = Pick::Ignore});
}

} // namespace

void menu_backdrop(Commands commands) {
    const DespawnOnExit leave_with_title{Phase::Title};
    UiBuilder::root(
        commands,
        {.absolute = true, .width = 100_pct, .height = 100_pct, .fill = navy, .z = cover_layer, .pick = Pick::Ignore})
        .with(MenuCover{}, leave_with_title);

    const UiBuilder shade = UiBuilder::root(
        commands, {.absolute = true, .width = 100_pct, .height = 100_pct, .z = shade_layer, .pick = Pick::Ignore});
    shade.with(leave_with_title);
    // Darkest at the left edge with 0.82, lightest at 45 percent of the width, then slightly
    // darker again towards the right.
    shade_child(shade, linear_gradient(to_right, {{navy.with_alpha(0.82f), 0.0f},
                                                  {navy.with_alpha(0.55f), 45.0f},
                                                  {navy.with_alpha(0.62f), 100.0f}}));
    // Darkens the bottom edge and fades out at 40 percent of the height.
    shade_child(shade, linear_gradient(to_top, {{navy.with_alpha(0.75f), 0.0f}, {Color::transparent, 40.0f}}));

    UiBuilder::root(
        commands,
        {.width = 100_pct, .height = 100_pct, .direction = FlexDirection::Column, .gap = 22, .padding = {30, 40}})
        .with(MenuRoot{}, leave_with_title);
}

} // namespace halvoria::menu
