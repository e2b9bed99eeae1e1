/*
 * Turns the tray choice and the pointer into new pieces, route points and traps. `pick_entry`
 * stores the choice; `aim` then takes the starting point from `build_base` and the reach around it
 * from `reach_zone`, and returns the candidate piece with its route point and a verdict.
 * `update_preview` shows the aim held in `editor.placing.aim`, and a click with the placing tool
 * commits that same aim, so the piece index in it holds only while the course's pieces stay as
 * they were. The ray tests at the end find the point or piece that a click means.
 */
#include "editor/placing.hpp"

#include "base/i18n.hpp"
#include "course/geometry.hpp"
#include "editor/move_check.hpp"
#include "editor/trap_builder.hpp"
#include "editor/tray.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/effects/spirit_look.hpp"
#include "veldra-render/models/model_request.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::editor {
namespace {

/// A jump pad's area: its radius, and the most it throws upwards.
constexpr float pad_reach = 8.0f;
constexpr float pad_highest = 7.0f;
/// The green area is drawn this much smaller than the jump's reach, so that its edge is safe.
constexpr float zone_safety = 0.92f;
/// Lower than this below the placing plane, a lift makes no difference to the jump's reach.
constexpr float deepest_counted_lift = -6.0f;
/// A target this far beyond the green edge is pulled back onto it; farther is too far.
constexpr float edge_pull = 3.0f;
// A target that is pulled back lands this far inside the green edge, not exactly on it.
constexpr float edge_inset = 0.15f;
constexpr float grid_step = 0.5f;
// 15 degrees in radians.
constexpr float angle_step = 0.2617994f;
/// Terrain this much above the aimed point buries the piece.
constexpr float rock_depth = 1.0f;
/// Pieces overlap when their height ranges share more than this.
constexpr float overlap_height = 0.1f;
constexpr float footprint_margin = -0.05f;
/// Route point rings catch the pointer within this distance of its ray.
constexpr float ring_radius = 0.9f;
// 2400 steps of 0.15, the first at 0, take a ray to 359.85; pieces farther away are not hit.
constexpr float march_step = 0.15f;
constexpr int march_steps = 2400;
constexpr float march_tolerance = 0.05f;

const Color green_tint = Color::srgb(0.42f, 0.95f, 0.55f, 1.0f);
const Color red_tint = Color::srgb(1.0f, 0.36f, 0.28f, 1.0f);

// Halves go away from zero: 1.3 becomes 1.5, 0.25 becomes 0.5 and -0.25 becomes -0.5.
float round_to_grid(float value) {
    return std::round(value / grid_step) * grid_step;
}

struct AimModel {
    std::uint32_t fdid = 0;
    float size = 1.0f;
};

// Empty when the choice has nothing to aim with: a tile index past the tray's end, a trap, or a
// special without a model.
std::optional<AimModel> aim_model(const Editor& editor) {
    switch (editor.placing.pick_kind) {
    case PickKind::Tile:
        if (editor.placing.tile >= editor.tray.tiles.size()) return std::nullopt;
        return AimModel{editor.tray.tiles[editor.placing.tile].fdid,
                        editor.tray.tiles[editor.placing.tile].scale * editor.placing.scale};
    case PickKind::Trap: return std::nullopt;
    case PickKind::Special:
        if (const auto model = special_model(static_cast<Special>(editor.placing.pick_item)))
            return AimModel{model->fdid, model->scale * editor.placing.scale};
        return std::nullopt;
    }
    return std::nullopt;
}

// Resting on each other is no overlap: with one top at 2.0 and the other's bottom at 1.95, the
// shared 0.05 stays under `overlap_height`.
bool overlaps(const PlacedPiece& piece, const PlacedPiece& candidate) {
    return course::footprints_overlap(piece, candidate, footprint_margin) &&
           piece.top - overlap_height > candidate.bottom && candidate.top - overlap_height > piece.bottom;
}

// Several route points can lie on one piece; the earliest stands for it. Empty for a piece without
// a point, such as newly placed decor.
std::optional<std::size_t> first_point_on(const Editor& editor, std::size_t piece) {
    const auto& route = editor.course.route;
    const auto found = std::ranges::find(route, piece, &RouteNode::piece);
    if (found == route.end()) return std::nullopt;
    return static_cast<std::size_t>(found - route.begin());
}

// Called after the checks that can refuse an edit and before the first change to the course, so
// that a refused click begins no edit.
void edit_step(Editor& editor) {
    editor.course.begin_edit();
    editor.hud_dirty = true;
}

/// The point a new point follows: after the chosen one, else at the end.
std::size_t insert_position(const Editor& editor) {
    // A chosen point that the route no longer has can give an index past the end, so callers clamp
    // it to the route's size.
    return editor.selection.selected_point ? *editor.selection.selected_point + 1 : editor.course.route.size();
}

// The mount is offered as a special but handled as a trap: it goes onto a piece that already
// stands.
std::optional<TrapKind> trap_in_hand(const Editor& editor) {
    if (editor.placing.pick_kind == PickKind::Trap) return static_cast<TrapKind>(editor.placing.pick_item);
    if (editor.placing.pick_kind == PickKind::Special &&
        static_cast<Special>(editor.placing.pick_item) == Special::Mount)
        return TrapKind::Mount;
    return std::nullopt;
}

std::string hand_title(const Editor& editor, TrapKind kind) {
    return editor.placing.pick_kind == PickKind::Special ? special_name(Special::Mount) : trap_kind_label(kind);
}

// Point rings are tried first, because a point lies on a piece that would otherwise take the
// click. Both selections are set together, so that piece and point match; a click on nothing
// clears both.
void click_select(Editor& editor, const Ray& ray) {
    if (const auto point = point_near_ray(editor.course.route, ray)) {
        editor.selection.selected_point = point;
        editor.selection.selected = editor.course.route[*point].piece;
    } else if (const auto hit = ray_piece_hit(editor.course.pieces, ray)) {
        editor.selection.selected = hit->piece;
        editor.selection.selected_point = first_point_on(editor, hit->piece);
    } else {
        editor.selection.selected.reset();
        editor.selection.selected_point.reset();
    }
    editor.selection.delete_armed.reset();
    editor.hud_dirty = true;
}

/// Refuses an edit while the new course's start waits for the rock.
bool start_still_settling(Editor& editor) {
    if (!editor.course.start_settling()) return false;
    editor.say(translate("work-start-settling"), false);
    return true;
}

void click_point(Editor& editor, const Ray& ray) {
    if (start_still_settling(editor)) return;
    const auto hit = ray_piece_hit(editor.course.pieces, ray);
    if (!hit) {
        editor.say(translate("work-click-top"), false);
        return;
    }
    // The hit is one step of the ray's march and may lie on the piece's side or just under its
    // surface, so the point takes its height from the top.
    const auto top = course::top_height_at(editor.course.pieces[hit->piece], hit->point);
    if (!top) {
        editor.say(translate("work-no-top"), false);
        return;
    }
    edit_step(editor);
    const Vec3 at = with_y(hit->point, *top);
    auto& route = editor.course.route;
    // A click on the chosen point's own piece moves that point; otherwise a new one is added.
    // Point 0 is the start and is not moved: a click on its piece adds a point.
    if (editor.selection.selected_point && *editor.selection.selected_point != 0 &&
        *editor.selection.selected_point < route.size() &&
        route[*editor.selection.selected_point].piece == hit->piece) {
        route[*editor.selection.selected_point].position = at;
        editor.course.recheck();
        editor.say(translate("work-point-moved", {{"n", *editor.selection.selected_point}}), true);
        return;
    }
    const std::size_t index = std::min(insert_position(editor), route.size());
    editor.course.insert_point(index, {.piece = hit->piece, .section = 0, .position = at, .takeoff = at});
    editor.course.recheck();
    editor.selection.selected_point = index;
    editor.selection.selected = hit->piece;
    editor.selection.delete_armed.reset();
    editor.say(translate("work-point-added", {{"n", index}}), true);
}

void place_trap_on(Editor& editor, TrapKind kind, std::size_t piece) {
    const auto point = first_point_on(editor, piece);
    if (!point) {
        editor.say(translate("work-not-on-track"), false);
        return;
    }
    if (*point == 0) {
        editor.say(translate("work-start-no-traps"), false);
        return;
    }
    // Made before the edit begins, because `make_trap` can refuse.
    const auto trap = make_trap(kind, *point, editor.course.route);
    if (!trap) {
        editor.say(translate(kind == TrapKind::Mount ? "work-mount-needs" : "work-trap-needs"), false);
        return;
    }
    edit_step(editor);
    // The new trap replaces the one that the point already has.
    if (const auto old = trap_at_point(editor.course, *point))
        editor.course.traps.erase(editor.course.traps.begin() + static_cast<std::ptrdiff_t>(*old));
    editor.course.traps.push_back(*trap);
    editor.course.recheck();
    editor.say(translate("work-trap-set", {{"trap", hand_title(editor, kind)}}), true);
}

// Commits the stored aim without working it out again, so that the piece lands where the preview
// showed it.
void place_aimed(Editor& editor) {
    if (!editor.placing.aim) return;
    const PlaceAim placed = *editor.placing.aim;
    if (!placed.ok) {
        editor.say(capitalise_first(placed.text), false);
        return;
    }
    edit_step(editor);
    // The piece goes in before its point: `aim` gave the point the index `pieces.size()`, which is
    // right once the piece stands at the end. With 12 pieces, the point names piece 12.
    editor.course.push_piece(placed.piece);
    // Decor gets no route point, and the selection stays, so the next piece still builds on the
    // same point.
    if (placed.decor) {
        editor.course.recheck();
        editor.say(translate("work-decor-placed"), true);
        return;
    }
    const std::size_t w = std::min(insert_position(editor), editor.course.route.size());
    editor.course.insert_point(w, placed.point);
    std::string name = translate("work-piece");
    if (editor.placing.pick_kind == PickKind::Special) {
        const auto special = static_cast<Special>(editor.placing.pick_item);
        name = special_name(special);
        // These specials bring a trap along. It is made only now because `make_trap` reads the
        // route, which has to hold the new point. If none can be made, the piece stays without
        // one. The mount is missing here because `click_place` treats it as a trap in hand.
        std::optional<TrapKind> kind;
        if (special == Special::Pad) kind = TrapKind::Pad;
        if (special == Special::Ride) kind = TrapKind::Ride;
        if (special == Special::Spin) kind = TrapKind::Spin;
        if (kind) {
            if (const auto trap = make_trap(*kind, w, editor.course.route)) editor.course.traps.push_back(*trap);
        }
    }
    editor.course.recheck();
    // The new point becomes the chosen one, so the next piece is aimed from it and goes in after
    // it.
    editor.selection.selected_point = w;
    editor.selection.selected = editor.course.route[w].piece;
    editor.selection.delete_armed.reset();
    editor.camera.look_at = editor.course.route[w].position;
    editor.say(translate("work-placed", {{"name", name}, {"how", signed_metres(false, placed.text)}}), true);
}

// A click on a standing piece never places a new one: with a trap in hand it tries to set the trap
// there, otherwise it selects the piece and changes to the select tool. Only a click beside the
// pieces commits the aim.
void click_place(Editor& editor, const Ray&) {
    // A hover index that the pieces no longer reach counts as no hover.
    if (editor.selection.hovered && *editor.selection.hovered < editor.course.pieces.size()) {
        if (const auto kind = trap_in_hand(editor)) {
            place_trap_on(editor, *kind, *editor.selection.hovered);
            return;
        }
        editor.selection.selected = editor.selection.hovered;
        editor.selection.selected_point = first_point_on(editor, *editor.selection.hovered);
        editor.tool = EditTool::Select;
        editor.selection.delete_armed.reset();
        editor.hud_dirty = true;
        // The start has a card too, but nothing on it turns, resizes or deletes it.
        editor.say(translate(*editor.selection.hovered == 0 ? "editor-start-stays" : "work-selected"), true);
        return;
    }
    if (const auto kind = trap_in_hand(editor)) {
        editor.say(translate("work-trap-click", {{"trap", hand_title(editor, *kind)}}), true);
        return;
    }
    if (start_still_settling(editor)) return;
    place_aimed(editor);
}

} // namespace

