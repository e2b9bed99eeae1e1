/*
 * Feeds hand-made keyboard messages and camera input to the editor's input functions and checks
 * what they turn into. Keys become actions through `keys_to_actions`, typed text goes into the
 * active field through `type_text`, and `camera_step` changes the orbit and the editor's placing
 * state. Most tests call these functions directly. The one on modifiers runs an app, because it
 * depends on the order of messages within a frame.
 */
#include "editor/camera_control.hpp"
#include "editor/editor_input.hpp"
#include "editor/testing/blocks.hpp"
#include "veldra-engine/app/app.hpp"

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

// The key code is `KeyA` whatever the text is, so a test that uses this can only pass if the code
// under test goes by the text.
KeyboardInput typed(std::string text) {
    return {.code = KeyCode::KeyA, .key = LogicalKey::Character, .text = std::move(text)};
}

KeyboardInput named_key(LogicalKey key) {
    return {.key = key};
}

TEST(EditorKeys, ShortcutsByKeyAndModifier) {
    struct Case {
        std::vector<KeyCode> held;
        std::vector<KeyCode> pressed;
        std::vector<EditorAction> acts;
        std::vector<Action> queued;
    };
    using A = EditorAction;
    // Two keys for the same act in one frame count once: Delete with Backspace gives one `Delete`,
    // and H with F1 gives one `Help`. Ctrl+Backspace gives nothing at all.
    const std::vector<Case> cases{
        {{KeyCode::ControlLeft}, {KeyCode::KeyZ}, {A::Undo}, {}},
        {{KeyCode::ControlLeft, KeyCode::ShiftRight}, {KeyCode::KeyZ}, {A::Redo}, {}},
        {{KeyCode::ControlRight}, {KeyCode::KeyY}, {A::Redo}, {}},
        {{}, {KeyCode::Delete, KeyCode::Backspace}, {A::Delete}, {}},
        {{KeyCode::ControlLeft}, {KeyCode::Backspace}, {}, {}},
        {{}, {KeyCode::KeyF}, {A::FrameAll}, {}},
        {{KeyCode::ControlLeft}, {KeyCode::KeyF}, {A::Search}, {}},
        {{}, {KeyCode::KeyC}, {A::Focus}, {}},
        {{KeyCode::ControlLeft}, {KeyCode::KeyC}, {}, {Action::EditorCopy}},
        {{KeyCode::ShiftLeft}, {KeyCode::F5}, {A::TestHere}, {}},
        {{}, {KeyCode::F5}, {}, {Action::EditorTest}},
        {{}, {KeyCode::KeyH, KeyCode::F1}, {A::Help}, {}},
        {{KeyCode::ShiftLeft}, {KeyCode::KeyT}, {{A::TrapStep, -1}}, {}},
    };
    for (const Case& c : cases) {
        Keyboard keys;
        for (const KeyCode code : c.held)
            keys.press(code);
        // Ends the frame in which the modifiers went down. They stay held, but only the keys
        // pressed after this count as new.
        keys.clear();
        for (const KeyCode code : c.pressed)
            keys.press(code);
        KeyActions frame;
        keys_to_actions(keys, {}, frame);
        // The first pressed key names the failing case in the output, so no case may have an empty
        // `pressed` list.
        EXPECT_EQ(frame.acts, c.acts) << static_cast<int>(c.pressed.front());
        EXPECT_EQ(frame.queued, c.queued) << static_cast<int>(c.pressed.front());
    }

    // "+" and "[" come from the typed text, so that they follow the keyboard layout and its repeats.
    KeyActions frame;
    // Two "+" in one frame are two steps, unlike a held shortcut key. "ab" matches no sign and
    // adds nothing.
    keys_to_actions(Keyboard{}, std::vector{typed("+"), typed("+"), typed("["), typed("ab")}, frame);
    EXPECT_EQ(frame.acts, (std::vector<EditorAction>{{A::Grow, 1}, {A::Grow, 1}, {A::PieceStep, -1}}));
}

