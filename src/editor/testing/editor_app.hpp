/*
 * Builds a small editor world for tests and offers short steps to drive it. The constructor puts
 * in the resources, adds the plugins, spawns a camera and runs one frame. A test then usually
 * calls enter and goes on with actions, keys and the pointer. These steps run at least one frame
 * themselves, so their effect can be read right after the call.
 */
#pragma once

#include "base/action.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "base/settings.hpp"
#include "course/wanted_course.hpp"
#include "editor/editor_plugin.hpp"
#include "editor/editor_state.hpp"
#include "editor/testing/blocks.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/core_plugin.hpp"
#include "veldra-engine/window/window.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

#include <memory>
#include <optional>

// The editor in a headless app, on courses of blocks, driven by the same input messages as a window sends.
namespace halvoria::editor::testing {

struct EditorApp {
    std::unique_ptr<App> app = std::make_unique<App>(RunMode::headless(1.0 / 60.0));
    Entity camera{};

    explicit EditorApp(EditorData data = block_data()) {
        app->init_state(Phase::Title);
        app->add_plugin<RenderCorePlugin>();
        app->add_plugin<render::OrbitCameraPlugin>();
        app->insert_resource(Window{.size = {1600u, 900u}});
        app->insert_resource(std::move(data));
        app->insert_resource(Settings{.editor_intro_seen = true});
        app->insert_resource(RaceChoice{});
        app->insert_resource(course::WantedCourse{});
        app->init_resource<UiActions>();
        app->add_plugin<EditorPlugin>();
        camera = app->world().spawn(render::OrbitCamera{}, Camera{}, Transform{});
        app->update();
    }

    World& world() { return app->world(); }
    // Refers to the resource in the world itself, so a test can also change the editor's state
    // directly between frames.
    Editor& editor() { return world().edit_resource<Editor>(); }
    Phase phase() { return world().resource<State<Phase>>().get(); }

    void frames(int count = 1) { app->update(count); }

    void act(Action action) {
        world().edit_resource<UiActions>().push(action);
        frames();
    }

    void act(EditorAction action) { act(Action(action)); }

    // Runs three frames in all, one inside act and two after it.
    void enter() {
        act(Action(Action::Editor));
        frames(2);
    }

    // Press and release go out in separate frames, so that systems see the key held for one frame
    // in between.
    void key(KeyCode code, LogicalKey key = LogicalKey::Other, std::string text = "") {
        world().send(KeyboardInput{.code = code, .key = key, .text = text, .pressed = true});
        frames();
        world().send(KeyboardInput{.code = code, .key = key, .text = text, .pressed = false});
        frames();
    }

    // The key stays down until a call with false, so a modifier can span other steps.
    void hold(KeyCode code, bool down) {
        world().send(KeyboardInput{.code = code, .pressed = down});
        frames();
    }

    /// Where a world point shows on the screen, in physical pixels.
    std::optional<Vec2> on_screen(Vec3 point) {
        const Camera& view = *world().get<Camera>(camera);
        const GlobalTransform& place = *world().get<GlobalTransform>(camera);
        return view.world_to_viewport(place, point);
    }

    // Sets the window's cursor directly instead of sending a message.
    void point_at(Vec2 pixel) {
        world().edit_resource<Window>().cursor_position = pixel;
        frames();
    }

    void press(bool down) {
        world().send(MouseButtonInput{.button = MouseButton::Left, .pressed = down});
        frames();
    }

    // Takes three frames. The pointer has to move first, because the button message carries no
    // position.
    void click_at(Vec2 pixel) {
        point_at(pixel);
        press(true);
        press(false);
    }
};

} // namespace halvoria::editor::testing
