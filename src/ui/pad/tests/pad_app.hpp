// The interface kit with the gamepad, and a gamepad that the tests hold in their hands.
#pragma once

#include "ui/pad/pad_plugin.hpp"
#include "ui/tests/ui_app.hpp"

#include <optional>

namespace halvoria {

class PadApp : public UiApp {
protected:
    explicit PadApp(Phase phase = Phase::Title) : UiApp(phase) {
        app.add_plugin<PadPlugin>();
        pad = connect();
    }

    Entity connect(std::optional<std::uint16_t> vendor = std::nullopt) {
        const Entity pad = world.spawn();
        world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Connected{.name = "pad", .vendor_id = vendor}});
        frame();
        return pad;
    }

    void hold(GamepadButton button, bool down = true, std::optional<Entity> which = std::nullopt) {
        world.send(GamepadInput{.gamepad = which.value_or(pad), .change = GamepadInput::Button{button, down}});
    }

    /// Presses and lets go, a frame each.
    void tap(GamepadButton button, std::optional<Entity> which = std::nullopt) {
        hold(button, true, which);
        frame();
        hold(button, false, which);
        frame();
    }

    void tilt(Vec2 stick) {
        world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Axis{GamepadAxis::LeftStickX, stick.x}});
        world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Axis{GamepadAxis::LeftStickY, stick.y}});
    }

    const PadNav& nav() const { return world.resource<PadNav>(); }
    std::optional<Entity> focused() const { return nav().focused_node; }

    /// A screen on which buttons are placed by hand.
    UiBuilder screen(Style style = {}) {
        style.pick = Pick::Ignore;
        return root(overlay(std::move(style)));
    }

    /// A button at a place, in logical pixels.
    static UiBuilder button_at(UiBuilder parent, Action action, Vec2 corner, Vec2 size = {100, 40}) {
        Style style = button_style({.width = size.x, .height = size.y});
        style.absolute = true;
        style.left = corner.x;
        style.top = corner.y;
        return parent.node(std::move(style)).with(action);
    }

    Entity pad;
};

} // namespace halvoria
