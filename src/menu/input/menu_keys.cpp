/*
 * Turns one frame's key and pad presses into a list of menu actions. menu_key_actions wraps both
 * inputs in a Presses and passes it to exactly one of three tables: an open picker goes first,
 * then the Modes page, and any other page gets the setup keys. The tables change no menu state;
 * they append to the vector in test order, so two presses in one frame can give two actions.
 * pad_presses merges the gamepads into one input of the type the tables read.
 */
#include "menu/input/menu_keys.hpp"

namespace halvoria::menu {
namespace {

using Pad = GamepadButton;

// Holds references only, so it must not outlive the inputs it was built from.
struct Presses {
    const Keyboard& keys;
    const ButtonInput<GamepadButton>& pad;

    bool key(KeyCode code) const { return keys.just_pressed(code); }
    bool confirm() const { return key(KeyCode::Enter) || pad.just_pressed(Pad::Start); }
    bool back() const { return key(KeyCode::Escape); }
    // The shoulder buttons, which the pad's hints name beside the arrows.
    bool left() const { return key(KeyCode::ArrowLeft) || pad.just_pressed(Pad::LeftShoulder); }
    bool right() const { return key(KeyCode::ArrowRight) || pad.just_pressed(Pad::RightShoulder); }
};

void picker_keys(const Presses& press, const MenuKeyContext& context, std::vector<Action>& out) {
    // One test for both, so pressing Enter and Escape in the same frame still closes the picker
    // once.
    if (press.confirm() || press.back()) out.emplace_back(Action::ClosePicker);
    if (context.picker.kind == MenuPicker::Hero) {
        if (press.left()) out.emplace_back(Action::HeroPrev);
        if (press.right()) out.emplace_back(Action::HeroNext);
    }
    if (context.picker.kind == MenuPicker::Profile) {
        const int tab = context.profile_tab;
        // Adding 6 modulo 7 is one step back without going negative: tab 0 gives 6, tab 3 gives 2.
        // If both directions are pressed in one frame, the step back wins.
        if (press.key(KeyCode::KeyQ) || press.pad.just_pressed(Pad::LeftShoulder))
            out.emplace_back(Action::ProfileTab, (tab + 6) % 7);
        else if (press.key(KeyCode::KeyE) || press.pad.just_pressed(Pad::RightShoulder))
            out.emplace_back(Action::ProfileTab, (tab + 1) % 7);
    }
}

void setup_keys(const Presses& press, const MenuKeyContext& context, std::vector<Action>& out) {
    if (press.confirm()) out.emplace_back(Action::Start);
    if (press.back()) out.emplace_back(Action::MenuBack);
    if (press.left()) out.emplace_back(Action::HeroPrev);
    if (press.right()) out.emplace_back(Action::HeroNext);
    if (press.key(KeyCode::ArrowUp)) out.emplace_back(Action::SitePrev);
    if (press.key(KeyCode::ArrowDown)) out.emplace_back(Action::SiteNext);
    for (std::size_t slot = 0; slot < slot_count; ++slot) {
        if (slot_has_menu_key(slot, context.mode, context.attacks) && press.key(context.slot_keys[slot]))
            out.emplace_back(Action::SlotNext, slot);
    }
}

void mode_keys(const Presses& press, const MenuKeyContext& context, std::vector<Action>& out) {
    constexpr std::array<std::pair<KeyCode, Mode>, 4> cards{{
        {KeyCode::Digit1, Mode::Wettkampf},
        {KeyCode::Digit2, Mode::Solo},
        {KeyCode::Digit3, Mode::Endlos},
        {KeyCode::Digit4, Mode::Wochenturm},
    }};
    for (const auto& [key, mode] : cards) {
        if (press.key(key)) out.emplace_back(Action::OpenMode, mode);
    }
    if (press.key(KeyCode::Digit5)) out.emplace_back(Action::OpenOwn);
    if (press.key(KeyCode::Digit6)) out.emplace_back(Action::Friends);
    if (press.confirm()) out.emplace_back(Action::OpenMode, context.mode);
}

} // namespace

ButtonInput<GamepadButton> pad_presses(const Query<const Gamepad>& pads) {
    ButtonInput<GamepadButton> any;
    for (auto [pad] : pads) {
        for (const GamepadButton button : pad.buttons.all_just_pressed())
            any.press(button);
    }
    return any;
}

bool slot_has_menu_key(std::size_t slot, Mode mode, bool attacks) {
    constexpr std::size_t basic_slot = 0;
    constexpr std::size_t attack_slot = 2;
    // Slots other than these two keep their key in every mode. These two have one in Wochenturm
    // whatever `attacks` says, in Wettkampf only with attacks, and in Solo and Endlos not at all.
    if (slot != basic_slot && slot != attack_slot) return true;
    return mode == Mode::Wochenturm || (mode == Mode::Wettkampf && attacks);
}

std::vector<Action> menu_key_actions(const Keyboard& keys, const ButtonInput<GamepadButton>& pad,
                                     const MenuKeyContext& context) {
    const Presses press{keys, pad};
    std::vector<Action> out;
    if (context.picker.is_open())
        picker_keys(press, context, out);
    else if (context.page == MenuScreen::Modes)
        mode_keys(press, context, out);
    else
        setup_keys(press, context, out);
    return out;
}

} // namespace halvoria::menu
