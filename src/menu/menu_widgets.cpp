/*
 * Builds the pieces that menu screens are put together from: pickable cards, chips, best-time
 * texts and shaded covers. A card's resting fill and the `OwnGround` that `action_card` attaches
 * both come from `card_grounds`, so they agree. Covers go through `cover_picture`, which
 * `spawn_gradient_panel` calls with a full-width style.
 */
#include "menu/menu_widgets.hpp"

#include "showcase/picture_marks.hpp"
#include "veldra-base/time_text.hpp"
#include "veldra-engine/ui/node.hpp"

namespace halvoria::menu {
namespace {

/// Shown until the cover picture has arrived.
constexpr Color cover_ground = Color::srgb(0.07f, 0.07f, 0.10f);
/// Of the picture's height, from its bottom edge.
constexpr float cover_shade_share = 45.0f;

} // namespace

OwnGround card_grounds() {
    return {.rest = palette::ink.with_alpha(0.86f), .hover = palette::indigo};
}

// Overwrites border, radius, overflow, fill, border colour and outline, whatever the caller set;
// sizes, direction and flex factors pass through.
Style choice_card(Style style) {
    style.border = 2;
    style.radius = 10;
    style.overflow = Overflow::Clip;
    style.fill = card_grounds().rest;
    style.border_color = palette::border;
    style.outline = hover_outline;
    return style;
}

UiBuilder action_card(UiBuilder parent, float width, Length height, Action action) {
    return parent.node(choice_card({.width = width, .height = height, .direction = FlexDirection::Column}))
        .with(action, card_grounds(), Hover{});
}

UiBuilder tab_button(UiBuilder parent, std::string_view label, bool selected) {
    const UiBuilder chip =
        parent.node({.padding = {3, 8},
                     .border = 1,
                     .radius = 5,
                     .fill = selected ? palette::cyan.with_alpha(0.16f) : palette::ink.with_alpha(0.6f),
                     .border_color = selected ? palette::cyan : palette::border,
                     .pick = Pick::Ignore});
    TextStyle look = body_text(12, selected ? palette::off_white : palette::key_text);
    look.wrap = TextWrap::None;
    chip.text(std::string(label), look);
    return chip;
}

// The key is copied into a string because a map with the default ordering cannot be searched by
// `string_view`.
std::string best_time_text(const std::map<std::string, float>& best_times, std::string_view key) {
    const auto found = best_times.find(std::string(key));
    return found == best_times.end() ? std::string("\u2013") : race_time_text(found->second);
}

// Replaces the fill and pick of `area`. The image node starts empty and carries just the cover's
// name. The shade is positioned absolutely, so it takes no room from children added later; on a
// cover 168 pixels high it reaches 75.6 pixels up, fading from dark to clear.
UiBuilder cover_picture(UiBuilder parent, std::string_view cover, Style area) {
    area.fill = cover_ground;
    area.pick = Pick::Ignore;
    const UiBuilder picture = parent.node(std::move(area)).with(ImageNode{}, CoverArt{std::string(cover)});
    picture.node(
        {.absolute = true,
         .left = 0,
         .right = 0,
         .bottom = 0,
         .height = percent(cover_shade_share),
         .gradients = {linear_gradient(to_top, {{palette::ink.with_alpha(0.85f), 0}, {Color::transparent, 100}})},
         .pick = Pick::Ignore});
    return picture;
}

UiBuilder spawn_gradient_panel(UiBuilder parent, std::string_view cover, float height) {
    return cover_picture(parent, cover, {.width = 100_pct, .height = height});
}

} // namespace halvoria::menu
