#pragma once

#include "base/editor_run.hpp"
#include "base/played_track.hpp"
#include "base/race_choice.hpp"
#include "course/level_file.hpp"
#include "course/wanted_course.hpp"
#include "editor/editor_state.hpp"
#include "editor/requests.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/window/clipboard.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// Every change that the player makes in the editor arrives as an `EditorAction`, which `apply_action` hands to the rule
// that carries it out.
namespace halvoria::editor {

struct ActionContext;

/// Resource, optional: what the own-track files and the community view do for the editor.
struct EditorServices {
    /// Saves the course under its name; clears `unsaved` when it worked.
    std::function<void(Editor&)> save;
    /// Keeps a level as an own track and opens it; false when it could not be saved.
    std::function<bool(Editor&, ActionContext&, const course::LevelFile&)> import_level;
};

/// An orbit camera and whether it renders.
struct CameraHandle {
    render::OrbitCamera* orbit = nullptr;
    bool active = false;
};

/// The active camera's horizontal directions, unit length.
struct ViewDirections {
    Vec3 forward{0.0f, 0.0f, -1.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
};

/// Everything besides the editor that an action may touch.
struct ActionContext {
    Commands* commands = nullptr;
    const EditorData& data;
    RaceChoice& choice;
    course::WantedCourse& wanted;
    course::PendingCourse& pending;
    Clipboard* clipboard = nullptr;
    const EditorServices* services = nullptr;
    EditorRun* run = nullptr;
    EditorRequests* requests = nullptr;
    menu::PlayedCommunityTrack* played = nullptr;
    std::span<const CameraHandle> cameras{};
    ViewDirections view{};
};

void apply_action(const EditorAction& action, Editor& editor, ActionContext& context);

/// The camera moves its focus to the point, no farther than 26 m away.
void focus_camera(std::span<const CameraHandle> cameras, Vec3 point);

/// Asks the course build for the pending level on the editor's site, with a new ticket.
void request_build(Editor& editor, course::WantedCourse& wanted, course::PendingCourse& pending);

} // namespace halvoria::editor