// Makes a tray entry the choice in hand. Objects leave early through `pick_model`; the other kinds
// drop a pending pick, go back to scale 1 and change to the placing tool.
void pick_entry(Editor& editor, const EditorData& data, const TrayEntry& entry) {
    if (entry.kind == TrayEntry::Object) {
        // Asks only for a shape that is neither known nor being measured, so picking the same
        // object again does not start a second reading.
        if (data.shape_of && !editor.caches.shapes.contains(entry.value) &&
            !editor.caches.measuring.contains(entry.value)) {
            // Without a measuring task the shape is read at once.
            (void)editor.caches.shape_of(data, entry.value);
        }
        editor.pick_model(entry.value);
        return;
    }
    editor.placing.pending_pick.reset();
    editor.placing.scale = 1.0f;
    editor.tool = EditTool::Place;
    editor.hud_dirty = true;
    switch (entry.kind) {
    case TrayEntry::BuiltIn:
        editor.placing.tile = entry.value;
        editor.placing.pick_kind = PickKind::Tile;
        break;
    case TrayEntry::Trap:
        editor.placing.pick_kind = PickKind::Trap;
        editor.placing.pick_item = static_cast<std::uint8_t>(entry.value);
        editor.say(translate("work-trap-click-piece", {{"trap", trap_kind_label(static_cast<TrapKind>(entry.value))}}),
                   true);
        break;
    case TrayEntry::Special:
        editor.placing.pick_kind = PickKind::Special;
        editor.placing.pick_item = static_cast<std::uint8_t>(entry.value);
        if (static_cast<Special>(entry.value) == Special::Mount)
            editor.say(translate("work-trap-click-piece", {{"trap", special_name(Special::Mount)}}), true);
        break;
    case TrayEntry::Object: break;
    }
}

