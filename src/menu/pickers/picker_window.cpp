/*
 * Builds the common frame of the pickers: a backdrop over the full parent, the window centred in
 * it, and a head row with title and close button. Callers add their content to the returned
 * window, and `picker_hint` comes last to stand at its foot.
 */
#include "menu/pickers/picker_window.hpp"

namespace halvoria::menu {

UiBuilder spawn_picker_window(UiBuilder parent, const std::string& title, float width) {
    const UiBuilder backdrop = parent.centered({.absolute = true,
                                                .left = 0,
                                                .top = 0,
                                                .width = 100_pct,
                                                .height = 100_pct,
                                                .fill = picker_colors::backdrop,
                                                .z = picker_layer});
    // The fill is set after `card` has returned, so that the pickers' own colour is the one that
    // holds.
    Style frame = card({.width = width, .direction = FlexDirection::Column, .gap = 14, .padding = 24});
    frame.fill = picker_colors::window;
    const UiBuilder window = backdrop.node(std::move(frame));
    const UiBuilder head = window.row({.align = Align::Center, .justify = Justify::SpaceBetween});
    head.text(title, body_text(30, picker_colors::light));
    button(head, translate("menu-close"), Action::ClosePicker, {.width = 140, .height = 40, .font_size = 14});
    return window;
}

// Only the keyboard text differs by picker; the gamepad text is the same for all.
UiBuilder picker_hint(UiBuilder window, std::string_view keys_text_key) {
    return dual_text(window, translate(keys_text_key), translate("menu-picker-pad"), 13);
}

} // namespace halvoria::menu
