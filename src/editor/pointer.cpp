/*
 * Turns the pointer's state into hovering, aiming, dragging and clicking in the editor.
 * `pointer_frame` gathers the cursor, its ray and the aim override into a `PointerFrame`, which
 * `hover_and_aim` and `mouse_buttons` then only read. What has to last between frames lives in the
 * `Editor`: `press` remembers where the left button went down, and `drag` holds the piece in hand.
 * A drag and a click begin with the same press, so `mouse_buttons` settles the drag first and lets
 * a click through only if the piece has not moved.
 */
#include "editor/pointer.hpp"

#include "base/i18n.hpp"
#include "editor/placing.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/engine.hpp"

#include <cmath>

#include <fmt/format.h>

namespace halvoria::editor {
namespace {

constexpr Logger logger{"halvoria::editor::input"};

/// A press and release farther apart than this, in logical pixels, is no click.
constexpr float click_slop = 5.0f;
/// A piece behind the placing plane catches the pointer only within this distance beyond it.
constexpr float hover_beyond_plane = 0.3f;
/// A drag moves the piece only once it has gone this far.
constexpr float drag_threshold = 0.01f;
constexpr float grid_step = 0.5f;

// The first active camera decides: if it gives no ray for the cursor, no later camera is asked.
std::optional<Ray> cursor_ray(EditorInput& input, std::optional<Vec2> cursor) {
    if (!cursor) return std::nullopt;
    for (auto [orbit, camera, place] : input.cameras) {
        if (camera.is_active) return camera.viewport_to_world(place, *cursor);
    }
    return std::nullopt;
}

// Solves `origin.y + t * direction.y = height` for t. From height 10 with a direction.y of -0.5, a
// plane at 2 gives t = (2 - 10) / -0.5 = 16. A level ray divides by zero, and the infinity or NaN
// fails `isfinite`; a plane behind the origin gives a negative t. The result counts in lengths of
// `direction`, so comparing it with a distance, as `hovered_piece` does, needs a unit direction.
std::optional<float> plane_distance(const Ray& ray, float height) {
    const float t = (height - ray.origin.y) / ray.direction.y;
    return std::isfinite(t) && t > 0.0f ? std::optional(t) : std::nullopt;
}

void log_aim(const Editor& editor, EditorInput& input) {
    const auto& route = editor.course.route;
    // The point after the selected one, or the route's end. With five points, selecting index 1
    // gives 2 and selecting index 4 gives 5; an index past the route also falls back to 5.
    const std::size_t insert = editor.selection.selected_point && *editor.selection.selected_point + 1 <= route.size()
                                   ? *editor.selection.selected_point + 1
                                   : route.size();
    std::string zone = "none";
    if (editor.placing.zone) {
        const auto& radii = editor.placing.zone->radii;
        zone = fmt::format("centre {:.2f},{:.2f},{:.2f} height {:.2f}", editor.placing.zone->centre.x,
                           editor.placing.zone->centre.y, editor.placing.zone->centre.z, editor.placing.zone->height);
        // `min_element` and `max_element` return the end iterator for an empty range, which must
        // not be dereferenced.
        if (!radii.empty())
            zone +=
                fmt::format(" radii {:.2f}-{:.2f}", *std::ranges::min_element(radii), *std::ranges::max_element(radii));
    }
    std::string aim = "none";
    if (editor.placing.aim)
        aim = fmt::format("{:.2f},{:.2f},{:.2f} ok {} {}", editor.placing.aim->point.position.x,
                          editor.placing.aim->point.position.y, editor.placing.aim->point.position.z,
                          editor.placing.aim->ok, editor.placing.aim->text);
    std::string last = "none";
    if (!route.empty() && route.back().piece < editor.course.pieces.size()) {
        const PlacedPiece& piece = editor.course.pieces[route.back().piece];
        const course::Footprint bounds = course::world_bounds(piece);
        last = fmt::format("bounds {:.2f},{:.2f} half {:.2f},{:.2f} fdid {} highest {:.2f}", bounds.centre.x,
                           bounds.centre.y, bounds.half.x, bounds.half.y, piece.fdid, piece.top);
    }
    std::string cams;
    for (auto [orbit, camera, place] : input.cameras) {
        const Vec3 at = place.translation();
        cams +=
            fmt::format("[{:.2f},{:.2f},{:.2f} focus {:.2f},{:.2f},{:.2f} yaw {:.3f} pitch {:.3f} distance {:.2f} {}]",
                        at.x, at.y, at.z, orbit.focus.x, orbit.focus.y, orbit.focus.z, orbit.yaw, orbit.pitch,
                        orbit.distance, camera.is_active ? "active" : "inactive");
    }
    logger.info("editor aim: points {} insert {} zone {} preview {} last {} cams {}", route.size(), insert, zone, aim,
                last, cams);
}

// Takes hold of the first piece on the ray and selects it. Piece 0 can't be dragged, and pressing
// on it leaves the selection as it was. A newly selected piece also selects the first route point
// that stands on it, or none, and disarms a pending delete that was meant for the former
// selection.
void start_drag(Editor& editor, const Ray& ray) {
    const auto hit = ray_piece_hit(editor.course.pieces, ray);
    if (!hit || hit->piece == 0) return;
    const std::size_t k = hit->piece;
    if (editor.selection.selected != k) {
        const auto& route = editor.course.route;
        const auto on_piece = std::ranges::find(route, k, &RouteNode::piece);
        editor.selection.selected_point =
            on_piece == route.end() ? std::nullopt : std::optional(static_cast<std::size_t>(on_piece - route.begin()));
        editor.selection.delete_armed.reset();
        editor.hud_dirty = true;
        editor.selection.selected = k;
    }
    // The offset runs from the grabbed spot to the piece's origin, so the piece stays under the
    // pointer where it was taken instead of jumping its origin there. A piece at x = 10 grabbed at
    // 10.4 has the offset -0.4; with the pointer at 12.4 it goes to 12.0.
    editor.drag = {.piece = k,
                   .grab_height = hit->point.y,
                   .offset = editor.course.pieces[k].translation - hit->point,
                   .state = Drag::State::Held};
}

void follow_drag(Editor& editor, const std::optional<Ray>& ray) {
    Drag& drag = editor.drag;
    if (drag.piece >= editor.course.pieces.size()) {
        // Something removed the piece while it was held.
        drag = {};
        return;
    }
    // Without a ray, or with one that misses the plane at the grabbed height, the piece waits
    // where it is and the drag goes on.
    if (!ray) return;
    const auto t = plane_distance(*ray, drag.grab_height);
    if (!t) return;
    const Vec3 g = ray->at(*t);
    Vec2 place(g.x + drag.offset.x, g.z + drag.offset.z);
    PlacedPiece piece = editor.course.pieces[drag.piece];
    // The grid pulls a piece onto its nearest point only once the pointer has carried it: a press and release on
    // one spot picks a piece that stands off the grid (placed at the green area's edge, loaded, pasted) without
    // moving it, and so stays a click.
    if (drag.state == Drag::State::Held && distance(place, xz(piece.translation)) <= drag_threshold) return;
    // Rounds x and z to multiples of the step: 3.3 / 0.5 = 6.6, rounded to 7, gives 3.5.
    if (editor.snap) place = glm::round(place / grid_step) * grid_step;
    // Checked again after rounding, as the grid may lead back to where the piece already stands.
    // No edit begins then, and a held piece can still end as a click.
    if (distance(place, xz(piece.translation)) <= drag_threshold) return;
    // Runs on the first real move only, since the state becomes `Moved` below. `begin_edit` has to
    // come before `set_piece` changes the course, and one drag makes one edit however many frames
    // it takes.
    if (drag.state == Drag::State::Held) {
        editor.course.begin_edit();
        editor.hud_dirty = true;
    }
    // `set_piece` overwrites the stored piece, so the old one is kept for `recheck_piece`.
    const PlacedPiece before = editor.course.pieces[drag.piece];
    piece.translation.x = place.x;
    piece.translation.z = place.y;
    editor.course.set_piece(drag.piece, piece);
    editor.course.recheck_piece(drag.piece, before);
    editor.course.world_dirty = true;
    drag.state = Drag::State::Moved;
}

} // namespace

PointerFrame pointer_frame(const EditorInput& input, Editor& editor) {
    PointerFrame frame;
    frame.over_interface = input.pointer && input.pointer->over_interface();
    editor.over_panel = frame.over_interface;
    if (input.window && input.window->cursor_position) {
        const Vec2 physical = *input.window->cursor_position;
        const Vec2 size(input.window->size);
        // The cursor and the window size are both physical pixels, so the bounds are tested before
        // scaling. At a scale of 1.5, a physical 300 becomes a logical 200.
        if (physical.x >= 0.0f && physical.y >= 0.0f && physical.x < size.x && physical.y < size.y)
            frame.cursor = physical / input.window->scale_factor;
    }
    frame.ray = cursor_ray(const_cast<EditorInput&>(input), frame.cursor);
    if (const auto text = env_text("HALVORIA_EDITOR_AIM"); text && is_utf8(*text))
        frame.aim_override = parse_aim(*text);
    return frame;
}

std::optional<std::size_t> hovered_piece(const Editor& editor, const Ray& ray) {
    if (editor.course.pieces.empty()) return std::nullopt;
    const auto hit = ray_piece_hit(editor.course.pieces, ray);
    if (!hit) return std::nullopt;
    const auto base = build_base(editor);
    // With a trap or a mount in hand, any piece hit counts, however far away. `pick_item` is read
    // as a `Special` only when the kind says that it is one.
    const bool trap = editor.placing.pick_kind == PickKind::Trap ||
                      (editor.placing.pick_kind == PickKind::Special &&
                       static_cast<Special>(editor.placing.pick_item) == Special::Mount);
    if (!base || trap) return hit->piece;
    const auto plane = plane_distance(ray, base->point.position.y + editor.placing.lift);
    if (!plane) return hit->piece;
    // If the ray meets the plane at 12 m, a piece hit at 12.2 m is hovered, but one at 12.5 m is
    // not, which leaves `hover_and_aim` free to aim in front of it.
    return distance(hit->point, ray.origin) <= *plane + hover_beyond_plane ? std::optional(hit->piece) : std::nullopt;
}

// Hovering is settled first, because a hovered piece suppresses the aim unless an override is set.
// The zone is dropped on each call, so one from an earlier base point or tool can't linger.
void hover_and_aim(Editor& editor, const EditorData& data, const TerrainHeight& terrain, const PointerFrame& pointer) {
    editor.selection.hovered = pointer.usable() ? hovered_piece(editor, *pointer.ray) : std::nullopt;
    editor.placing.zone.reset();
    // No green area around a start that is about to move: what it promises would stand inside the rock.
    if (editor.tool != EditTool::Place || editor.course.start_settling()) {
        editor.placing.aim.reset();
        return;
    }
    if (pointer.aim_override || !editor.selection.hovered) {
        const std::optional<Ray> ray = pointer.usable() ? pointer.ray : std::nullopt;
        editor.placing.aim = aim(editor, data, terrain, ray, pointer.aim_override);
    } else {
        editor.placing.aim.reset();
    }
    const bool trap = editor.placing.pick_kind == PickKind::Trap ||
                      (editor.placing.pick_kind == PickKind::Special &&
                       static_cast<Special>(editor.placing.pick_item) == Special::Mount);
    // `aim` is skipped while a piece is hovered, so the zone is worked out here to keep the green
    // area in view.
    if (!trap && !editor.placing.zone) {
        if (const auto base = build_base(editor)) editor.placing.zone = reach_zone(*base, editor.placing.lift);
    }
}

// The order matters: a press may start a drag, the drag follows the pointer or ends, and only then
// is a release judged as a click.
void mouse_buttons(Editor& editor, const EditorData& data, EditorInput& input, const PointerFrame& pointer) {
    if (pointer.aim_override && env_is_set("HALVORIA_DEBUG")) log_aim(editor, input);
    const MouseButtons& buttons = input.buttons;
    if (buttons.just_pressed(MouseButton::Left) && !pointer.over_interface) {
        // A press over the interface never gets here, so `press` stays invalid and letting go over
        // the scene does nothing.
        editor.press = {.valid = pointer.cursor.has_value(), .pressed_at = pointer.cursor.value_or(Vec2(0.0f))};
        if (editor.tool == EditTool::Select && pointer.usable()) start_drag(editor, *pointer.ray);
    }
    if (editor.drag.state != Drag::State::None && buttons.pressed(MouseButton::Left)) follow_drag(editor, pointer.ray);
    if (editor.drag.state != Drag::State::None && !buttons.pressed(MouseButton::Left)) {
        const bool moved = editor.drag.state == Drag::State::Moved;
        editor.drag = {};
        // A moved piece voids the press, or the release below could also count as a click. A piece
        // that was only held leaves it valid.
        if (moved) {
            editor.press.valid = false;
            editor.say(translate("editor-moved"), true);
        }
    }
    if (buttons.just_released(MouseButton::Left)) {
        const bool valid = std::exchange(editor.press.valid, false);
        // The limit itself is excluded: a release 3 px across and 3 px down from the press (about
        // 4.24) clicks, one 4 and 3 away (exactly 5) does not.
        if (valid && pointer.cursor && distance(*pointer.cursor, editor.press.pressed_at) < click_slop &&
            pointer.usable())
            click(editor, data, *pointer.ray);
    }
}

} // namespace halvoria::editor