// The next piece builds on the chosen point, or on the last one when no valid point is chosen.
// Empty for an empty route. The pieces are a copy, so the shift for a ride leaves the course
// alone.
std::optional<BuildBase> build_base(const Editor& editor) {
    const auto& route = editor.course.route;
    // Counts the points up to and including the base: with point 2 chosen out of 5, n is 3 and the
    // base is `route[2]`.
    std::size_t n = route.size();
    if (editor.selection.selected_point && *editor.selection.selected_point + 1 <= route.size())
        n = *editor.selection.selected_point + 1;
    if (n == 0) return std::nullopt;

    BuildBase base{.pieces = editor.course.pieces, .point = route[n - 1]};
    const auto& traps = editor.course.traps;
    base.pad =
        std::ranges::any_of(traps, [n](const CourseTrap& t) { return t.kind == TrapKind::Pad && t.node == n - 1; });
    // A ride at one point carries the next, so the ride that matters sits one point before the
    // base. The test is a sum because n - 2 would wrap round when n is 1.
    const auto ride =
        std::ranges::find_if(traps, [n](const CourseTrap& t) { return t.kind == TrapKind::Ride && t.node + 2 == n; });
    if (ride != traps.end()) {
        // The racer leaves from the ride's far end, so piece and point both move there; otherwise
        // the reach would be measured from where the ride begins.
        const Vec3 offset = ride->reach * ride->across;
        if (base.point.piece < base.pieces.size())
            base.pieces[base.point.piece] = base.pieces[base.point.piece].moved_by(offset);
        base.point.position += offset;
    }
    return base;
}

