/*
 * Feeds `KeyTranslator` hand-made SDL presses, each with or without a text after it, and checks
 * the one message that comes out as a text field would see it. `press` builds the event, `typed`
 * runs it through a fresh translator, and a table pairs the inputs with the expected results.
 */
#include "veldra-engine/window/key_events.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace veldra {
namespace {

SDL_KeyboardEvent press(SDL_Scancode scancode, SDL_Keycode symbol, Uint16 modifiers) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.keysym = {.scancode = scancode, .sym = symbol, .mod = modifiers, .unused = 0};
    return event;
}

// What a text field makes of a press and the text that the system delivers after it, if any.
struct Typed {
    LogicalKey key;
    std::string text;
    bool operator==(const Typed&) const = default;
};

// No text at all means that `add_text` is not called, as when the system sends none; a text must
// join the press rather than make a second message.
Typed typed(const SDL_KeyboardEvent& event, std::optional<std::string_view> text) {
    KeyTranslator keys;
    keys.add_key(event);
    if (text) keys.add_text(*text);
    const std::vector<KeyboardInput> inputs = keys.take();
    EXPECT_EQ(inputs.size(), 1U) << "the text belongs to its key";
    return {field_key(inputs.front()), inputs.front().text};
}

TEST(KeyTranslator, ACtrlChordTypesNothingButAltGrTypesItsCharacter) {
    struct Case {
        const char* what;
        SDL_KeyboardEvent event;
        std::optional<std::string_view> text;
        Typed expected;
    };
    // AltGr may come as left Ctrl with right Alt or as KMOD_MODE, so Ctrl alone does not settle
    // that a press is a chord. Ctrl+S has its "s" from the press alone, since no text follows, and
    // 0xe4 is the code point of ä.
    const Case cases[] = {
        {"a plain letter", press(SDL_SCANCODE_S, 's', KMOD_NONE), "s", {LogicalKey::Character, "s"}},
        {"Ctrl+S, which the system gives no text",
         press(SDL_SCANCODE_S, 's', KMOD_LCTRL),
         {},
         {LogicalKey::Other, "s"}},
        {"right Ctrl with Shift", press(SDL_SCANCODE_Z, 'z', KMOD_RCTRL | KMOD_LSHIFT), {}, {LogicalKey::Other, "z"}},
        {"Ctrl with a letter that the system still types",
         press(SDL_SCANCODE_APOSTROPHE, 0xe4, KMOD_LCTRL),
         "ä",
         {LogicalKey::Other, "ä"}},
        {"Ctrl+Space", press(SDL_SCANCODE_SPACE, ' ', KMOD_LCTRL), {}, {LogicalKey::Other, ""}},
        {"AltGr+Q on a German layout under Windows",
         press(SDL_SCANCODE_Q, 'q', KMOD_LCTRL | KMOD_RALT),
         "@",
         {LogicalKey::Character, "@"}},
        {"AltGr+Q under X11", press(SDL_SCANCODE_Q, 'q', KMOD_MODE), "@", {LogicalKey::Character, "@"}},
        {"Ctrl+Backspace still erases",
         press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL),
         {},
         {LogicalKey::Backspace, ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typed(c.event, c.text), c.expected) << c.what;
}

} // namespace
} // namespace veldra
