/*
 * Drives the editor from environment variables, to show or try it without input. `dev_switches` is
 * meant to be called again and again: while the demo build is on, each call adds one route point,
 * and the call after the last point sets the camera, adds traps and opens a panel as the switches
 * ask. Only when no demo is being built does it look at the test switch, which starts at most one
 * run per `DevSwitchState`. Everything waits until the start of the course has settled.
 */
#include "editor/dev_switches.hpp"

#include "course/level_conversion.hpp"
#include "course/share_code.hpp"
#include "course/site.hpp"
#include "editor/pasted_code.hpp"
#include "editor/test_run.hpp"
#include "editor/trap_builder.hpp"
#include "editor/tray.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <cmath>

#include <fmt/format.h>

namespace halvoria::editor {
namespace {

/// The demonstration course ends with this many points.
constexpr std::size_t demo_points = 7;
// Horizontal reach of an ordinary step; `demo_rise` is added to the height each time.
constexpr float demo_step = 4.2f;
/// The last step is a long one, for a red jump to look at.
constexpr float demo_last_step = 9.5f;
constexpr float demo_rise = 0.6f;
/// Radians by which each step turns away from the last.
constexpr float demo_bend = 0.35f;
constexpr float demo_yaw = 0.7f;

// Text that is not valid UTF-8 counts as if the switch were not set.
std::optional<std::string> switch_text(std::string_view name) {
    auto text = env_text(name);
    if (text && !is_utf8(*text)) return std::nullopt;
    return text;
}

// Gives the model only if the switch holds a number, its shape can be had and the shape has a
// point to stand on. Otherwise the caller keeps the tile it picked.
std::optional<std::uint32_t> demo_model(Editor& editor, const EditorData& data) {
    const auto text = switch_text("HALVORIA_EDITOR_MODEL");
    const auto fdid = text ? parse_number<std::uint32_t>(*text) : std::nullopt;
    if (!fdid) return std::nullopt;
    const SharedShape shape = editor.caches.shape_of(data, *fdid);
    return shape && course::stand_point(*shape) ? fdid : std::nullopt;
}

/// False once the build can go no further.
bool demo_step_once(Editor& editor, const EditorData& data) {
    auto& route = editor.course.route;
    const std::size_t n = route.size();
    // An empty route counts as progress, so the build stays on and the next call tries again.
    if (n == 0) return true;
    const Vec3 last = route.back().position;
    const course::Site& site = course::site_row(editor.course.site);
    const Vec2 axis(-site.start_point.y, -site.start_point.x);
    Vec2 away = xz(last) - axis;
    // A last point exactly on the axis has no outward direction, and normalizing a zero vector
    // would give NaN, so a fixed direction stands in.
    away = length(away) > 0.0f ? normalize(away) : Vec2(0.0f, -1.0f);
    // The angle is measured from the outward direction at the last point, which is worked out anew
    // each time. It grows with the route: 0.35 radians for the first added point, 2.1 for the
    // sixth.
    const float a = demo_bend * static_cast<float>(n);
    const Vec2 turned(away.x * std::cos(a) + away.y * std::sin(a), -away.x * std::sin(a) + away.y * std::cos(a));
    // With six points present the seventh is the last, so this 6 must stay one less than
    // `demo_points`.
    const float reach = n == 6 ? demo_last_step : demo_step;
    const Vec3 spot(last.x + reach * turned.x, last.y + demo_rise, last.z + reach * turned.y);

    // Steps of seven spread the picks over the tray: of 20 tiles, the six steps take 7, 14, 1, 8,
    // 15 and 2. The caller has checked that there are tiles, without which the remainder would
    // divide by zero.
    const Tile& tile = editor.tray.tiles[(7 * n) % editor.tray.tiles.size()];
    std::uint32_t fdid = tile.fdid;
    float scale = tile.scale;
    // Every other piece shows the asked-for model at its natural scale, with tray tiles in
    // between.
    if (n % 2 == 1) {
        if (const auto model = demo_model(editor, data)) {
            fdid = *model;
            scale = 1.0f;
        }
    }
    auto piece = editor.piece_at(data, fdid, scale, demo_yaw * static_cast<float>(n), spot);
    if (!piece) return false;
    // The point stands on the piece's measured top, or at the planned height if there is none at
    // that spot. The next step rises from this height and not from the planned one.
    const float height = course::top_height_at(*piece, spot).value_or(spot.y);
    editor.course.pieces.push_back(std::move(*piece));
    const Vec3 at(spot.x, height, spot.z);
    // The piece has to be in the list already, since the point refers to it by the last index.
    route.push_back({.piece = editor.course.pieces.size() - 1, .section = 0, .position = at, .takeoff = at});
    editor.course.world_dirty = true;
    editor.course.recheck();
    return true;
}

void demo_traps(Editor& editor) {
    auto& course = editor.course;
    const std::array<std::pair<TrapKind, std::size_t>, 4> traps{
        {{TrapKind::Saw, 2}, {TrapKind::Slide, 3}, {TrapKind::Wind, 4}, {TrapKind::Spin, 5}}};
    for (const auto& [kind, point] : traps) {
        // A trap that cannot be made for its point is left out, and the others are still added.
        if (const auto trap = make_trap(kind, point, course.route)) course.traps.push_back(*trap);
    }
    // One start makes two sections, with the second beginning at point 4, and so there are two
    // names.
    course.section_starts = {4};
    course.section_names = {"Anlauf", "Windkante"};
    editor.tool = EditTool::Select;
    editor.selection.selected_point = 3;
    editor.selection.selected = course.route.size() >= 4 ? std::optional(course.route[3].piece) : std::nullopt;
    editor.selection.delete_armed.reset();
    editor.hud_dirty = true;
    editor.course.world_dirty = true;
    editor.course.recheck();
}

/// Opens the site's own laid-out course under the name of a test track, to be published a few frames later.
void open_site_course(Editor& editor, ActionContext& context, DevSwitchState& state, const SiteCourse& site_course) {
    // Without a callback, or without a course for this site, the open course stays as it is.
    const auto course = site_course ? site_course(editor.course.site) : std::nullopt;
    if (!course) return;
    // Loading forgets the history, so the former course is kept here and pushed afterwards for one
    // Undo.
    const CourseSnapshot before = editor.course.snapshot_with_title();
    if (!editor.load_level(context.data, course::level_file_of_course(*course))) return;
    editor.course.history.push(before);
    rebuild_tiles(editor, context.data);
    editor.course.name = fmt::format("Prüfstrecke {}", course::site_row(editor.course.site).title);
    // It is no longer the course of the file that was open, which a save must not overwrite with it.
    editor.course.file.reset();
    editor.course.unsaved = true;
    // The camera was on its way to the end of the demonstration, which is gone: it goes to this course's end.
    editor.camera.look_at = editor.course.route.back().position;
    editor.camera.frame_all = true;
    editor.course.world_dirty = true;
    state.publish_frames = 1;
}

// Brings the editor into the state that the named panel needs. A name that is not listed here
// changes nothing.
void open_panel(Editor& editor, ActionContext& context, DevSwitchState& state, std::string_view panel,
                const SiteCourse& site_course) {
    if (panel == "help")
        editor.panels.help = true;
    else if (panel == "intro")
        editor.panels.intro = true;
    else if (panel == "advanced")
        editor.panels.advanced = true;
    else if (panel == "traps") {
        editor.tray.tab = Tab::Traps;
        editor.placing.pick_kind = PickKind::Trap;
        editor.placing.pick_item = static_cast<std::uint8_t>(TrapKind::Saw);
    } else if (panel == "special") {
        editor.tray.tab = Tab::Special;
        editor.placing.pick_kind = PickKind::Special;
        editor.placing.pick_item = static_cast<std::uint8_t>(Special::Pad);
    } else if (panel == "confirm") {
        editor.course.unsaved = true;
        editor.panels.confirm = EditorAction(EditorAction::Leave);
    } else if (panel == "levels") {
        editor.panels.levels = true;
        apply_action(EditorAction::Levels, editor, context);
        // Set again after the action, so that the panel ends up open whatever the action did to
        // the flag.
        editor.panels.levels = true;
    } else if (panel == "share") {
        editor.panels.community.share_open = true;
        // The open course is turned into a code and read back through the same check as a pasted
        // one, so the panel shows the result of a real paste.
        const std::string code = course::level_to_share_code(editor.course.level_file());
        const PastedCode checked = check_pasted_code(code, context.data);
        editor.panels.paste = {.level = checked.level, .message = checked.message};
    } else if (panel == "library") {
        editor.tray.tab = Tab::All;
        editor.tray.search = switch_text("HALVORIA_EDITOR_SEARCH").value_or("");
        const auto view = switch_text("HALVORIA_EDITOR_VIEW");
        // No number, or one too large for eight bits, falls back to view 0.
        editor.tray.view = view ? parse_number<std::uint8_t>(*view).value_or(0) : 0;
        const auto era_text = switch_text("HALVORIA_EDITOR_ERA");
        const auto era = era_text ? parse_number<std::uint64_t>(*era_text) : std::nullopt;
        // Parsed wide and compared before narrowing, since 256 cut down to eight bits would pass
        // as 0. Text that is no number, or a number above 11, gives 255.
        editor.tray.era = era && *era <= 11 ? static_cast<std::uint8_t>(*era) : 255;
    } else if (panel == "publish") {
        open_site_course(editor, context, state, site_course);
    } else if (panel == "community") {
        editor.panels.community.open = true;
        // Only the presence of this switch counts, not its text. With it the list is filled with
        // demonstration cards and the first one is opened; without it a refresh is asked for.
        if (switch_text("HALVORIA_EDITOR_TRACKS")) {
            editor.panels.community.list = {.state = TrackList::Cards, .cards = demo_community_tracks()};
            if (!editor.panels.community.list.cards.empty())
                editor.panels.community.detail =
                    TrackDetail{.card = editor.panels.community.list.cards.front(),
                                .level = course::level_to_share_code(editor.course.level_file())};
        } else {
            editor.panels.community_refresh = true;
        }
    }
}

void end_demo(Editor& editor, ActionContext& context, DevSwitchState& state, const SiteCourse& site_course) {
    // Cleared first, so that this runs once and the next call goes on to the test switch.
    editor.demo_build = false;
    editor.camera.look_at =
        editor.course.route.empty() ? std::nullopt : std::optional(editor.course.route.back().position);
    editor.camera.frame_all = true;
    // Traps come before the panel, because panels such as the share one are made from the course
    // as it stands at that moment.
    if (switch_text("HALVORIA_EDITOR_DEMO") == "traps") demo_traps(editor);
    if (const auto panel = switch_text("HALVORIA_EDITOR_PANEL"))
        open_panel(editor, context, state, *panel, site_course);
    editor.hud_dirty = true;
}

} // namespace

void dev_switches(Editor& editor, ActionContext& context, DevSwitchState& state, const PointerFrame&,
                  const SiteCourse& site_course) {
    // The demo builds around the start once the start stands where it stays.
    if (editor.course.start_settling()) return;
    if (editor.demo_build) {
        if (editor.course.route.size() < demo_points && !editor.tray.tiles.empty()) {
            // A step that fails ends the build without `end_demo`, so no traps are added and no
            // panel opens. An empty tray goes to `end_demo` at once.
            if (!demo_step_once(editor, context.data)) editor.demo_build = false;
        } else {
            end_demo(editor, context, state, site_course);
        }
        // The test switch has to wait for a later call, when the demo course is complete.
        return;
    }
    const auto test = switch_text("HALVORIA_EDITOR_TEST");
    // The flag is set only once the switch is found, and the exchange then blocks every later
    // start with the same state.
    if (!test || std::exchange(state.test_started, true)) return;
    // A number names the point to start from; other text still starts the run, but without a
    // point.
    const auto point = parse_number<std::uint64_t>(*test);
    start_test_run(editor, context, point ? std::optional(static_cast<std::size_t>(*point)) : std::nullopt,
                   env_is_set("HALVORIA_EDITOR_RIVALS"));
}

} // namespace halvoria::editor
