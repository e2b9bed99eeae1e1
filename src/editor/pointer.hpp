#pragma once

#include "editor/editor_input.hpp"

#include <optional>

// The pointer's half of the editor's input: what is under it, where the next piece would go, dragging and clicks.
namespace halvoria::editor {

/// What the pointer is doing this frame.
struct PointerFrame {
    bool over_interface = false;
    /// Logical pixels, while inside the window.
    std::optional<Vec2> cursor;
    std::optional<Ray> ray;
    /// `HALVORIA_EDITOR_AIM`: metres from the green area's centre.
    std::optional<Vec2> aim_override;

    /// A ray that the scene may answer.
    [[nodiscard]] bool usable() const { return ray && !over_interface; }
};

/// The cursor's ray through the active camera, and whether the interface is under the pointer.
PointerFrame pointer_frame(const EditorInput& input, Editor& editor);

/// The piece under the pointer, and the aim and green area of the next piece.
void hover_and_aim(Editor& editor, const EditorData& data, const TerrainHeight& terrain, const PointerFrame& pointer);

/// Presses, drags, releases and clicks of the left button.
void mouse_buttons(Editor& editor, const EditorData& data, EditorInput& input, const PointerFrame& pointer);

/// The first piece along the ray, unless one with an ordinary piece in hand lies far behind the placing plane.
std::optional<std::size_t> hovered_piece(const Editor& editor, const Ray& ray);

} // namespace halvoria::editor
