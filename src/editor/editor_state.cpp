/*
 * Builds, loads, judges and converts the course that the editor holds, and turns library models
 * into pieces that can be placed. Opening a level or starting a new course replaces the lists of
 * `EditorCourse`, then judges its moves. An edit calls `begin_edit` first, changes the lists, and
 * then needs `recheck` or `recheck_piece`, which write the verdicts and also the take-offs into
 * the route. `playable` derives the race's course from those lists, and the level file is made
 * from that result. Model shapes come through one cache, where a missing entry means not yet read
 * and a null one means unreadable.
 */
#include "editor/editor_state.hpp"

#include "base/i18n.hpp"
#include "course/geometry.hpp"
#include "course/level_conversion.hpp"
#include "course/site.hpp"
#include "editor/move_check.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace halvoria::editor {
namespace {

constexpr float radians_per_degree = 0.017453292f;
/// A library model larger than this, in metres, starts smaller.
constexpr float largest_start_size = 30.0f;
/// Models kept in the recent list.
constexpr std::size_t recent_limit = 36;
/// What the level name of an own track ends with in older files.
constexpr std::string_view own_track_suffix = " (eigene Strecke)";

std::string site_title(SiteId site) {
    return named("site", course::site_row(site).title);
}

} // namespace

// Turns the direction into a fractional index into `radii` and blends the two samples around it.
// With 48 samples, 11.25 degrees gives position 1.5, halfway between `radii[1]` and `radii[2]`.
// Past the last sample it blends back towards `radii[0]`.
float ReachZone::radius_towards(Vec2 direction) const {
    if (radii.empty()) return 0.0f;
    float angle = std::atan2(direction.y, direction.x);
    if (angle < 0.0f) angle += tau;
    const float position = angle * static_cast<float>(radii.size()) / tau;
    // The remainder matters when a tiny negative angle plus `tau` rounds to a full turn: the
    // position then equals the number of samples and has to wrap to 0.
    const auto below = static_cast<std::size_t>(position) % radii.size();
    const std::size_t above = (below + 1) % radii.size();
    const float share = position - std::floor(position);
    return radii[below] + (radii[above] - radii[below]) * share;
}

void EditorMessage::say(std::string line, bool confirms) {
    *this = {.text = std::move(line), .time = message_seconds, .ok = confirms};
}

// `hovered` stays, as it follows the pointer and is not a choice of the player's.
void EditorSelection::clear() {
    selected.reset();
    selected_point.reset();
    delete_armed.reset();
}

void Panels::close() {
    help = false;
    advanced = false;
    levels = false;
    intro = false;
}

void Editor::say(std::string text, bool ok) {
    message.say(std::move(text), ok);
}

SharedShape EditorCaches::shape_of(const EditorData& data, std::uint32_t fdid) {
    if (const auto found = shapes.find(fdid); found != shapes.end()) return found->second;
    SharedShape shape = data.shape_of ? data.shape_of(fdid) : nullptr;
    // A null shape is stored too, so an unreadable model is not read again and `pick_model` can
    // tell it from one that is still unknown.
    shapes.emplace(fdid, shape);
    return shape;
}

std::optional<PlacedPiece> Editor::piece_at(const EditorData& data, std::uint32_t fdid, float size, float yaw,
                                            Vec3 spot) {
    SharedShape shape = caches.shape_of(data, fdid);
    if (!shape) return std::nullopt;
    const Vec3 stand = course::stand_point(*shape).value_or(Vec3(0.0f));
    const Quat rotation = course::yaw_rotation(yaw);
    // The origin is put so that the turned and scaled stand point lands on `spot`. With a stand
    // point 2 units above the origin and a size of 0.5, the origin goes 1 unit below the spot.
    PlacedPiece piece{.rotation = rotation,
                      .translation = spot - size * (rotation * wow_to_engine(stand)),
                      .scale = Vec3(size),
                      .shape = std::move(shape),
                      .fdid = fdid};
    piece.update_heights();
    return piece;
}

