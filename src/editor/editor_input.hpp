#pragma once

#include "base/action.hpp"
#include "base/editor_run.hpp"
#include "base/race_choice.hpp"
#include "course/course_plugin.hpp"
#include "course/wanted_course.hpp"
#include "editor/apply.hpp"
#include "editor/camera_control.hpp"
#include "editor/editor_state.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/message.hpp"
#include "veldra-engine/ecs/param.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/input/keyboard.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-engine/window/clipboard.hpp"
#include "veldra-engine/window/window.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// The editor's one input system: keys, typed text, the interface's actions, camera and pointer, once a frame.
namespace halvoria::editor {

using EditorCameraQuery = Query<render::OrbitCamera, const Camera, const GlobalTransform>;

struct EditorInput {
    using Params =
        SystemParams<Commands, Editor&, const EditorData*, UiActions&, const Keyboard&, MessageReader<KeyboardInput>,
                     const MouseButtons&, const MouseMotion&, const MouseScroll&, const RealClock&, const Window*,
                     const UiPointer*, RaceChoice&, course::WantedCourse&, course::PendingCourse&, EditorRun&,
                     EditorRequests&, menu::PlayedCommunityTrack&, DevSwitchState&, Clipboard*, const EditorServices*,
                     const render::WorldCollision*, const render::TerrainHeights*, const course::BuiltCourses*,
                     EditorCameraQuery>;

    Commands commands;
    Editor& editor;
    const EditorData* data;
    UiActions& actions;
    const Keyboard& keys;
    MessageReader<KeyboardInput> typed;
    const MouseButtons& buttons;
    const MouseMotion& motion;
    const MouseScroll& scroll;
    const RealClock& clock;
    const Window* window;
    const UiPointer* pointer;
    RaceChoice& choice;
    course::WantedCourse& wanted;
    course::PendingCourse& pending;
    EditorRun& run;
    EditorRequests& requests;
    menu::PlayedCommunityTrack& played;
    DevSwitchState& dev;
    Clipboard* clipboard;
    const EditorServices* services;
    const render::WorldCollision* collision;
    const render::TerrainHeights* terrain;
    const course::BuiltCourses* built;
    EditorCameraQuery cameras;
};

void editor_input(EditorInput input);

/// Ctrl and Shift, either of each pair.
struct Modifiers {
    bool ctrl = false;
    bool shift = false;
};

/// The keys that went down in this frame, each with the modifiers held as it went down. The frame's key messages are
/// read in the order they came, so that a shortcut pressed and let go within one frame, its Ctrl with it, still
/// counts, and a Ctrl pressed after the key does not; a press that no message shows (one that a system wrote) takes
/// the modifiers held at the end of the input stage.
class FramePresses {
public:
    FramePresses(const Keyboard& keys, std::span<const KeyboardInput> messages);

    /// Once per frame, however long the key is held.
    bool pressed(KeyCode code) const { return keys_->just_pressed(code); }
    Modifiers modifiers_at(KeyCode code) const;
    /// Pressed, with Ctrl held as it went down.
    bool with_ctrl(KeyCode code) const { return pressed(code) && modifiers_at(code).ctrl; }

private:
    const Keyboard* keys_;
    Modifiers held_;
    std::vector<std::pair<KeyCode, Modifiers>> first_presses_;
};

/// The keys of one frame as actions: those for the editor, and interface actions for the rest of the frame.
struct KeyActions {
    std::vector<EditorAction> acts;
    std::vector<Action> queued;
};
void keys_to_actions(const Keyboard& keys, std::span<const KeyboardInput> typed, KeyActions& into);

/// Types the frame's key messages into the field that `typing` names.
void type_text(Editor& editor, std::span<const KeyboardInput> typed);

/// `HALVORIA_EDITOR_AIM`: the first two numbers of the text, if it has two.
std::optional<Vec2> parse_aim(std::string_view text);

} // namespace halvoria::editor
