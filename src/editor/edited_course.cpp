/*
 * Edits the lists of a course while keeping the numbers that tie them together right. Route points
 * name pieces by index, and traps and section starts name route points by index, so a removal or
 * insertion renumbers what lies past it in the same call. Moving a piece changes no index; it
 * carries the piece's points along through its local space.
 */
#include "editor/edited_course.hpp"

#include "course/geometry.hpp"
#include "editor/editor_state.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::editor {
namespace {

using course::TrapKind;

/// The yaw of a rotation, as the first angle of its decomposition in the order Y, X, Z.
float yaw_of_rotation(Quat rotation) {
    // Follows the z axis: 0 while it stays on +z, a quarter turn once it points to +x.
    const Vec3 forward = rotation * Vec3(0.0f, 0.0f, 1.0f);
    return std::atan2(forward.x, forward.z);
}

Vec3 to_local(const course::PlacedPiece& piece, Vec3 world) {
    // scale.x stands for all three axes, as set_piece makes them equal; it must not be zero.
    return glm::inverse(piece.rotation) * (world - piece.translation) / piece.scale.x;
}

Vec3 from_local(const course::PlacedPiece& piece, Vec3 local) {
    return piece.translation + piece.scale.x * (piece.rotation * local);
}

void shift_up_from(std::vector<std::size_t>& starts, std::size_t from) {
    for (std::size_t& start : starts) {
        // A start at `from` itself moves too, so the new point joins the section before: {2, 5}
        // with from 5 becomes {2, 6}.
        if (start != one_section && start >= from) ++start;
    }
}

} // namespace

void EditedCourse::set_piece(std::size_t index, const course::PlacedPiece& placement) {
    if (index >= pieces.size()) return;
    // A copy, because the piece is overwritten below while its points must still be read in the
    // former frame.
    const course::PlacedPiece old = pieces[index];
    course::PlacedPiece& piece = pieces[index];
    piece.rotation = course::yaw_rotation(yaw_of_rotation(placement.rotation));
    piece.scale = Vec3(placement.scale.x);
    piece.translation = placement.translation;
    piece.update_heights();

    for (course::RouteNode& point : route) {
        if (point.piece != index) continue;
        Vec3 at = from_local(piece, to_local(old, point.position));
        // Where the piece has no top under the carried point, the point keeps its carried height.
        if (const auto top = course::top_height_at(piece, at)) at.y = *top;
        point.position = at;
        point.takeoff = at;
    }
}

void EditedCourse::remove_piece(std::size_t index) {
    if (index == 0 || index >= pieces.size()) return;
    // Backwards, so that erasing a point leaves the lower indexes still to be visited unchanged.
    // Stops at 1, so the start point stays.
    for (std::size_t b = route.size(); b-- > 1;) {
        if (route[b].piece != index) continue;
        route.erase(route.begin() + static_cast<std::ptrdiff_t>(b));
        std::erase_if(traps, [b](const course::CourseTrap& trap) {
            return trap.kind != TrapKind::Mount && (trap.node == b || trap.node + 1 == b);
        });
        for (course::CourseTrap& trap : traps) {
            const bool riding = trap.kind == TrapKind::Mount;
            // A ride from 3 with reach 4 ends at 7. Without point 5 its reach is 3 and it ends at
            // 6, the same point renumbered.
            if (riding && trap.node < b && trap.node + static_cast<std::size_t>(std::max(trap.reach, 0.0f)) >= b)
                trap.reach = std::max(trap.reach - 1.0f, 1.0f);
            if (trap.node > b || (riding && trap.node == b)) trap.node = std::max<std::size_t>(trap.node - 1, 1);
        }
        // Erased before the shift below, or a start coming down from b + 1 would be taken for the
        // removed one.
        std::erase(section_starts, b);
        for (std::size_t& start : section_starts) {
            if (start != one_section && start > b) --start;
        }
        std::erase_if(section_starts, [](std::size_t start) { return start < 2; });
    }
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index));
    for (course::RouteNode& point : route) {
        if (point.piece > index) --point.piece;
    }
}

void EditedCourse::insert_point(std::size_t index, const course::RouteNode& point) {
    const std::size_t at = std::min(index, route.size());
    route.insert(route.begin() + static_cast<std::ptrdiff_t>(at), point);
    for (course::CourseTrap& trap : traps) {
        // A platform is stored one point back, on the move into its own point: it stays with that point.
        const std::size_t owner = stored_one_back(trap.kind) ? trap.node + 1 : trap.node;
        // Inserting at 4, a platform stored at 3 belongs to point 4 and moves along; another trap
        // at 3 stays.
        if (owner >= at) ++trap.node;
    }
    shift_up_from(section_starts, at);
}

void EditedCourse::push_piece(course::PlacedPiece piece) {
    pieces.push_back(std::move(piece));
}

std::optional<std::size_t> shift_point(std::vector<course::RouteNode>& route, std::size_t index, int step) {
    const int direction = step < 0 ? -1 : 1;
    if (index == 0 || index >= route.size()) return std::nullopt;
    // The cast of -1 wraps and the sum wraps back, so index 3 gives 2.
    const std::size_t other = index + static_cast<std::size_t>(direction);
    if (other == 0 || other >= route.size()) return std::nullopt;
    std::swap(route[index], route[other]);
    return other;
}

} // namespace halvoria::editor