// Expects `course.site` to be set already. It first tries the site's built-in level cut down to
// its start; if that cannot be used, it puts down the general start piece itself.
void Editor::new_course(const EditorData& data) {
    course.lists() = {};
    course.start_at_axis.reset();
    course.file.reset();
    course.name = translate("work-new-track", {{"site", site_title(course.site)}});

    if (auto level = course::parse_level_file(course::builtin_level_text(course.site));
        level && !level->pieces.empty() && level->route.size() > 1) {
        // Only the first piece and the first route point are kept, so the point survives the
        // loading only if it stands on that first piece.
        level->pieces.resize(1);
        level->route.resize(1);
        level->traps.clear();
        level->sections.clear();
        if (load_level(data, *level)) {
            // `load_level` has just named the course after the built-in level and may have set the
            // site, so the title is made again from the site as it is now.
            course.name = translate("work-new-track", {{"site", site_title(course.site)}});
            return;
        }
    }

    const course::Site& row = course::site_row(course.site);
    // The site's start point is in the game's axes: engine x is minus its y, and engine z is minus
    // its x. A start point of x 100, y 20 becomes x -20, z -100.
    const Vec3 spot(-row.start_point.y, row.water_level + start_piece_lift, -row.start_point.x);
    // When the start model cannot be read, the course stays without pieces and route; the steps
    // after this block still run, and `recheck` copes with an empty route.
    if (auto piece = piece_at(data, start_piece_model, start_piece_scale, 0.0f, spot)) {
        // The route point lies on the piece's top surface above or below the spot, and at the
        // spot's own height where no top is found.
        const Vec3 at = with_y(spot, course::top_height_at(*piece, spot).value_or(spot.y));
        // Setting this makes `start_settling` true, which holds off edits until the value is
        // reset.
        if (row.rock) course.start_at_axis = piece->translation;
        course.pieces.push_back(std::move(*piece));
        course.route.push_back({.piece = 0, .section = 0, .position = at, .takeoff = at, .walk = false});
    }
    course.history.clear();
    course.world_dirty = true;
    hud_dirty = true;
    course.recheck();
}

// Everything that can fail is gathered in `loaded` first, so an early return leaves the course as
// it was and at most adds shapes to the cache. On success `course.file` is left alone, so the
// caller has to set or clear it.
bool Editor::load_level(const EditorData& data, const course::LevelFile& level) {
    EditedCourse loaded;
    for (const course::PieceFile& record : level.pieces) {
        SharedShape shape = caches.shape_of(data, record.fdid);
        if (!shape) return false;
        PlacedPiece piece{.rotation = course::yaw_rotation(record.yaw * radians_per_degree),
                          .translation =
                              wow_to_engine(Vec3(record.position[0], record.position[1], record.position[2])),
                          .scale = Vec3(record.scale),
                          .section = record.section,
                          .shape = std::move(shape),
                          .fdid = record.fdid};
        piece.update_heights();
        loaded.pieces.push_back(std::move(piece));
    }
    loaded.route = course::valid_route_nodes(level.route, loaded.pieces);
    if (loaded.route.empty()) return false;

    // A level that names no site lies on the site of its map, not on whichever the editor had.
    course.site = course::site_of_level(level);

    // A section starts where the section number changes between neighbouring points. Points
    // numbered 0, 1, 1, 2, 2 give the single start 3. The loop begins at 2 because point 1 opens
    // the first section anyway, and a change from 0 is no boundary.
    for (std::size_t i = 2; i < loaded.route.size(); ++i) {
        const std::size_t before = loaded.route[i - 1].section;
        if (loaded.route[i].section != before && before != 0) loaded.section_starts.push_back(i);
    }
    // An empty list would make `route_sections` divide the route by its length. `one_section` lies
    // beyond every point index, so it is filtered out there and leaves exactly one section.
    if (loaded.section_starts.empty() && loaded.route.size() >= 2) loaded.section_starts = {one_section};

    for (course::CourseTrap& trap : course::traps_from_level(level.traps)) {
        // A trap refers to its route point by index, so one whose index lies past the end of the
        // checked route is dropped.
        if (trap.node < loaded.route.size()) loaded.traps.push_back(trap);
    }
    loaded.section_names = level.sections;

    course.lists() = std::move(loaded);
    course.start_at_axis.reset();
    std::string_view stem = level.name;
    if (stem.ends_with(own_track_suffix)) stem.remove_suffix(own_track_suffix.size());
    stem = trim(stem);
    // A name that holds nothing but the suffix or blanks ends up empty here and gets the site's
    // default name.
    course.name = stem.empty() ? own_track_name(course.site) : std::string(stem);

    course.history.clear();
    // Both are indices into the lists just replaced and would now point at other pieces and
    // points, or past the end.
    selection.selected.reset();
    selection.selected_point.reset();
    course.unsaved = false;
    course.world_dirty = true;
    hud_dirty = true;
    course.recheck();
    return true;
}

