/*
 * Keeps the edited course visible in the world and draws the editor's line marks over it. Outside
 * a test, world_pieces acts only when world_dirty is set: it builds the playable course, moves or
 * respawns the piece models, renews the trap parts where needed and hands the course on as a
 * resource. It relies on caches.piece_entities, which holds the entity and fdid of each spawned
 * piece in list order. route_marks changes nothing in the editor and draws its lines from the
 * editor's state on each call.
 */
#include "editor/world_display.hpp"

#include "course/course_entities.hpp"
#include "course/course_placement.hpp"
#include "editor/placing.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/model_request.hpp"

#include <array>
#include <cmath>

namespace halvoria::editor {
namespace {

const Vec3 white{0.949f, 0.965f, 1.0f};
const Vec3 blue{0.22f, 0.882f, 1.0f};
const Vec3 green{0.357f, 0.89f, 0.541f};

Color tint(Vec3 colour, float alpha) {
    return Color::srgb(colour, alpha);
}

void ring(Gizmos& lines, Vec3 centre, float radius, Color colour) {
    lines.level_circle(centre, radius, colour, 32);
}

void hop_arc(Gizmos& lines, Vec3 from, Vec3 to, Color colour) {
    // Adds half a sine wave to the straight line between the ends: at the middle point, i = 10,
    // `c` is 0.5 and the arc lies 1.4 + 0.12 = 1.52 above the line. At both ends only the 0.12
    // remains.
    constexpr int points = 21;
    constexpr float arc_height = 1.4f;
    constexpr float arc_lift = 0.12f;
    std::array<Vec3, points> strip{};
    for (int i = 0; i < points; ++i) {
        const float c = static_cast<float>(i) / static_cast<float>(points - 1);
        strip[static_cast<std::size_t>(i)] =
            glm::mix(from, to, c) + Vec3(0.0f, arc_height * std::sin(pi * c) + arc_lift, 0.0f);
    }
    lines.line_strip(strip, colour);
}

void outline(Gizmos& lines, const PlacedPiece& piece, Color colour) {
    constexpr float grow = 0.1f;
    const course::Footprint print = course::world_bounds(piece);
    // The corners go round the rectangle, so that neighbours in the array share an edge; another
    // order would draw diagonals. Each pass of the loop draws a bottom edge, a top edge and an
    // upright, twelve lines in all, and the remainder joins corner 3 to corner 0.
    const std::array<Vec2, 4> corners{print.point_at({-1, -1}, grow), print.point_at({1, -1}, grow),
                                      print.point_at({1, 1}, grow), print.point_at({-1, 1}, grow)};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2& a = corners[i];
        const Vec2& b = corners[(i + 1) % corners.size()];
        lines.line(from_xz(a, piece.bottom), from_xz(b, piece.bottom), colour);
        lines.line(from_xz(a, piece.top), from_xz(b, piece.top), colour);
        lines.line(from_xz(a, piece.bottom), from_xz(a, piece.top), colour);
    }
}

void draw_route(Gizmos& lines, const Editor& editor, float t) {
    const auto& route = editor.course.route;
    if (route.empty()) return;
    ring(lines, route[0].position + Vec3(0.0f, 0.06f, 0.0f), 0.8f, tint(white, 0.8f));
    for (std::size_t i = 1; i < route.size(); ++i) {
        // checks[i - 1] belongs to the move from point i - 1 to point i. A move that has no check
        // counts as not working and gets the blue arc and marker.
        const bool works = i - 1 < editor.course.checks.size() && !editor.course.checks[i - 1].fails;
        if (works) {
            hop_arc(lines, route[i - 1].takeoff, route[i].position, tint(white, 0.28f));
            continue;
        }
        hop_arc(lines, route[i - 1].takeoff, route[i].position, tint(blue, 0.75f));
        const Vec3 at = route[i].position;
        const Color marker = tint(blue, 1.0f);
        lines.line(at + Vec3(0.0f, 0.3f, 0.0f), at + Vec3(0.0f, 2.1f, 0.0f), marker);
        // Swings between 0 and 1, which takes the ring's radius from 0.22 to 0.28 and back.
        const float pulse = 0.5f + 0.5f * std::sin(4.0f * t);
        ring(lines, at + Vec3(0.0f, 2.6f, 0.0f), 0.22f + 0.06f * pulse, marker);
        ring(lines, at + Vec3(0.0f, 2.52f, 0.0f), 0.12f, marker);
    }

    const RouteSections sections = route_sections(editor.course);
    // A flag stands where a point's section differs from that of the point before: sections 0, 0,
    // 0, 1 give one flag, at point 3. The loop starts at 2, so a change between the start and
    // point 1 gets no flag.
    for (std::size_t i = 2; i < route.size(); ++i) {
        if (sections.of_point[i] == sections.of_point[i - 1]) continue;
        const Vec3 at = route[i].position;
        const Vec3 top = at + Vec3(0.0f, 2.4f, 0.0f);
        lines.line(at, top, tint(white, 0.8f));
        lines.line(top, at + Vec3(0.7f, 2.05f, 0.0f), tint(blue, 1.0f));
    }
    if (route.size() >= 2) {
        const Vec3 end = route.back().position;
        lines.line(end, end + Vec3(0.0f, 3.0f, 0.0f), tint(blue, 0.8f));
        ring(lines, end + Vec3(0.0f, 0.06f, 0.0f), 1.1f, tint(blue, 0.7f));
    }
}

void draw_pieces(Gizmos& lines, const Editor& editor) {
    const auto& pieces = editor.course.pieces;
    // The index is checked against the list before use, here and for the hovered piece, since one
    // that no longer fits would read past the end.
    const bool chose =
        editor.tool == EditTool::Select && editor.selection.selected && *editor.selection.selected < pieces.size();
    if (chose) outline(lines, pieces[*editor.selection.selected], tint(blue, 1.0f));
    if (!editor.selection.hovered || *editor.selection.hovered >= pieces.size() ||
        editor.drag.state != Drag::State::None)
        return;
    if (chose && editor.selection.hovered == editor.selection.selected) return;
    // Traps and the riding stretch go onto an existing piece, so green marks the hovered one as a
    // target. pick_item is read as a Special only after pick_kind says so, because for a trap the
    // same field holds a trap kind.
    const bool onto_piece = editor.placing.pick_kind == PickKind::Trap ||
                            (editor.placing.pick_kind == PickKind::Special &&
                             static_cast<Special>(editor.placing.pick_item) == Special::Mount);
    outline(lines, pieces[*editor.selection.hovered], onto_piece ? tint(green, 1.0f) : tint(white, 0.6f));
}

void draw_zone(Gizmos& lines, const Editor& editor) {
    if (editor.tool != EditTool::Place || !editor.placing.zone || editor.placing.zone->radii.empty()) return;
    const ReachZone& zone = *editor.placing.zone;
    const float height = zone.height + 0.06f;
    constexpr int segments = 96;
    const auto closed_line = [&](float share, float alpha) {
        // One point more than there are segments: the last has the angle tau and falls on the
        // first, which closes the line. The direction's y goes into the world's z.
        std::array<Vec3, segments + 1> strip{};
        for (int i = 0; i <= segments; ++i) {
            const float angle = static_cast<float>(i) * tau / segments;
            const Vec2 direction(std::cos(angle), std::sin(angle));
            const float r = zone.radius_towards(direction) * share;
            strip[static_cast<std::size_t>(i)] =
                Vec3(zone.centre.x + direction.x * r, height, zone.centre.z + direction.y * r);
        }
        lines.line_strip(strip, tint(green, alpha));
    };
    // Copies of the border at a share of its radius, fainter towards the centre: where the radius
    // is 4, the innermost line runs at 1.
    closed_line(0.25f, 0.10f);
    closed_line(0.50f, 0.14f);
    closed_line(0.75f, 0.20f);
    closed_line(0.92f, 0.32f);
    closed_line(1.0f, 0.95f);
    constexpr int spokes = 16;
    for (int i = 0; i < spokes; ++i) {
        const float angle = static_cast<float>(i) * tau / spokes;
        const Vec2 direction(std::cos(angle), std::sin(angle));
        const float r = zone.radius_towards(direction);
        const auto at = [&](float share) {
            return Vec3(zone.centre.x + direction.x * r * share, height, zone.centre.z + direction.y * r * share);
        };
        lines.line(at(0.15f), at(1.0f), tint(green, 0.08f));
    }
    // When the aim lies at another height than the zone, an upright at the centre shows the
    // difference; gaps up to 0.05 are left out.
    if (editor.placing.aim && std::abs(editor.placing.aim->point.position.y - zone.height) > 0.05f) {
        lines.line(Vec3(zone.centre.x, zone.height, zone.centre.z),
                   Vec3(zone.centre.x, editor.placing.aim->point.position.y, zone.centre.z), tint(green, 1.0f));
    }
}

void draw_aim(Gizmos& lines, const Editor& editor) {
    if (!editor.placing.aim) return;
    const auto base = build_base(editor);
    if (!base) return;
    const Color colour = editor.placing.aim->ok ? tint(green, 1.0f) : tint(blue, 1.0f);
    const Vec3 target = editor.placing.aim->point.position;
    hop_arc(lines, base->point.position, target, colour);
    ring(lines, target + Vec3(0.0f, 0.08f, 0.0f), 0.6f, colour);
}

bool same_models(const Editor& editor) {
    const auto& pieces = editor.course.pieces;
    // Compares by position in the list, so a new order of different models counts as a change and
    // spawns all pieces anew, while two swapped pieces of the same model are simply moved.
    if (editor.caches.piece_entities.size() != pieces.size()) return false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (editor.caches.piece_entities[i].second != pieces[i].fdid) return false;
    }
    return true;
}

} // namespace

