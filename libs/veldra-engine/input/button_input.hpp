#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace veldra {

/// Which buttons of a device are held, and which went down or up in this frame.
/// Systems may write it, to fake a press or to keep one from later systems.
template <class Button>
class ButtonInput {
public:
    bool pressed(Button button) const { return held_[bit(button)]; }
    bool just_pressed(Button button) const { return went_down_[bit(button)]; }
    bool just_released(Button button) const { return went_up_[bit(button)]; }

    bool any_pressed() const { return held_.any(); }
    bool any_just_pressed() const { return went_down_.any(); }
    bool any_pressed(std::initializer_list<Button> buttons) const { return any_of(held_, buttons); }
    bool any_just_pressed(std::initializer_list<Button> buttons) const { return any_of(went_down_, buttons); }

    /// In the order of the enumeration.
    std::vector<Button> all_pressed() const { return list(held_); }
    std::vector<Button> all_just_pressed() const { return list(went_down_); }

    void press(Button button) {
        if (!pressed(button)) went_down_[bit(button)] = true;
        held_[bit(button)] = true;
    }
    void release(Button button) {
        if (pressed(button)) went_up_[bit(button)] = true;
        held_[bit(button)] = false;
    }
    void release_all() {
        went_up_ |= held_;
        held_.reset();
    }

    /// Keeps a press from later systems, and says whether there was one. The button stays held.
    bool clear_just_pressed(Button button) {
        const bool was_pressed = just_pressed(button);
        went_down_[bit(button)] = false;
        return was_pressed;
    }
    /// Forgets what went down or up; what is held stays so.
    void clear() {
        went_down_.reset();
        went_up_.reset();
    }
    /// Forgets everything about one button.
    void reset(Button button) { held_[bit(button)] = went_down_[bit(button)] = went_up_[bit(button)] = false; }
    void reset_all() { *this = {}; }

private:
    static_assert(sizeof(Button) == 1);
    using Set = std::bitset<256>;

    static std::size_t bit(Button button) { return static_cast<std::size_t>(button); }

    static bool any_of(const Set& set, std::initializer_list<Button> buttons) {
        for (const Button button : buttons) {
            if (set[bit(button)]) return true;
        }
        return false;
    }

    static std::vector<Button> list(const Set& set) {
        std::vector<Button> buttons;
        for (std::size_t index = 0; index < set.size(); ++index) {
            if (set[index]) buttons.push_back(static_cast<Button>(index));
        }
        return buttons;
    }

    Set held_;
    Set went_down_;
    Set went_up_;
};

} // namespace veldra