void EditorCourse::begin_edit() {
    // The snapshot must be taken before the lists change, or undo would bring back the edited
    // state.
    history.push(snapshot());
    unsaved = true;
    world_dirty = true;
}

// The current state is handed to the history, which exchanges it for the one to show; the lists
// are moved back whether or not there was a step. The verdicts and `world_dirty` are not touched
// here, so after a successful step they still belong to the course before it.
bool EditorCourse::step_through_history(bool undo) {
    // The title is copied, not moved: a step over an edit gives none back and the course keeps its own.
    CourseSnapshot current{std::move(lists()), site, CourseTitle{name, file}};
    const bool done = undo ? history.undo(current) : history.redo(current);
    lists() = std::move(current.lists);
    site = current.site;
    if (current.title) {
        name = std::move(current.title->name);
        file = std::move(current.title->file);
    }
    return done;
}

void EditorCourse::recheck() {
    const std::size_t points = route.size();
    std::vector<MoveCheck> verdicts;
    // Verdict 0 judges the move to point 1, so the range runs from point 1 up to, but not
    // including, `points`. With fewer than two points there is no move and the verdicts stay
    // empty.
    if (points >= 2) verdicts = check_route(pieces, route, traps, 1, points, Search::Near, scenery);

    checks.clear();
    problems.clear();
    for (std::size_t step = 0; step < verdicts.size(); ++step) {
        const MoveCheck& verdict = verdicts[step];
        checks.push_back({verdict.bad, verdict.text});
        route[step].takeoff = verdict.takeoff;
        route[step].walk = verdict.walk;
        // Steps count from 0 but problems name the point a move leads to: a failing step 1, from
        // point 1 to point 2, is listed as 2.
        if (verdict.bad) problems.push_back(step + 1);
    }
    if (!route.empty()) {
        // No move leaves the last point, so a take-off left from a time when the route went on has
        // to be replaced by the point's own position.
        route.back().takeoff = route.back().position;
        route.back().walk = false;
    }
    // The cursor keeps its place among the problems where it can and drops to the last one when
    // the list has become shorter.
    problem_cursor = problems.empty() ? 0 : std::min(problem_cursor, problems.size() - 1);
}

// Both the old and the new stand of the piece count: a move may fail because the piece is now in
// its way, or work again because it no longer is.
void EditorCourse::recheck_piece(std::size_t index, const PlacedPiece& before) {
    // Old verdicts can be kept only if there is one per step. An empty route fails this test too,
    // so `route.back()` further down has a point to refer to.
    if (index >= pieces.size() || checks.size() + 1 != route.size()) {
        recheck();
        return;
    }
    const PlacedPiece& after = pieces[index];
    // Moves that leave from a pad or from a ride's far end are judged again whichever piece moved.
    // A ride is stored one point back, so a ride with node 3 concerns step 4.
    const auto special = [&](std::size_t step) {
        return std::ranges::any_of(traps, [&](const CourseTrap& trap) {
            return (trap.kind == TrapKind::Pad && trap.node == step) ||
                   (trap.kind == TrapKind::Ride && trap.node + 1 == step);
        });
    };
    problems.clear();
    for (std::size_t step = 0; step < checks.size(); ++step) {
        const RouteNode& from = route[step];
        const RouteNode& to = route[step + 1];
        const bool touched = from.piece == index || to.piece == index || special(step) ||
                             may_touch_move(before, from.position, to.position) ||
                             may_touch_move(after, from.position, to.position);
        if (touched) {
            // The range holds one destination point, so exactly this step's verdict comes back.
            const MoveCheck verdict =
                check_route(pieces, route, traps, step + 1, step + 2, Search::Near, scenery).front();
            checks[step] = {verdict.bad, verdict.text};
            route[step].takeoff = verdict.takeoff;
            route[step].walk = verdict.walk;
        }
        // Untouched steps are counted as well, from their kept verdicts, because the problem list
        // was emptied above.
        if (checks[step].fails) problems.push_back(step + 1);
    }
    route.back().takeoff = route.back().position;
    route.back().walk = false;
    problem_cursor = problems.empty() ? 0 : std::min(problem_cursor, problems.size() - 1);
}

