/*
 * Applies the player's edits to a course's pieces, route points and sections, and reports most of
 * them through the message. An edit opens with `begin_edit`, then changes the course; where pieces
 * or points moved, `recheck` follows, so that the route is judged on the finished state. Pieces,
 * points and sections refer to each other by index, so the selection is cleared or set anew
 * whenever an edit may shift those indexes. Grow, turn and lift serve two targets: a placed piece
 * when `piece_to_change` gives one, else the settings for the next piece, which touch no course
 * data.
 */
#include "editor/course_edits.hpp"

#include "base/i18n.hpp"
#include "course/geometry.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

/// Factor by which + and - grow a piece.
constexpr float grow_factor = 1.1f;
// A placed piece may be scaled further than the next one. From scale 1, the 15th step of growth
// would give 4.18 and is held at 4 for the next piece; a placed piece goes on to its 22nd step,
// where 8.14 is held at 8.
constexpr float smallest_piece = 0.1f;
constexpr float largest_piece = 8.0f;
constexpr float smallest_next = 0.25f;
constexpr float largest_next = 4.0f;
/// Radians of a turn step.
constexpr float turn_step = 0.2617994f;
/// Metres of a lift step, and the bounds of the next piece's lift.
constexpr float lift_step = 0.5f;
constexpr float lowest_lift = -12.0f;
constexpr float highest_lift = 8.0f;
/// How far a copy stands to the right of its piece.
constexpr float duplicate_offset = 3.0f;

// Edits a copy of the placement and hands it back through `set_piece`, instead of writing into
// `course.pieces`. The index is not checked here: it must come from `piece_to_change` or be
// checked as carefully.
void change_piece(EditorCourse& course, std::size_t index, auto&& change) {
    course.begin_edit();
    PlacedPiece placement = course.pieces[index];
    change(placement);
    course.set_piece(index, placement);
    course.recheck();
}

} // namespace

std::optional<std::size_t> piece_to_change(const EditorSelection& selection, const EditedCourse& course,
                                           EditTool tool) {
    // Piece 0 is the start, which these tools must not change.
    if (!selection.selected || *selection.selected == 0 || tool == EditTool::Place) return std::nullopt;
    // An index left over from a longer course counts as no choice, so the step then goes to the
    // next piece.
    if (*selection.selected >= course.pieces.size()) return std::nullopt;
    return selection.selected;
}

void undo_or_redo(EditorCourse& course, EditorSelection& selection, EditorMessage& message, bool undo) {
    // A new track on the rock's site keeps the course it replaced for Undo, but the new start is still to move.
    if (course.start_settling()) {
        message.say(translate("work-start-settling"), false);
        return;
    }
    const bool done = undo ? course.undo() : course.redo();
    if (!done) {
        message.say(translate(undo ? "work-nothing-to-undo" : "work-nothing-to-redo"), false);
        return;
    }
    course.unsaved = true;
    course.world_dirty = true;
    // The restored course may have other pieces and points at the chosen indexes.
    selection.clear();
    course.recheck();
    message.say(translate(undo ? "work-undone" : "work-redone"), true);
}

void grow(EditorCourse& course, EditorPlacing& placing, std::optional<std::size_t> piece, int step) {
    // Only the sign of `step` counts: 3 grows no more than 1. Shrinking divides by the same
    // factor, so one step down takes back one step up unless a bound cut it short: 7.5 grows to 8,
    // then shrinks to 7.27.
    const float factor = step > 0 ? grow_factor : 1.0f / grow_factor;
    if (piece) {
        change_piece(course, *piece, [&](PlacedPiece& placed) {
            // All three axes take the new x scale, so a piece that was scaled unevenly becomes
            // even.
            placed.scale = Vec3(std::clamp(placed.scale.x * factor, smallest_piece, largest_piece));
        });
    } else {
        placing.scale = std::clamp(placing.scale * factor, smallest_next, largest_next);
    }
}

void turn(EditorCourse& course, EditorPlacing& placing, std::optional<std::size_t> piece, int step) {
    const float angle = static_cast<float>(step) * turn_step;
    if (piece) {
        // The yaw is multiplied on the left, so a tilted piece still turns about the world's
        // vertical and not about its own axis.
        change_piece(course, *piece,
                     [&](PlacedPiece& placed) { placed.rotation = course::yaw_rotation(angle) * placed.rotation; });
    } else {
        placing.turn += angle;
    }
}

void lift(EditorCourse& course, EditorPlacing& placing, std::optional<std::size_t> piece, int step) {
    const float metres = lift_step * static_cast<float>(step);
    if (piece) {
        // A placed piece has no bounds on its height; only the next piece's lift is clamped, so
        // from 0 it stops at 8 after 16 steps.
        change_piece(course, *piece, [&](PlacedPiece& placed) { placed.translation.y += metres; });
    } else {
        placing.lift = std::clamp(placing.lift + metres, lowest_lift, highest_lift);
    }
}

