// An app with the interface kit and a window, in which the tests play the user.
#pragma once

#include "base/action.hpp"
#include "base/phase.hpp"
#include "ui/kit.hpp"
#include "ui/ui_plugin.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/window/window.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace halvoria {

class UiApp : public testing::Test {
protected:
    explicit UiApp(Phase phase = Phase::Title) {
        app.init_state(phase).add_plugin<UiPlugin>();
        // The size for which the screens are drawn, so that a logical pixel is a physical one.
        world.edit_resource<Window>().size = {1920, 1040};
    }

    UiBuilder root(Style style = {}) { return UiBuilder::root(world.commands(), std::move(style)); }

    void frame(int frames = 1) {
        world.flush();
        app.update(frames);
    }

    void point_at(Vec2 where) {
        world.edit_resource<Window>().cursor_position = where;
        frame();
    }

    void click_at(Vec2 where, MouseButton button = MouseButton::Left) {
        point_at(where);
        world.send(MouseButtonInput{button, true});
        frame();
        world.send(MouseButtonInput{button, false});
        frame();
    }

    void press_key(KeyCode key) {
        world.send(KeyboardInput{.code = key, .pressed = true});
        frame();
        world.send(KeyboardInput{.code = key, .pressed = false});
    }

    std::vector<Action> take_actions() { return world.edit_resource<UiActions>().take(); }

    /// The sound kits requested and not yet played.
    std::vector<std::uint32_t> sounds() {
        std::vector<std::uint32_t> kits;
        for (auto [sound] : world.query<const render::PlaySound>().in_spawn_order())
            kits.push_back(sound.kit);
        return kits;
    }

    const Style& style(Entity node) const { return *world.get<Style>(node); }
    Rect rect(Entity node) const { return world.get<ComputedNode>(node)->logical_rect(); }

    App app;
    World& world = app.world();
};

} // namespace halvoria