// The radii go round in equal angles from +x towards +z. At a height out of reach they stay empty
// and `too_high` holds the text; `aim` relies on this.
ReachZone reach_zone(const BuildBase& base, float lift) {
    ReachZone zone{.centre = base.point.position, .height = base.point.position.y + lift};
    if (base.pad) {
        if (lift > pad_highest) {
            // The text holds `pad_highest` as a fixed "7", so the two have to change together.
            zone.too_high = translate("work-zone-pad-high", {{"max", "7"}});
        } else {
            zone.radii.assign(ReachZone::directions, pad_reach);
        }
        return zone;
    }
    // A lift of 0 gives f = 63.3616, which is 7.96 squared, and a reach of 15.92 * 7 / 19.29 =
    // 5.78. A lift of 1.25 gives 4.30, and -6 or lower gives 9.12. Above about 1.64 f is negative
    // and has no square root, hence the test before it.
    const float f = std::max(lift, deepest_counted_lift) * -38.58f + 63.3616f;
    const float reach = f > 0.0f ? (std::sqrt(f) + 7.96f) * 7.0f / 19.29f : 0.0f;
    if (lift > highest_jump || f <= 0.0f || !(reach > 0.0f)) {
        zone.too_high = plain_too_high();
        return zone;
    }
    const PlacedPiece* piece = base.point.piece < base.pieces.size() ? &base.pieces[base.point.piece] : nullptr;
    for (std::size_t i = 0; i < ReachZone::directions; ++i) {
        const float angle = static_cast<float>(i) * tau / static_cast<float>(ReachZone::directions);
        const Vec3 direction(std::cos(angle), 0.0f, std::sin(angle));
        // The racer can run to the edge of the piece before jumping, so the reach counts from
        // there: with the edge 2.0 away and a lift of 0, the radius is about 2.0 + 5.3 = 7.3.
        float edge = 0.0f;
        if (piece)
            edge =
                horizontal_distance(base.point.position, course::usable_edge(*piece, base.point.position, direction));
        zone.radii.push_back(edge + reach * zone_safety);
    }
    return zone;
}