void delete_piece(EditorCourse& course, EditorSelection& selection, EditorMessage& message) {
    const auto& pieces = course.pieces;
    // With nothing chosen the last piece goes: index 4 of five pieces. An empty course gives 0,
    // which is refused below just like the start.
    const std::size_t index = selection.selected ? *selection.selected : (pieces.empty() ? 0 : pieces.size() - 1);
    if (index == 0 || index >= pieces.size()) {
        message.say(translate("work-start-stays"), false);
        return;
    }
    course.begin_edit();
    course.remove_piece(index);
    selection.clear();
    course.recheck();
    message.say(translate("work-piece-removed"), true);
}

void duplicate(EditorCourse& course, EditorSelection& selection, EditorMessage& message, const ViewDirections& view) {
    if (!selection.selected || *selection.selected == 0 || *selection.selected >= course.pieces.size()) {
        message.say(translate("work-select-first"), false);
        return;
    }
    course.begin_edit();
    // Kept apart from the selection, which names the copy by the end.
    const std::size_t source = *selection.selected;
    const Vec3 offset = duplicate_offset * view.right;
    // Appending leaves the indexes of the other pieces as they were, so the route points that
    // refer to them stay right.
    course.pieces.push_back(course.pieces[source].moved_by(offset));
    const std::size_t copy = course.pieces.size() - 1;

    const auto& route = course.route;
    // The first route point on the source shows where it is stood on. Moved by the same offset, it
    // gives the matching spot on the copy; a source without a point falls back to the copy's own
    // translation.
    const auto on_source = std::ranges::find(route, source, &RouteNode::piece);
    const Vec3 at = on_source != route.end() ? on_source->position + offset : course.pieces[copy].translation;
    // With point 2 chosen the new point becomes 3; with none chosen it goes to the end of the
    // route.
    const std::size_t index = selection.selected_point ? *selection.selected_point + 1 : route.size();
    course.insert_point(index, {.piece = copy, .section = 0, .position = at, .takeoff = at});
    course.recheck();
    selection.selected_point = std::min(index, course.route.size() - 1);
    selection.selected = copy;
    selection.delete_armed.reset();
    message.say(translate("work-duplicated"), true);
}

void shift_selected_point(EditorCourse& course, EditorSelection& selection, EditorMessage& message, int step) {
    if (!selection.selected_point) return;
    course.begin_edit();
    const std::size_t old = *selection.selected_point;
    const auto moved = shift_point(course.route, old, step);
    if (!moved) {
        message.say(translate("work-start-first"), false);
        return;
    }
    course.recheck();
    selection.selected_point = moved;
    // The chosen piece follows the point, so that piece tools and point tools keep acting on the
    // same place.
    selection.selected = course.route[*moved].piece;
    selection.delete_armed.reset();
    message.say(translate("work-point-moved-to", {{"n", old}, {"to", *moved}}), true);
}

void toggle_section(EditorCourse& course, const EditorSelection& selection, EditorMessage& message) {
    if (!selection.selected_point || *selection.selected_point < 2 ||
        *selection.selected_point >= course.route.size()) {
        message.say(translate("work-section-pick"), false);
        return;
    }
    const std::size_t point = *selection.selected_point;
    course.begin_edit();
    auto& starts = course.section_starts;
    // Empty starts mean that `route_sections` divides the route by itself. That division is
    // written down first, so that toggling one point leaves the other starts alone. Sections {0,
    // 1, 1, 2, 2} give the start 3; toggling point 4 then gives {3, 4}.
    if (starts.empty()) {
        const RouteSections sections = route_sections(course);
        for (std::size_t i = 2; i < sections.of_point.size(); ++i) {
            if (sections.of_point[i] != sections.of_point[i - 1]) starts.push_back(i);
        }
    }
    // Looked up after the list is filled, so a start that came from the automatic division can be
    // switched off too.
    const bool was_start = std::ranges::find(starts, point) != starts.end();
    if (was_start) {
        std::erase(starts, point);
    } else {
        starts.push_back(point);
        std::ranges::sort(starts);
    }
    // An empty list would bring the automatic division back, so the marker for a single section
    // takes its place.
    if (starts.empty()) starts = {one_section};
    message.say(translate(was_start ? "work-section-off" : "work-section-on", {{"n", point}}), true);
}

std::size_t name_section(EditorCourse& course, const EditorSelection& selection, EditorMessage& message) {
    std::size_t k = 1;
    if (selection.selected_point && *selection.selected_point < course.route.size()) {
        const std::size_t section = route_sections(course).of_point[*selection.selected_point];
        // Section numbers count from 1 here; a point of section 0 is treated as part of the first.
        if (section != 0) k = section;
    }
    course.begin_edit();
    auto& names = course.section_names;
    // The name of section k lies at k - 1, so the gaps before it must be filled. With one name
    // present and section 3 chosen, names are added for 2 and 3; names already there are kept.
    while (names.size() < k)
        names.push_back(named("section", section_name(course, names.size() + 1)));
    message.say(translate("work-section-type", {{"n", k}}), true);
    return k;
}

} // namespace halvoria::editor
