#pragma once

#include "base/settings.hpp"
#include "veldra-engine/input/key_code.hpp"
#include "veldra-render/actors/units/player_control.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria {

struct KeyBinding {
    /// Its name in the settings file.
    std::string_view name;
    std::string_view label_key;
    KeyCode default_key;
};

/// Ten for moving, then one for each ability slot.
inline constexpr auto key_bindings = std::to_array<KeyBinding>({
    {"forward", "set-bind-forward", KeyCode::KeyW},
    {"back", "set-bind-back", KeyCode::KeyS},
    {"turn_left", "set-bind-turn-left", KeyCode::KeyA},
    {"turn_right", "set-bind-turn-right", KeyCode::KeyD},
    {"strafe_left", "set-bind-strafe-left", KeyCode::KeyQ},
    {"strafe_right", "set-bind-strafe-right", KeyCode::KeyE},
    {"jump", "set-bind-jump", KeyCode::Space},
    {"walk", "set-bind-walk", KeyCode::ShiftLeft},
    {"descend", "set-bind-descend", KeyCode::KeyX},
    {"autorun", "set-bind-autorun", KeyCode::NumLock},
    {"kick", "set-bind-kick", KeyCode::KeyF},
    {"movement", "set-bind-movement", KeyCode::Digit1},
    {"attack", "set-bind-attack", KeyCode::Digit2},
    {"rescue", "set-bind-rescue", KeyCode::Digit3},
});

/// Resource: the key of each ability slot. It follows the settings.
struct AbilityKeys {
    std::array<KeyCode, 4> keys{KeyCode::KeyF, KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3};

    KeyCode operator[](std::size_t slot) const { return keys[slot]; }
    bool operator==(const AbilityKeys&) const = default;
};

/// The player's key for a binding, else its default.
KeyCode binding(const KeyOverrides& keys, std::string_view name);
render::ControlKeys movement_keys(const KeyOverrides& keys);
AbilityKeys ability_keys(const KeyOverrides& keys);
/// The key of every binding, in the order of `key_bindings`.
std::vector<KeyCode> bound_keys(const KeyOverrides& keys);

/// Gives a row of `key_bindings` this key. A binding that had it gets the row's old key in exchange.
void rebind(KeyOverrides& keys, std::size_t row, KeyCode key);

bool is_bindable(KeyCode key);

/// The 89 keys that a binding can take: letters, digits, F1 to F12, the modifiers and punctuation, then the number
/// block and the navigation keys.
std::vector<KeyCode> bindable_keys();

/// The bindable key of exactly this name, such as "KeyW".
std::optional<KeyCode> key_from_name(std::string_view name);

/// A key as the interface shows it: "W", "1", "Leertaste".
std::string key_name(KeyCode key);

} // namespace halvoria