// Stores the zone in the editor first, so it is up to date even when there is no model or target
// and nothing is returned. A place that does not work is still returned, with the reason in
// `text`.
std::optional<PlaceAim> aim(Editor& editor, const EditorData& data, const TerrainHeight& terrain,
                            const std::optional<Ray>& ray, std::optional<Vec2> offset, Search search) {
    const auto base = build_base(editor);
    if (!base) return std::nullopt;
    editor.placing.zone = reach_zone(*base, editor.placing.lift);
    const ReachZone& zone = *editor.placing.zone;
    const auto model = aim_model(editor);
    if (!model) return std::nullopt;

    std::optional<Vec2> target;
    // A given offset from the zone's centre wins over the ray.
    if (offset) {
        target = xz(zone.centre) + *offset;
    } else if (ray) {
        // Where the ray meets the placing plane: from height 10 with a direction of -0.5 in y, a
        // plane at height 2 gives t = 16. A level ray divides by zero, and the result is dropped
        // as not finite; a negative t lies behind the origin.
        const float t = (zone.height - ray->origin.y) / ray->direction.y;
        if (std::isfinite(t) && t >= 0.0f) target = xz(ray->at(t));
    }
    if (!target) return std::nullopt;
    Vec2 l = *target;

    // Null while the shape is not in the cache; the tile then does not count as decor.
    const SharedShape shape =
        editor.caches.shapes.contains(model->fdid) ? editor.caches.shapes.at(model->fdid) : nullptr;
    const bool decor = editor.placing.pick_kind == PickKind::Tile && shape && !course::stand_point(*shape);
    // Nobody has to jump to decor, so the reach does not limit it.
    bool inside = decor;
    bool outside = false;
    if (!decor) {
        if (zone.radii.empty()) {
            outside = true;
        } else {
            const Vec2 from_centre = l - xz(zone.centre);
            const float d = length(from_centre);
            const float r = zone.radius_towards(from_centre);
            // The first test keeps a target on the centre itself away from the division by d
            // below.
            if (d < 0.0001f || d < r) {
                inside = true;
            } else if (d <= r + edge_pull) {
                // With r = 6, a target at 8 comes back to 5.85 in the same direction; one at 9.5
                // is beyond 6 + 3 and counts as too far.
                l = xz(zone.centre) + from_centre / d * std::max(r - edge_inset, 0.0f);
            } else {
                outside = true;
            }
        }
    }
    float yaw = editor.placing.turn;
    if (editor.snap) {
        // A target pulled back to the edge is not `inside` and skips the grid, which could push it
        // out again. The turn snaps in either case.
        if (inside) l = Vec2(round_to_grid(l.x), round_to_grid(l.y));
        yaw = std::round(editor.placing.turn / angle_step) * angle_step;
    }

    auto candidate = editor.piece_at(data, model->fdid, model->size, yaw, Vec3(l.x, zone.height, l.y));
    if (!candidate) return std::nullopt;
    // The route point belongs on the candidate's own top, which need not lie on the placing plane.
    // Without a top at this spot the plane's height is used.
    const float h = course::top_height_at(*candidate, Vec3(l.x, zone.height + 0.05f, l.y)).value_or(zone.height);
    const Vec3 p(l.x, h, l.y);
    const bool clashes = std::ranges::any_of(editor.course.pieces,
                                             [&](const PlacedPiece& piece) { return overlaps(piece, *candidate); });

    PlaceAim placed{.point = {.piece = editor.course.pieces.size(), .position = p, .takeoff = p},
                    .piece = *candidate,
                    .decor = decor};
    // The candidate goes last, at the index that `placed.point` already names. The base's pieces
    // are used because they hold a ride's piece at its far end.
    std::vector<PlacedPiece> pieces = base->pieces;
    pieces.push_back(*candidate);
    const auto works = [&](std::string text) {
        placed.works = true;
        placed.ok = true;
        placed.text = std::move(text);
    };
    const auto fails = [&](std::string text) { placed.text = std::move(text); };

    const auto ground = terrain ? terrain(l.x, l.y) : std::nullopt;
    // The first reason that applies is the one shown. Too high has to come before `outside`, which
    // is set as well when there are no radii and would blame the distance.
    if (ground && *ground > h + rock_depth) {
        fails(translate("work-why-in-rock"));
    } else if (decor) {
        if (clashes)
            fails(translate("work-plain-inside"));
        else
            works(translate("work-how-decor"));
    } else if (zone.too_high) {
        fails(*zone.too_high);
    } else if (clashes) {
        fails(translate("work-plain-inside"));
    } else if (outside) {
        fails(translate("work-plain-far"));
    } else {
        // The green zone is only a first sort; the move check decides, and can refuse a target
        // inside it, for example when something blocks the way.
        const SceneryHit& scenery = editor.course.scenery;
        const MoveCheck verdict = base->pad ? check_pad_throw(pieces, base->point, placed.point, search, scenery)
                                            : check_move(pieces, base->point, pieces.size() - 1, p, search, scenery);
        if (verdict.bad)
            fails(plain_problem(verdict));
        else
            works(verdict.text);
    }
    return placed;
}

