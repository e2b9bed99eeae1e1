// Which keys and pad buttons the title menu answers, and with which actions.
#pragma once

#include "base/action.hpp"
#include "base/key_bindings.hpp"
#include "base/menu_state.hpp"
#include "base/race_choice.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/input/gamepad.hpp"
#include "veldra-engine/input/keyboard.hpp"

#include <cstdint>
#include <vector>

namespace halvoria::menu {

/// What decides the meaning of a key in the menu.
struct MenuKeyContext {
    MenuScreen page = MenuScreen::Modes;
    MenuPicker picker{};
    /// The tab of the profile picker.
    std::uint8_t profile_tab = 0;
    Mode mode = Mode::Wettkampf;
    /// Whether a competition is raced with attacks.
    bool attacks = true;
    AbilityKeys slot_keys{};
};

/// The pad buttons that went down in this frame on any connected gamepad.
ButtonInput<GamepadButton> pad_presses(const Query<const Gamepad>& pads);

/// The actions of this frame's presses, in the order in which the menu tests them.
std::vector<Action> menu_key_actions(const Keyboard& keys, const ButtonInput<GamepadButton>& pad,
                                     const MenuKeyContext& context);

/// Races without attacks give the Kick and attack slots no key in the menu, so that their keys stay free.
bool slot_has_menu_key(std::size_t slot, Mode mode, bool attacks);

} // namespace halvoria::menu
