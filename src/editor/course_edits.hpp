#pragma once

#include "base/prelude.hpp"
#include "editor/apply.hpp"
#include "editor/editor_state.hpp"

#include <cstddef>
#include <optional>

// The changes that the editor's actions make to the pieces, route points and sections of the edited course. Each is
// one undo step, after which the route's moves are judged again.
namespace halvoria::editor {

/// The piece that Turn, Lift and Grow change: the chosen one, never the start, and none with the Build tool, which
/// changes the next piece instead.
std::optional<std::size_t> piece_to_change(const EditorSelection& selection, const EditedCourse& course, EditTool tool);

/// Steps back or forward through the undo history.
void undo_or_redo(EditorCourse& course, EditorSelection& selection, EditorMessage& message, bool undo);

/// Grows (a positive step) or shrinks `piece`, else the next piece.
void grow(EditorCourse& course, EditorPlacing& placing, std::optional<std::size_t> piece, int step);

/// Turns `piece` about the vertical, else the next piece, by 15 degrees a step.
void turn(EditorCourse& course, EditorPlacing& placing, std::optional<std::size_t> piece, int step);

/// Raises or lowers `piece`, else the next piece, by half a metre a step.
void lift(EditorCourse& course, EditorPlacing& placing, std::optional<std::size_t> piece, int step);

/// Removes the chosen piece, else the last one; never the start piece.
void delete_piece(EditorCourse& course, EditorSelection& selection, EditorMessage& message);

/// A copy of the chosen piece to its right as the camera sees it, with a route point after the chosen one.
void duplicate(EditorCourse& course, EditorSelection& selection, EditorMessage& message, const ViewDirections& view);

/// Swaps the chosen route point with its neighbour, keeping it chosen.
void shift_selected_point(EditorCourse& course, EditorSelection& selection, EditorMessage& message, int step);

/// Makes the chosen route point the start of a section, or no longer one.
void toggle_section(EditorCourse& course, const EditorSelection& selection, EditorMessage& message);

/// Gives every section up to the chosen point's its own name, so that the chosen one can be typed; gives that
/// section's number.
std::size_t name_section(EditorCourse& course, const EditorSelection& selection, EditorMessage& message);

} // namespace halvoria::editor