// Forgets the entities as well, so that a later call does not despawn them again.
void clear_preview(Editor& editor, Commands& commands) {
    for (const auto& entity : {editor.placing.preview.green, editor.placing.preview.red}) {
        if (entity) commands.despawn(*entity);
    }
    editor.placing.preview = {};
}

// Keeps a green and a red copy of the aimed model and shows one of them, so a change of verdict
// only switches visibility. The two are made and removed together, so `green` being set stands for
// both.
void update_preview(Editor& editor, Commands& commands) {
    if (!editor.placing.aim) {
        clear_preview(editor, commands);
        return;
    }
    const PlaceAim& placed = *editor.placing.aim;
    // Another model needs new copies; a move, turn or resize only needs the new transform.
    if (editor.placing.preview.green && editor.placing.preview.fdid != placed.piece.fdid)
        clear_preview(editor, commands);
    const Transform place{placed.piece.translation, placed.piece.rotation, placed.piece.scale};
    if (!editor.placing.preview.green) {
        const auto copy = [&](Color tint) {
            return commands
                .spawn(render::ModelRequest::m2(placed.piece.fdid), place, render::SpiritLook{tint},
                       render::NoCollision{}, EditorThing{})
                .id();
        };
        editor.placing.preview = {.green = copy(green_tint), .red = copy(red_tint), .fdid = placed.piece.fdid};
    }
    commands.entity(*editor.placing.preview.green)
        .insert(place, placed.ok ? Visibility::Inherited : Visibility::Hidden);
    commands.entity(*editor.placing.preview.red).insert(place, placed.ok ? Visibility::Hidden : Visibility::Inherited);
}

void click(Editor& editor, const EditorData&, const Ray& ray) {
    switch (editor.tool) {
    case EditTool::Select: click_select(editor, ray); break;
    case EditTool::Point: click_point(editor, ray); break;
    case EditTool::Place: click_place(editor, ray); break;
    }
}

// The point closest to the ray wins, not the one closest to the viewer; on a tie it is the earlier
// one. The ray's direction must have length 1, because t is taken as the distance along it.
std::optional<std::size_t> point_near_ray(course::Route route, const Ray& ray) {
    std::optional<std::size_t> best;
    float nearest = ring_radius;
    for (std::size_t index = 0; index < route.size(); ++index) {
        const float t = dot(route[index].position - ray.origin, ray.direction);
        // Leaves out points behind the origin, and a t that is not a number.
        if (!(t > 0.0f)) continue;
        const float d = distance(route[index].position, ray.at(t));
        if (d < nearest) {
            nearest = d;
            best = index;
        }
    }
    return best;
}

