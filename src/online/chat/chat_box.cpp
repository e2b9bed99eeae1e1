/*
 * Builds the chat box as a column: a clipped area for the lines above a field that asks to open
 * the chat. Both texts start empty; the ChatLines and ChatField marks are how the panel system
 * finds them and fills them in later.
 */
#include "online/chat/chat.hpp"

#include "ui/kit.hpp"

namespace halvoria::chat {
namespace {

constexpr float text_size = 13;
/// The lines area keeps the height of all its lines, so that the box does not grow as they arrive.
constexpr float lines_height = text_size * 1.2f * shown_lines;

} // namespace

void spawn_chat_box(UiBuilder parent) {
    const UiBuilder box = parent.column({.gap = 8,
                                         .padding = {10, 12},
                                         .border = 1,
                                         .radius = 6,
                                         .fill = palette::ink.with_alpha(0.7f),
                                         .border_color = palette::border});
    box.node({.min_height = lines_height, .overflow = Overflow::Clip, .pick = Pick::Ignore})
        .text("", body_text(text_size, palette::key_text))
        .with(ChatLines{});
    // The action on this node is only a request: chat_input takes it off the UiActions list and
    // decides there whether the input opens.
    box.node({.min_height = 32,
              .align = Align::Center,
              .padding = {7, 10},
              .border = 1,
              .radius = 4,
              .overflow = Overflow::Clip,
              .fill = palette::button,
              .border_color = palette::border,
              .outline = hover_outline})
        .with(Action(Action::ChatOpen))
        .text("", body_text(text_size, palette::grey_blue))
        .with(ChatField{});
}

} // namespace halvoria::chat