TEST(EditorKeys, AShortcutCountsByItsModifiersAsItWentDownOncePerPress) {
    App app;
    World& world = app.world();
    // One frame: the messages go through the engine's input stage, as the window's would.
    const auto frame_of = [&](const std::vector<KeyboardInput>& messages) {
        // The messages have to be sent before the update, which brings the `Keyboard` resource up
        // to date. They are also handed to `keys_to_actions` itself. The app outlives the call, so
        // a key left down stays down for the next frame.
        for (const KeyboardInput& message : messages)
            world.send(message);
        app.update();
        KeyActions frame;
        keys_to_actions(world.resource<Keyboard>(), messages, frame);
        return frame;
    };
    const auto down = [](KeyCode code) { return KeyboardInput{.code = code}; };
    const auto up = [](KeyCode code) { return KeyboardInput{.code = code, .pressed = false}; };
    const auto held = [](KeyCode code) { return KeyboardInput{.code = code, .repeat = true}; };
    using A = EditorAction;
    using K = KeyCode;

    EXPECT_EQ(frame_of({down(K::ControlLeft), down(K::KeyS), up(K::KeyS), up(K::ControlLeft)}).queued,
              std::vector<Action>{Action::EditorSave})
        << "pressed and let go within one frame";
    EXPECT_EQ(frame_of({down(K::ControlRight), down(K::ShiftLeft), down(K::KeyZ), up(K::KeyZ), up(K::ShiftLeft),
                        up(K::ControlRight)})
                  .acts,
              std::vector<EditorAction>{A::Redo});
    EXPECT_EQ(frame_of({down(K::ControlLeft), up(K::ControlLeft), down(K::KeyF), up(K::KeyF)}).acts,
              std::vector<EditorAction>{A::FrameAll})
        << "Ctrl let go before the key went down";
    EXPECT_EQ(frame_of({down(K::KeyC), down(K::ControlLeft)}).acts, std::vector<EditorAction>{A::Focus})
        << "Ctrl pressed after the key, and still held";
    // Lets go of the two keys that the frame before left down, so that Ctrl is not still held when
    // the next part begins.
    EXPECT_TRUE(frame_of({up(K::KeyC), up(K::ControlLeft)}).acts.empty());

    // Held over several frames, with the system's repeats: one act.
    EXPECT_EQ(frame_of({down(K::ControlLeft), down(K::KeyZ)}).acts, std::vector<EditorAction>{A::Undo});
    EXPECT_TRUE(frame_of({held(K::KeyZ)}).acts.empty());
    EXPECT_TRUE(frame_of({held(K::KeyZ), held(K::KeyZ)}).acts.empty());
    EXPECT_EQ(frame_of({up(K::KeyZ), down(K::KeyZ)}).acts, std::vector<EditorAction>{A::Undo})
        << "let go and pressed again within one frame, with Ctrl held from before";
}

TEST(EditorTyping, NamesHoldFortyCharactersAndLoseWholeOnes) {
    Editor editor;
    editor.typing = Typing::Rename;
    // The limit counts characters and not bytes: 39 letters and "ä" make 40, although "ä" takes
    // two bytes in UTF-8. The "b" is then refused, while the space, which comes as a named key,
    // still goes in.
    type_text(editor, std::vector{typed(std::string(39, 'a')), typed("ä"), typed("b"), named_key(LogicalKey::Space)});
    EXPECT_EQ(editor.course.name, std::string(39, 'a') + "ä ") << "the 41st letter is dropped, a space is not";
    EXPECT_TRUE(editor.course.unsaved);

    // The first Backspace takes the space and the second the whole "ä". Removing a single byte
    // would leave broken UTF-8 behind.
    type_text(editor, std::vector{named_key(LogicalKey::Backspace), named_key(LogicalKey::Backspace)});
    EXPECT_EQ(editor.course.name, std::string(39, 'a'));

    // The control character is dropped. Enter ends the typing, yet the "c" after it in the same
    // frame is still added.
    type_text(editor, std::vector{typed("\x01"), named_key(LogicalKey::Enter), typed("c")});
    EXPECT_EQ(editor.typing, Typing::None);
    EXPECT_EQ(editor.course.name, std::string(39, 'a') + "c") << "the frame's messages still go to the field";

    KeyboardInput save = typed("s");
    save.shortcut = true;
    editor.typing = Typing::Search;
    type_text(editor, std::vector{save, typed("a"), save});
    EXPECT_EQ(editor.tray.search, "a") << "Ctrl+S is no typing";

    editor.typing = Typing::SectionName;
    // Sections are counted from 1 here, so section 2 is entry 1 of the list. The list grows to
    // reach it and section 1 gets an empty name.
    editor.typing_section = 2;
    type_text(editor, std::vector{typed("Gipfel")});
    EXPECT_EQ(editor.course.section_names, (std::vector<std::string>{"", "Gipfel"}));
}

