/*
 * Turns button placeholders and mouse hints into wording for the connected gamepad. Text can pass
 * through two stages: `pad_words` swaps mouse and keyboard words for placeholders such as "{A}",
 * and `fill_placeholders` replaces those with the names from `pad_button_name`, which depend on
 * `PadNav::playstation`. Ability slots take the same names through `slot_button`, but only while
 * the gamepad is active.
 */
#include "ui/pad/glyphs.hpp"

#include "base/i18n.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

namespace halvoria {
namespace {

using enum GamepadButton;

// The braces are part of the match, so "{B}" is not found inside "{LB}".
constexpr auto placeholders = std::to_array<std::pair<std::string_view, GamepadButton>>({
    {"{A}", South},
    {"{B}", East},
    {"{X}", West},
    {"{Y}", North},
    {"{LB}", LeftShoulder},
    {"{RB}", RightShoulder},
    {"{Start}", Start},
});

/// Rewords the hints of one language. An input is replaced only where the word for what it does follows.
std::string reword_hints(std::string text, Language language) {
    // Both halves come from the translations; if either is missing the hint stays as it is, since
    // a search for half a phrase would hit unrelated text.
    const auto reword = [&](std::string_view input, std::string_view glyph, std::string_view word_key) {
        const std::string word = translate_in(language, word_key).value_or("");
        if (input.empty() || word.empty()) return;
        text = replace_all(text, fmt::format("{} {}", input, word), fmt::format("{} {}", glyph, word));
    };
    const std::string click = translate_in(language, "pad-words-click").value_or("");
    reword(click, "{A}", "pad-words-change");
    reword(click, "{A}", "pad-words-choose");
    reword("‹ ›", "{LB} {RB}", "pad-words-browse");
    reword("Esc", "{B}", "pad-words-close");
    return text;
}

} // namespace

// A button without a case gives "?", so text built from the result is not left with a gap.
std::string pad_button_name(GamepadButton button, const PadNav& pad) {
    const bool sony = pad.playstation;
    switch (button) {
    case South: return sony ? translate("pad-cross") : "A";
    case East: return sony ? translate("pad-circle") : "B";
    case North: return sony ? translate("pad-triangle") : "Y";
    case West: return sony ? translate("pad-square") : "X";
    case LeftShoulder: return sony ? "L1" : "LB";
    case RightShoulder: return sony ? "R1" : "RB";
    case LeftTrigger: return sony ? "L2" : "LT";
    case RightTrigger: return sony ? "R2" : "RT";
    case Select: return sony ? "Share" : translate("pad-view");
    case Start: return sony ? "Options" : translate("pad-menu");
    case DPadUp:
    case DPadDown:
    case DPadLeft:
    case DPadRight: return translate("pad-dpad");
    default: return "?";
    }
}

std::string fill_placeholders(std::string_view text, const PadNav& pad) {
    std::string filled(text);
    for (const auto& [placeholder, button] : placeholders) {
        if (filled.contains(placeholder)) filled = replace_all(filled, placeholder, pad_button_name(button, pad));
    }
    return filled;
}

// The language of `text` is not passed in, so both wordings are tried in turn. The result still
// holds placeholders for `fill_placeholders`.
std::string pad_words(std::string_view text) {
    const std::string german = reword_hints(std::string(text), Language::German);
    return replace_all(reword_hints(german, Language::English), "Esc: ", "{B}: ");
}

// `at` throws `std::out_of_range` for a slot of 4 or more.
GamepadButton slot_button(std::size_t slot) {
    constexpr std::array buttons{West, North, East, RightShoulder};
    return buttons.at(slot);
}

std::string bound_key_label(std::size_t slot, const AbilityKeys& keys, const PadNav& pad) {
    return pad.active ? pad_button_name(slot_button(slot), pad) : key_name(keys[slot]);
}

} // namespace halvoria