// Point 0 stays in section 0, the start; the numbered sections begin with point 1.
RouteSections route_sections(const EditedCourse& course) {
    const std::size_t points = course.route.size();
    RouteSections sections;
    sections.of_point.assign(points, 0);
    if (course.section_starts.empty()) {
        const std::size_t steps = std::max<std::size_t>(points > 0 ? points - 1 : 0, 1);
        // With 10 steps this gives 2 sections, and the formula below puts points 1 to 5 in the
        // first and 6 to 10 in the second. From 20 steps on the count stays at 5.
        sections.count = steps <= 3 ? 1 : steps < 20 ? steps / 4 : 5;
        for (std::size_t i = 1; i < points; ++i)
            sections.of_point[i] = (i - 1) * sections.count / steps + 1;
        return sections;
    }
    std::vector<std::size_t> kept;
    for (const std::size_t start : course.section_starts) {
        // A start at 0 or 1 would divide nothing, as the first section begins there already.
        // Starts past the end are left over from a longer route or are the `one_section` mark.
        if (start >= 2 && start < points) kept.push_back(start);
    }
    std::ranges::sort(kept);
    // A start listed twice would otherwise count as two sections.
    kept.erase(std::ranges::unique(kept).begin(), kept.end());
    sections.count = kept.size() + 1;
    // A point's section is one more than the number of starts at or before it. Starts 3 and 6 put
    // points 1 and 2 in section 1, 3 to 5 in section 2, and the rest in section 3.
    for (std::size_t i = 1; i < points; ++i)
        sections.of_point[i] =
            1 + static_cast<std::size_t>(std::ranges::count_if(kept, [i](auto s) { return s <= i; }));
    return sections;
}

std::string own_track_name(SiteId site) {
    return translate("work-own-track", {{"site", site_title(site)}});
}

std::string section_name(const EditorCourse& course, std::size_t n) {
    const auto& names = course.section_names;
    // A name of blanks alone counts as none and falls through to the site's name.
    if (n >= 1 && n - 1 < names.size() && !trim(names[n - 1]).empty()) return names[n - 1];
    const course::Site& site = course::site_row(course.site);
    // The site's own name, as a level file keeps it; the display translates it, so that a shared course reads
    // in each player's language.
    if (n >= 1 && n - 1 < site.section_names.size()) return std::string(site.section_names[n - 1]);
    return translate("work-section-n", {{"n", static_cast<double>(n)}});
}

namespace {

/// The editor keeps the take-off of a move from a ride's far end where the hop off is made, but a course keeps it with
/// the platform at rest, as a laid-out course does: the racers add the platform's offset of the moment.
void take_off_at_rest(std::span<RouteNode> route, std::span<const CourseTrap> traps) {
    for (std::size_t point = 0; point + 1 < route.size(); ++point) {
        // Only the move that leaves from a ride's far end is changed, by the platform's full shift
        // to that end.
        if (const CourseTrap* ride = ride_end_move(traps, point)) route[point].takeoff -= ride->across * ride->reach;
    }
}

} // namespace

// Works on copies, so the editor's own take-offs and section numbers stay as they are. The route
// gets its sections first, because the pieces and the section starts below are read from it.
course::Course EditorCourse::playable() const {
    const RouteSections sections = route_sections(*this);
    const course::Site& row = course::site_row(site);

    course::Course built;
    built.name = name;
    built.route = route;
    for (std::size_t i = 0; i < built.route.size(); ++i)
        built.route[i].section = sections.of_point[i];
    built.pieces = pieces;
    take_off_at_rest(built.route, traps);
    for (const course::RouteNode& point : built.route) {
        // A piece that carries several route points takes the section of the last of them; a piece
        // without a point keeps the number it had.
        if (point.piece < built.pieces.size()) built.pieces[point.piece].section = point.section;
    }
    for (std::size_t k = 1; k <= sections.count; ++k) {
        // Starts 3 and 6 give first points 1, 3 and 6. A route with no point after the start has
        // none in section 1, and its start is then given as 0.
        const auto first = std::ranges::find_if(built.route, [k](const auto& point) { return point.section >= k; });
        built.section_starts.push_back(first == built.route.end() ? 0 : first - built.route.begin());
        built.sections.push_back(section_name(*this, k));
    }
    const std::size_t points = std::max<std::size_t>(built.route.size(), 1);
    for (const CourseTrap& trap : traps) {
        // Other traps need a point after their own, so one left on the last point stays out of the
        // race and the level file; only a mount may stand there.
        if (trap.node + 1 < points || trap.kind == TrapKind::Mount) built.traps.push_back(trap);
    }
    built.water_level = row.water_level;
    built.end = built.route.empty() ? Vec3(0.0f) : built.route.back().position;
    built.axis = Vec3(-row.start_point.y, row.water_level, -row.start_point.x);
    built.site = site;
    return built;
}