TEST(EditorSwitches, TheAimTakesTheFirstTwoNumbers) {
    EXPECT_EQ(parse_aim("3 -2"), Vec2(3.0f, -2.0f));
    // Words that are not numbers are passed over, and so is the tab between them. A single number
    // makes no aim.
    EXPECT_EQ(parse_aim("x 1.5\t y 2"), Vec2(1.5f, 2.0f));
    EXPECT_FALSE(parse_aim("3"));
}

TEST(EditorCamera, TheWheelZoomsOrLiftsAndTheViewIsKeptClear) {
    Editor editor;
    render::OrbitCamera orbit{.distance = 50.0f};
    // `camera_step` writes through this pointer, so the results are read from `orbit` itself,
    // which has to outlive the list.
    std::vector<EditorCamera> cameras{{.orbit = &orbit, .active = true, .forward = {0, -1, 0}}};
    CameraInput input{.wheel = 3.0f, .wheel_moved = true, .dt = 0.016f};
    const ViewDirections view = camera_step(editor, cameras, input, nullptr, {});
    // Three notches of the wheel multiply the distance by 0.88 three times: 50 becomes about
    // 34.07.
    EXPECT_NEAR(orbit.distance, 50.0f * std::pow(0.88f, 3.0f), 1e-3f);
    EXPECT_EQ(view.forward, Vec3(0, 0, -1)) << "looking straight down, forward falls back";

    input.shift = true;
    (void)camera_step(editor, cameras, input, nullptr, {});
    EXPECT_EQ(editor.placing.lift, 0.5f) << "one step, however far the wheel turned";
    editor.over_panel = true;
    (void)camera_step(editor, cameras, input, nullptr, {});
    EXPECT_EQ(editor.placing.lift, 0.5f);

    // A fresh input, so the wheel and Shift are gone. The long drag runs into the upper limit of
    // the pitch, 1.45, a little short of straight down at about 1.57.
    input = {.right_held = true, .motion = {0.0f, 1000.0f}, .dt = 0.016f};
    (void)camera_step(editor, cameras, input, nullptr, {});
    EXPECT_EQ(orbit.pitch, 1.45f);

    // A wall to the camera's side of the focus: a yaw from which the focus can be seen is found.
    const SegmentBlocked wall = [](Vec3 from, Vec3 to) { return from.z < 5.0f && to.z > 5.0f; };
    // The wall blocks a line that starts before z = 5 and ends beyond it, so the order matters:
    // the focus comes first, then the camera.
    EXPECT_TRUE(view_blocked(wall, {}, Vec3(0, 0, 1), Vec3(0, 5, 20)));
    const auto clear = find_clear_view(wall, {}, Vec3(0.0f), 0.0f, 0.5f, 20.0f);
    ASSERT_TRUE(clear);
    EXPECT_FALSE(view_blocked(wall, {}, Vec3(0.0f), orbit_position(Vec3(0.0f), clear->yaw, clear->pitch, 20.0f)));
    // Ground 30 high beyond z = 8, and no terrain elsewhere. A camera at height 5 and z = 20 is
    // under it, while at z = -20 the missing terrain blocks nothing. The empty wall function is
    // skipped.
    const TerrainHeight hill = [](float, float z) { return z > 8.0f ? std::optional(30.0f) : std::nullopt; };
    EXPECT_TRUE(view_blocked({}, hill, Vec3(0, 1, 0), Vec3(0, 5, 20)));
    EXPECT_FALSE(view_blocked({}, hill, Vec3(0, 1, 0), Vec3(0, 5, -20)));
}

TEST(EditorCamera, AGlideEndsWhenTheUserMovesTheCamera) {
    Editor editor;
    editor.camera.look_at = Vec3(10, 0, 0);
    render::OrbitCamera orbit;
    std::vector<EditorCamera> cameras{{.orbit = &orbit, .active = true}};
    (void)camera_step(editor, cameras, {.dt = 0.1f}, nullptr, {});
    // A tenth of a second covers part of the way: the focus has left 0 but is not yet at 10, and
    // the target is kept for the next step.
    EXPECT_GT(orbit.focus.x, 0.0f);
    EXPECT_LT(orbit.focus.x, 10.0f);
    EXPECT_GE(orbit.pitch, 0.78f);
    EXPECT_TRUE(editor.camera.look_at);
    (void)camera_step(editor, cameras, {.keys_w = true, .dt = 0.1f}, nullptr, {});
    EXPECT_FALSE(editor.camera.look_at);
}

} // namespace
} // namespace halvoria::editor
