/*
 * Builds interface trees by spawning entities through commands, each wrapped in a builder so that
 * calls can be chained. Rows, columns, spacers, pictures and boxed texts go through `node`, which,
 * like `root`, adds a scroll position when the style's overflow scrolls. A text without a box is
 * spawned directly and takes no style.
 */
#include "veldra-engine/ui/builder.hpp"

#include <optional>

namespace veldra {
namespace {

std::optional<ScrollPosition> scroll_position_for(const Style& style) {
    return style.overflow == Overflow::Scroll ? std::optional(ScrollPosition{}) : std::nullopt;
}

} // namespace

UiBuilder UiBuilder::root(Commands commands, Style style) {
    // Worked out first, because the spawn moves the style away and arguments are evaluated in no
    // fixed order.
    const auto scroll = scroll_position_for(style);
    return UiBuilder(commands.spawn(std::move(style), scroll));
}

UiBuilder UiBuilder::node(Style style) const {
    const auto scroll = scroll_position_for(style);
    return UiBuilder(node_.spawn_child(std::move(style), scroll));
}

UiBuilder UiBuilder::row(Style style) const {
    // Replaces any direction that the caller's style had.
    style.direction = FlexDirection::Row;
    return node(std::move(style));
}

UiBuilder UiBuilder::column(Style style) const {
    style.direction = FlexDirection::Column;
    return node(std::move(style));
}

UiBuilder UiBuilder::centered(Style style) const {
    return node(veldra::centered(std::move(style)));
}

UiBuilder UiBuilder::spacer() const {
    return node({.grow = 1, .pick = Pick::Ignore});
}

UiBuilder UiBuilder::text(std::string value, TextStyle look) const {
    return UiBuilder(node_.spawn_child(Text{std::move(value), look}));
}

UiBuilder UiBuilder::text(std::string value, TextStyle look, Style box) const {
    // Box and text share one entity, whose builder is returned.
    return node(std::move(box)).with(Text{std::move(value), look});
}

UiBuilder UiBuilder::image(Handle<Image> picture, Style style, Color tint) const {
    return node(std::move(style)).with(ImageNode{.image = std::move(picture), .tint = tint});
}

UiBuilder UiBuilder::clear() const {
    node_.despawn_children();
    return *this;
}

Style overlay(Style style) {
    style.absolute = true;
    // Other fields, such as `z`, stay as the caller set them.
    style.left = style.top = 0;
    style.width = style.height = 100_pct;
    return style;
}

Style centered(Style style) {
    style.align = Align::Center;
    style.justify = Justify::Center;
    return style;
}

} // namespace veldra