course::LevelFile EditorCourse::level_file() const {
    return course::level_file_of_course(playable());
}

bool stored_one_back(TrapKind kind) {
    switch (kind) {
    case TrapKind::SawPad:
    case TrapKind::Crumble:
    case TrapKind::Float:
    case TrapKind::Slide:
    case TrapKind::Ride:
    case TrapKind::Spin: return true;
    default: return false;
    }
}

// If several traps belong to the point, the first in the list is returned. A ride with node 4
// answers for point 5, just as a pad with node 5 does.
std::optional<std::size_t> trap_at_point(const EditedCourse& course, std::size_t n) {
    const auto& traps = course.traps;
    for (std::size_t index = 0; index < traps.size(); ++index) {
        const std::size_t point = traps[index].node + (stored_one_back(traps[index].kind) ? 1 : 0);
        if (point == n) return index;
    }
    return std::nullopt;
}

std::string model_info(EditorCaches& caches, const EditorData& data, std::uint32_t fdid) {
    if (const auto found = caches.names.find(fdid); found != caches.names.end()) return found->second;
    const std::string fallback = translate("work-piece");
    std::string name = data.name_of ? data.name_of(fdid, fallback) : fallback;
    if (name.empty()) name = fallback;
    // The fallback is kept as well, so a model without a name is looked up only once.
    caches.names.emplace(fdid, name);
    return name;
}

void Editor::pick_model(std::uint32_t fdid) {
    const auto found = caches.shapes.find(fdid);
    if (found == caches.shapes.end()) {
        // The choice is only noted here: tool, tile and recent list stay unchanged until this is
        // called again with the shape in the cache.
        placing.pending_pick = fdid;
        caches.queue_measure(fdid);
        say(translate("work-loading"), true);
        return;
    }
    if (!found->second) {
        say(translate("work-model-unreadable"), false);
        return;
    }
    const course::Shape& shape = *found->second;
    auto& tiles = tray.tiles;
    auto tile_of = std::ranges::find(tiles, fdid, &Tile::fdid);
    if (tile_of == tiles.end()) {
        tiles.push_back({.fdid = fdid, .scale = 1.0f, .tab = Tab::All});
        // Adding a tile may move the whole list in memory, so the iterator is taken anew before
        // the index is worked out from it.
        tile_of = tiles.end() - 1;
    }
    placing.tile = static_cast<std::size_t>(tile_of - tiles.begin());
    placing.pick_kind = PickKind::Tile;
    tool = EditTool::Place;
    placing.pending_pick.reset();
    auto& recent = tray.recent;
    // Taking the model out first moves a repeated choice to the front instead of listing it twice.
    std::erase(recent, fdid);
    recent.insert(recent.begin(), fdid);
    if (recent.size() > recent_limit) recent.resize(recent_limit);
    tray.prefs_changed = true;
    hud_dirty = true;

    const float size = max_element(shape.extent());
    // A model 60 m across its largest side starts at 0.5, which makes it 30 m; one of 30 m or less
    // starts at full size.
    placing.scale = size > largest_start_size ? largest_start_size / size : 1.0f;
    if (size > largest_start_size) {
        say(translate("work-very-big", {{"size", fmt::format("{:.0f}", size)}}), true);
    } else if (!course::stand_point(shape)) {
        say(translate("work-decor-pick"), true);
    }
}

void EditorCaches::queue_measure(std::uint32_t fdid) {
    // A model is queued once at most, and not at all when its shape is known, even as unreadable,
    // or is being measured.
    if (shapes.contains(fdid) || measuring.contains(fdid) ||
        std::ranges::find(measure_queue, fdid) != measure_queue.end())
        return;
    measure_queue.push_back(fdid);
}

SiteId site_of_map_name(std::string_view map) {
    // The first site of the table on that map, as a level without a site of its own is read.
    return course::site_on_map(map);
}

} // namespace halvoria::editor