void world_pieces(Commands commands, Editor& editor, Query<Entity, With<combat::TrapPart>> trap_parts,
                  Query<Mut<Transform>, With<EditorThing>> placed, Local<std::vector<course::CourseTrap>> shown_traps) {
    if (editor.testing) {
        // Happens once for each start of a test. world_dirty is left as it is, so that an edit not
        // yet shown waits until the test is over.
        if (editor.test_starting) {
            editor.test_starting = false;
            for (auto [entity] : trap_parts)
                commands.despawn(entity);
        }
        return;
    }
    if (!editor.course.world_dirty) return;
    editor.course.world_dirty = false;
    course::Course built = editor.course.playable();

    // This depends on playable() keeping the pieces in number and order, because same_models looks
    // at editor.course.pieces while the loop below uses the indices of built.pieces.
    const bool reused = same_models(editor);
    if (reused) {
        // Only what moved is marked, so that a drag leaves the other pieces' models alone.
        for (std::size_t i = 0; i < built.pieces.size(); ++i) {
            const PlacedPiece& piece = built.pieces[i];
            if (auto place = placed.get(editor.caches.piece_entities[i].first))
                place->set(Transform{piece.translation, piece.rotation, piece.scale});
        }
    } else {
        for (const auto& [entity, fdid] : editor.caches.piece_entities)
            commands.despawn(entity);
        editor.caches.piece_entities.clear();
        for (std::size_t i = 0; i < built.pieces.size(); ++i) {
            const PlacedPiece& piece = built.pieces[i];
            const Entity entity = commands
                                      .spawn(render::ModelRequest::solid(piece.fdid),
                                             Transform{piece.translation, piece.rotation, piece.scale},
                                             course::PieceIndex{i}, render::MovingCollider{}, EditorThing{})
                                      .id();
            editor.caches.piece_entities.emplace_back(entity, piece.fdid);
        }
    }
    // The start of a test despawns the parts but leaves shown_traps alone, so equal lists do not
    // prove that the parts exist. This catches traps that have none.
    const bool traps_shown = built.traps.empty() || !trap_parts.empty();
    if (!reused || !traps_shown || *shown_traps != built.traps) {
        for (auto [entity] : trap_parts)
            commands.despawn(entity);
        course::trap_part_models(built, commands);
        *shown_traps = built.traps;
    }
    // Comes last, because the move takes away the contents of `built`, which the steps above still
    // read.
    commands.insert_resource(std::move(built));
}

void route_marks(const Editor& editor, const RealClock& time, Gizmos* lines) {
    if (editor.testing || !lines) return;
    draw_route(*lines, editor, static_cast<float>(time.elapsed()));
    draw_pieces(*lines, editor);
    draw_zone(*lines, editor);
    draw_aim(*lines, editor);
}

} // namespace halvoria::editor
