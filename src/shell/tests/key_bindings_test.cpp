/*
 * Checks how key bindings are resolved: an override counts only if it names a bindable key
 * exactly, otherwise the row's default holds. Rebinding swaps keys between two rows, and key names
 * follow the German layout. Overrides map a binding's name to a key's name as text, while `rebind`
 * takes the row's index in `key_bindings`, so its numbers here depend on the order of that table.
 */
#include "base/key_bindings.hpp"

#include <gmock/gmock.h>

#include "base/i18n.hpp"
#include "shell/tests/language_scope.hpp"

namespace halvoria {
namespace {

using enum KeyCode;

TEST(KeyBindings, WithoutOverridesEveryBindingHasItsDefault) {
    const KeyOverrides none;
    for (const KeyBinding& row : key_bindings)
        EXPECT_EQ(binding(none, row.name), row.default_key) << row.name;
    EXPECT_EQ(binding(none, "fly"), KeyW);
    EXPECT_EQ(ability_keys(none).keys, (std::array{KeyF, Digit1, Digit2, Digit3}));
}

TEST(KeyBindings, OnlyTheExactNameOfABindableKeyOverrides) {
    const KeyOverrides keys{{"forward", "KeyZ"}, {"jump", "space"}, {"walk", "AltRight"},
                            {"kick", "Space "},  {"fly", "KeyF"},   {"rescue", "F12"}};
    EXPECT_EQ(binding(keys, "forward"), KeyZ);
    EXPECT_EQ(binding(keys, "jump"), Space);
    // `AltRight` is a real key but not a bindable one, so walking keeps its default; the trailing
    // blank in "Space " makes the kick's override fail in the same way.
    EXPECT_EQ(binding(keys, "walk"), ShiftLeft);
    EXPECT_EQ(binding(keys, "kick"), KeyF);
    EXPECT_EQ(binding(keys, "rescue"), F12);
    EXPECT_EQ(movement_keys(keys).forward, KeyZ);
}

TEST(KeyBindings, TheBindableKeysAreThoseOfTheTable) {
    const std::vector<KeyCode> keys = bindable_keys();
    EXPECT_EQ(keys.size(), 89u);
    EXPECT_EQ(keys.front(), KeyA);
    // The indices pin the order of the table: 36 keys come before F1, and the twelve from F1 to
    // F12 come before Space.
    EXPECT_EQ(keys[36], F1);
    EXPECT_EQ(keys[48], Space);
    EXPECT_EQ(keys.back(), PageDown);
    // A key that cannot be bound must be refused in both directions, by its code and by its name.
    for (const KeyCode key : {AltRight, Enter, Escape, Backspace, SuperLeft, F13, NumpadAdd, Unidentified}) {
        EXPECT_FALSE(is_bindable(key)) << key_code_name(key);
        EXPECT_FALSE(key_from_name(key_code_name(key)));
    }
    for (const KeyCode key : keys)
        EXPECT_EQ(key_from_name(key_code_name(key)), key);
}

TEST(KeyBindings, ABoundKeyChangesPlacesWithTheRowThatHadIt) {
    KeyOverrides keys;
    // Jump takes W from forward, and forward receives Space, the key that jump had until then.
    rebind(keys, 6, KeyW); // jump
    EXPECT_EQ(binding(keys, "jump"), KeyW);
    EXPECT_EQ(binding(keys, "forward"), Space);

    rebind(keys, 11, KeyF); // movement takes the kick's key
    EXPECT_EQ(binding(keys, "movement"), KeyF);
    EXPECT_EQ(binding(keys, "kick"), Digit1);
    // Each of the two swaps stored an override for both of its rows, 2 + 2 = 4.
    EXPECT_EQ(keys.size(), 4u);
}

TEST(KeyBindings, KeysAreNamedAsOnAGermanKeyboard) {
    struct Case {
        KeyCode key;
        const char* english;
        const char* german;
    };
    // A key code stands for a place on the keyboard, named after the US layout. `KeyY` lies where
    // a German keyboard has Z, so it shows as "Z" in both languages; only names that are words,
    // such as Space, are translated.
    for (const auto& [key, english, german] : {
             Case{KeyQ, "Q", "Q"},
             Case{KeyY, "Z", "Z"},
             Case{KeyZ, "Y", "Y"},
             Case{Digit7, "7", "7"},
             Case{Numpad7, "Numpad7", "Numpad7"},
             Case{F11, "F11", "F11"},
             Case{Escape, "Escape", "Escape"},
             Case{AltLeft, "Alt", "Alt"},
             Case{Space, "Space", "Leertaste"},
             Case{ShiftRight, "Right Shift", "Umschalt rechts"},
             Case{ArrowUp, "Up Arrow", "Pfeil hoch"},
         }) {
        {
            const LanguageScope scope(Language::English);
            EXPECT_EQ(key_name(key), english);
        }
        const LanguageScope scope(Language::German);
        EXPECT_EQ(key_name(key), german);
    }
}

} // namespace
} // namespace halvoria