namespace {

/// The march steps, first and last, at which the ray may be inside the piece's reach: within its footprint's circle
/// and between its bottom and top, with a step to spare on either side. Outside them no test can hit.
std::optional<std::pair<int, int>> steps_near(const PlacedPiece& piece, const Ray& ray) {
    // The range starts as the whole march and is narrowed twice, first by height and then by the
    // footprint's circle.
    float t0 = 0.0f;
    float t1 = march_step * static_cast<float>(march_steps - 1);
    const float low = piece.bottom - march_tolerance;
    const float high = piece.top + march_tolerance;
    const float dy = ray.direction.y;
    // A level ray keeps its height, so it is in range all the way or not at all, and dy is no use
    // as a divisor.
    if (std::abs(dy) < 1e-9f) {
        if (ray.origin.y < low || ray.origin.y > high) return std::nullopt;
    } else {
        // A falling ray meets the upper bound first, so the two are put in order.
        float a = (low - ray.origin.y) / dy;
        float b = (high - ray.origin.y) / dy;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // Only `scale.x` counts, so the circle fits a piece scaled alike in x and z. The piece must
    // have a shape.
    const float radius = piece.scale.x * piece.shape->radius + march_tolerance;
    const Vec2 offset = xz(ray.origin) - xz(piece.translation);
    const Vec2 d = xz(ray.direction);
    // qa * t * t + qb * t + qc is negative inside the circle, so its roots are where the ray
    // enters and leaves it.
    const float qa = dot(d, d);
    const float qb = 2.0f * dot(offset, d);
    const float qc = dot(offset, offset) - radius * radius;
    // Seen from above, a vertical ray stays on one spot: inside the circle all the way or never.
    if (qa < 1e-12f) {
        if (qc > 0.0f) return std::nullopt;
    } else {
        const float discriminant = qb * qb - 4.0f * qa * qc;
        if (discriminant < 0.0f) return std::nullopt;
        const float root = std::sqrt(discriminant);
        t0 = std::max(t0, (-qb - root) / (2.0f * qa));
        t1 = std::min(t1, (-qb + root) / (2.0f * qa));
    }
    // Leaving here also means that the casts below only see values within the march.
    if (t0 > t1) return std::nullopt;
    // A range from 3.1 to 4.4 covers steps 20 to 30 and is returned as 19 to 31, cut to the
    // march's own first and last step.
    const int first = std::max(static_cast<int>(std::floor(t0 / march_step)) - 1, 0);
    const int last = std::min(static_cast<int>(std::ceil(t1 / march_step)) + 1, march_steps - 1);
    if (first > last) return std::nullopt;
    return std::pair{first, last};
}

} // namespace

// Walks along the ray and returns the first step that lies in a piece, so the nearest piece wins
// and, within one step, the lower index. The point returned is that step, not the exact surface.
std::optional<PieceHit> ray_piece_hit(course::Pieces pieces, const Ray& ray) {
    struct Candidate {
        std::size_t piece;
        int first;
        int last;
    };
    std::vector<Candidate> candidates;
    // The two start crossed over, so the loop does not run when there is no candidate.
    int first = march_steps;
    int last = -1;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (const auto steps = steps_near(pieces[index], ray)) {
            candidates.push_back({index, steps->first, steps->second});
            first = std::min(first, steps->first);
            last = std::max(last, steps->second);
        }
    }
    for (int i = first; i <= last; ++i) {
        const Vec3 q = ray.at(march_step * static_cast<float>(i));
        for (const Candidate& candidate : candidates) {
            if (i < candidate.first || i > candidate.last) continue;
            const PlacedPiece& piece = pieces[candidate.piece];
            // A hit lies between the piece's bottom and its highest surface at this spot, with the
            // tolerance on both sides.
            if (q.y < piece.bottom - march_tolerance) continue;
            const auto highest = course::highest_at(piece, q);
            if (highest && q.y <= *highest + march_tolerance) return PieceHit{candidate.piece, q};
        }
    }
    return std::nullopt;
}

// The same walk without `steps_near`, testing each piece at each step. Both functions agree only
// while their hit test, tolerance and piece order stay alike.
std::optional<PieceHit> ray_piece_hit_everywhere(course::Pieces pieces, const Ray& ray) {
    for (int i = 0; i < march_steps; ++i) {
        const Vec3 q = ray.at(march_step * static_cast<float>(i));
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            if (q.y < pieces[index].bottom - march_tolerance) continue;
            const auto highest = course::highest_at(pieces[index], q);
            if (highest && q.y <= *highest + march_tolerance) return PieceHit{index, q};
        }
    }
    return std::nullopt;
}

} // namespace halvoria::editor
