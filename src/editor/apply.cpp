/*
 * Turns each editor action into changes of the editor's state and of what the action context
 * points at. `apply_action` switches on the action's kind and either edits a few fields in place
 * or calls a rule. Actions that would lose an unsaved course stop first in `asks_first`, which
 * parks them in `panels.confirm`; a later Confirm action takes the parked one out and sends it
 * through `apply_action` a second time. Requests for a course build carry a ticket that the editor
 * also keeps, and leaving is only flagged in the context's requests.
 */
#include "editor/apply.hpp"

#include "base/i18n.hpp"
#include "course/own_tracks.hpp"
#include "editor/course_edits.hpp"
#include "editor/course_files.hpp"
#include "editor/placing.hpp"
#include "editor/sharing.hpp"
#include "editor/test_run.hpp"
#include "editor/trap_edits.hpp"
#include "editor/tray.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <array>

namespace halvoria::editor {
namespace {

using Kind = EditorAction::Kind;

// An upper limit in metres, not a fixed distance: `focus_camera` leaves a camera alone that is
// already nearer.
constexpr float focus_distance = 26.0f;
/// Expansion eras, and the position that stands for all of them.
constexpr int era_cycle = 13;
// Lies outside the stored eras 0 to 11, so it cannot be mistaken for one of them.
constexpr std::uint8_t all_eras = 255;

// Brings an index back into 0 to modulus - 1 for negative values too, where `%` would keep the
// sign: wrap(-1, 13) is 12. The modulus must be positive, which the callers see to.
int wrap(int value, int modulus) {
    return rem_euclid(value, modulus);
}

/// Whether the action must wait for an answer because the course is not saved.
bool asks_first(Panels& panels, const EditorCourse& course, const EditorAction& action) {
    if (!course.unsaved) return false;
    // The whole action is copied, with its value and its community part, so that `confirm` can run
    // it again unchanged. An action parked earlier is replaced.
    panels.confirm = action;
    // Clears the path left by an earlier question. A caller that needs a path parked must
    // therefore set it after this call, as the level loading does.
    panels.parked_track.reset();
    return true;
}

// Moves the choice through the list that the tray shows now, round its ends, and turns to the page
// that holds the new entry.
void step_tray(Editor& editor, ActionContext& context, int step) {
    const std::vector<TrayEntry> list = tray_tiles(editor.tray, editor.caches, context.data);
    const TrayEntry current = current_tile(editor.placing, editor.tray);
    const auto found = std::ranges::find(list, current);
    // A current tile that is filtered out of the list counts as position 0, so a step of 1 then
    // picks the second entry.
    const int p = found == list.end() ? 0 : static_cast<int>(found - list.begin());
    // The modulus is at least 1 even for an empty list. That gives q = 0, which the next check
    // rejects, and nothing is picked.
    const int q = wrap(p + step, std::max(static_cast<int>(list.size()), 1));
    if (static_cast<std::size_t>(q) < list.size()) {
        pick_entry(editor, context.data, list[static_cast<std::size_t>(q)]);
        editor.tray.page = static_cast<std::size_t>(q) / tiles_per_page;
    }
}

// Page and search text are reset before the list is fetched, because `tray_tiles` reads them from
// the tray. An empty tab still becomes the open one, but the tile in hand is kept.
void choose_tab(Editor& editor, ActionContext& context, Tab tab) {
    editor.tray.tab = tab;
    editor.tray.page = 0;
    editor.tray.search.clear();
    const std::vector<TrayEntry> list = tray_tiles(editor.tray, editor.caches, context.data);
    if (list.empty()) return;
    const TrayEntry current = current_tile(editor.placing, editor.tray);
    // Only in Crates, Beams and Decks does a built-in tile that belongs to the tab stay in hand.
    // On other tabs the first entry is picked each time. The range check comes before the tile is
    // looked up.
    const bool stays = current.kind == TrayEntry::BuiltIn && current.value < editor.tray.tiles.size() &&
                       editor.tray.tiles[current.value].tab == tab &&
                       (tab == Tab::Crates || tab == Tab::Beams || tab == Tab::Decks);
    if (!stays) pick_entry(editor, context.data, list.front());
}

// Adds or removes one model. A hovered object wins over the tile in hand; a hovered entry of
// another kind is ignored and the tile in hand decides.
void favourite(EditorTray& tray, const EditorPlacing& placing, EditorMessage& message) {
    std::optional<std::uint32_t> model;
    if (tray.hover_entry && tray.hover_entry->kind == TrayEntry::Object) {
        model = tray.hover_entry->value;
    } else {
        const TrayEntry current = current_tile(placing, tray);
        if (current.kind == TrayEntry::Object) model = current.value;
        if (current.kind == TrayEntry::BuiltIn && current.value < tray.tiles.size())
            model = tray.tiles[current.value].fdid;
    }
    // Reached without a model when the tile in hand stands for none; then neither the list nor the
    // message changes.
    if (!model) return;
    // Remembered before the list changes, since the message below depends on the old state. New
    // favourites go to the front, so the latest comes first.
    const bool had = std::ranges::find(tray.favourites, *model) != tray.favourites.end();
    if (had)
        std::erase(tray.favourites, *model);
    else
        tray.favourites.insert(tray.favourites.begin(), *model);
    tray.prefs_changed = true;
    message.say(translate(had ? "work-favourite-off" : "work-favourite-on"), true);
}

// Tries the selected point, then the selected piece, then the last point of the route. An index
// beyond its list falls through to the next choice, and with no target at all the camera stays
// where it is.
void focus(const EditedCourse& course, const EditorSelection& selection, std::span<const CameraHandle> cameras) {
    const auto& route = course.route;
    std::optional<Vec3> target;
    if (selection.selected_point && *selection.selected_point < route.size())
        target = route[*selection.selected_point].position;
    else if (selection.selected && *selection.selected < course.pieces.size())
        target = course.pieces[*selection.selected].translation;
    else if (!route.empty())
        target = route.back().position;
    if (target) focus_camera(cameras, *target);
}

// Fits the box around the route's points into view. Pieces do not count, so a course without a
// route leaves the cameras as they are.
void frame_all(const EditedCourse& course, EditorView& view, std::span<const CameraHandle> cameras) {
    const auto& route = course.route;
    if (route.empty()) return;
    Vec3 low = route.front().position;
    Vec3 high = low;
    for (const RouteNode& point : route) {
        low = glm::min(low, point.position);
        high = glm::max(high, point.position);
    }
    view.look_at = (low + high) * 0.5f;
    view.frame_all = true;
    const float diagonal = distance(low, high);
    for (const CameraHandle& camera : cameras) {
        // The distance grows with the box's diagonal: 100 gives 1.1 * 100 + 14 = 124, a single
        // point gives 14, and a diagonal of 200 would give 234 and is held at 220.
        camera.orbit->distance = std::clamp(1.1f * diagonal + 14.0f, 10.0f, 220.0f);
        // Raises a flat camera to look down on the course; a steeper pitch is kept.
        camera.orbit->pitch = std::max(camera.orbit->pitch, 0.5f);
    }
}

/// Chooses the next failing move's point and its piece, and brings the camera there.
void next_problem(EditorCourse& course, EditorSelection& selection, EditorMessage& message,
                  std::span<const CameraHandle> cameras) {
    if (course.problems.empty()) {
        message.say(translate("work-no-problems"), true);
        return;
    }
    // Advances before reading and wraps at the end: with three problems, cursor 2 goes to 0. The
    // modulo also brings a cursor back into range after the list has become shorter.
    course.problem_cursor = (course.problem_cursor + 1) % course.problems.size();
    const std::size_t p = course.problems[course.problem_cursor];
    selection.selected_point = p;
    // A deletion armed for the previous selection must not carry over to the new one.
    selection.delete_armed.reset();
    if (p < course.route.size()) {
        selection.selected = course.route[p].piece;
        focus_camera(cameras, course.route[p].position);
    } else {
        selection.selected.reset();
    }
    // Check p - 1 belongs to the move that ends at point p, so point 0 has none. Testing `p >= 1`
    // first keeps the unsigned subtraction from wrapping round.
    if (p >= 1 && p - 1 < course.checks.size() && course.checks[p - 1].fails)
        message.say(translate("work-point-why", {{"n", p}, {"why", course.checks[p - 1].text}}), false);
}

/// Undo or Redo. A step back over a paste or an import brings another site with its pieces: the world, the tray and
/// the race follow it, as when a track of that site is loaded.
void step_history(Editor& editor, ActionContext& context, bool undo) {
    // Copied before the step, because the step may replace the site in the course.
    const SiteId site = editor.course.site;
    undo_or_redo(editor.course, editor.selection, editor.message, undo);
    if (editor.course.site == site) return;
    rebuild_tiles(editor, context.data);
    if (context.choice.site != editor.course.site) context.choice.site = editor.course.site;
    // Comes after the step, since the request takes its site from the course as it stands now.
    request_build(editor, context.wanted, context.pending);
    if (!editor.course.route.empty()) focus_camera(context.cameras, editor.course.route.back().position);
}

void new_level(Editor& editor, ActionContext& context) {
    // Taken before `new_course` replaces the course, title included, and pushed to the history
    // afterwards, so that Undo can bring the former level back.
    const CourseSnapshot before = editor.course.snapshot_with_title();
    editor.new_course(context.data);
    editor.course.history.push(before);
    // The fresh level counts as unsaved from the start, so leaving it or loading another asks
    // first.
    editor.course.unsaved = true;
    editor.panels.levels = false;
    editor.selection.clear();
    editor.say(translate("work-new-started"), true);
}

// Takes back one layer per call, the topmost first: the open question, the community detail, the
// panels, the selection, and at last the editor itself. The order of the branches is the order in
// which the player sees things close.
void deselect(Editor& editor, ActionContext& context) {
    Panels& panels = editor.panels;
    if (editor.panels.confirm) {
        editor.panels.confirm.reset();
        editor.panels.parked_track.reset();
    } else if (editor.panels.community.open && editor.panels.community.detail) {
        editor.panels.community.detail.reset();
    } else if (panels.help || panels.levels || panels.advanced || panels.intro || editor.panels.community.share_open ||
               editor.panels.community.open) {
        // Must be read before `close`, and marks the intro as done also when it is dismissed this
        // way.
        if (panels.intro) editor.panels.intro_done = true;
        panels.close();
        editor.panels.community.share_open = false;
        editor.panels.community.open = false;
    } else if (editor.selection.selected_point || editor.selection.selected) {
        editor.selection.clear();
    } else {
        // Leave may park itself as a question when the course is unsaved. The next Deselect then
        // finds that question and drops it, so repeated presses alternate between asking and
        // staying.
        apply_action(EditorAction::Leave, editor, context);
    }
}

void confirm(Editor& editor, ActionContext& context, ConfirmChoice choice) {
    if (!editor.panels.confirm) return;
    // Moves the parked action out and empties the slot before anything runs, so the question is
    // gone whichever answer was given and the replay can use the slot anew.
    const EditorAction parked = *std::exchange(editor.panels.confirm, std::nullopt);
    switch (choice) {
    case ConfirmChoice::Save:
        if (context.services && context.services->save) context.services->save(editor);
        // `save` clears `unsaved` only when it worked. If it failed, or there is no save service,
        // the parked action is dropped and the course stays open.
        if (editor.course.unsaved) {
            editor.panels.parked_track.reset();
            return;
        }
        break;
    case ConfirmChoice::Discard:
        // Clears the mark only, so that `asks_first` lets the replayed action pass; the course's
        // contents are not touched here.
        editor.course.unsaved = false;
        if (parked.kind == Kind::Leave) editor.opened = false;
        break;
    case ConfirmChoice::Cancel: editor.panels.parked_track.reset(); return;
    }
    // Both ways to this point have `unsaved` cleared, so the action runs now instead of asking
    // again. A parked track path is still set, for the level loading to use.
    apply_action(parked, editor, context);
}

} // namespace

// Applies to every camera in the span, whether active or not. The distance is only ever reduced:
// 40 becomes 26, 12 stays 12.
void focus_camera(std::span<const CameraHandle> cameras, Vec3 point) {
    for (const CameraHandle& camera : cameras) {
        camera.orbit->focus = point;
        camera.orbit->distance = std::min(camera.orbit->distance, focus_distance);
    }
}

// Call it after the course's site is final. The ticket kept in the editor and the one in the
// request are the same, and each call takes a new one.
void request_build(Editor& editor, course::WantedCourse& wanted, course::PendingCourse& pending) {
    editor.build_ticket = pending.take_ticket();
    wanted.request = course::BuiltFrom::custom(editor.course.site, editor.build_ticket);
}

void apply_action(const EditorAction& action, Editor& editor, ActionContext& context) {
    // Set for each action, even one that turns out to change nothing.
    editor.hud_dirty = true;
    // The meaning depends on the kind: a signed step for Turn or Undo's neighbours in the tray, an
    // index for tiles and tracks, a view number for LibView.
    const int step = action.value;
    // Evaluated only by Grow, Turn and Lift, with the tool and selection of that moment.
    const auto to_change = [&] { return piece_to_change(editor.selection, editor.course, editor.tool); };
    switch (action.kind) {
    case Kind::Tool: {
        editor.tool = action.as<EditTool>();
        constexpr std::array<std::string_view, 3> keys{"work-tool-place", "work-tool-select", "work-tool-point"};
        editor.say(translate(keys[static_cast<std::size_t>(editor.tool) % keys.size()]), true);
        break;
    }
    case Kind::PieceStep: step_tray(editor, context, step); break;
    case Kind::Tab: choose_tab(editor, context, action.as<Tab>()); break;
    case Kind::Tile: {
        const std::vector<TrayEntry> list = tray_tiles(editor.tray, editor.caches, context.data);
        // The value counts within the shown page: 3 on page 2 means entry 2 * tiles_per_page + 3.
        // Clamping keeps a negative value from becoming a huge unsigned one; the next line then
        // refuses it.
        const std::size_t index = editor.tray.page * tiles_per_page + static_cast<std::size_t>(std::max(step, 0));
        if (step >= 0 && index < list.size()) pick_entry(editor, context.data, list[index]);
        break;
    }
    case Kind::Undo:
    case Kind::Redo: step_history(editor, context, action.kind == Kind::Undo); break;
    case Kind::Grow: grow(editor.course, editor.placing, to_change(), step); break;
    case Kind::Delete: delete_piece(editor.course, editor.selection, editor.message); break;
    case Kind::Duplicate: duplicate(editor.course, editor.selection, editor.message, context.view); break;
    case Kind::Focus: focus(editor.course, editor.selection, context.cameras); break;
    case Kind::FrameAll: frame_all(editor.course, editor.camera, context.cameras); break;
    case Kind::Help:
        editor.panels.help = !editor.panels.help;
        editor.panels.levels = false;
        break;
    case Kind::BrowserPage: {
        // Rounds up, so one entry more than a full page makes two pages. An empty list still
        // counts as one page, which keeps the modulus below above zero.
        const auto pages = std::max<std::size_t>(
            (tray_tiles(editor.tray, editor.caches, context.data).size() + tiles_per_page - 1) / tiles_per_page, 1);
        editor.tray.page =
            static_cast<std::size_t>(wrap(static_cast<int>(editor.tray.page) + step, static_cast<int>(pages)));
        break;
    }
    case Kind::Search: editor.typing = Typing::Search; break;
    case Kind::Turn: turn(editor.course, editor.placing, to_change(), step); break;
    case Kind::Lift: lift(editor.course, editor.placing, to_change(), step); break;
    case Kind::Advanced:
        editor.panels.advanced = !editor.panels.advanced;
        editor.panels.help = false;
        break;
    case Kind::IntroDone:
        editor.panels.intro = false;
        editor.panels.intro_done = true;
        break;
    case Kind::TrapStep: step_trap(editor.course, editor.selection, editor.message, step); break;
    case Kind::TrapRemove: remove_trap(editor.course, editor.selection, editor.message); break;
    case Kind::TrapParam:
        trap_param(editor.course, editor.selection, editor.message, action.as<TrapField>(), action.second);
        break;
    case Kind::SectionToggle: toggle_section(editor.course, editor.selection, editor.message); break;
    case Kind::SectionName:
        editor.typing_section = name_section(editor.course, editor.selection, editor.message);
        editor.typing = Typing::SectionName;
        break;
    case Kind::Levels:
        editor.panels.levels = !editor.panels.levels;
        editor.panels.help = false;
        // Listed anew at each toggle, since loading and deleting address tracks by their index in
        // this list.
        editor.panels.own_tracks = course::list_own_tracks(course::levels_folder());
        editor.selection.delete_armed.reset();
        break;
    case Kind::LevelNew:
        if (!asks_first(editor.panels, editor.course, action)) new_level(editor, context);
        break;
    case Kind::LevelLoad:
    case Kind::LevelPlay: {
        const auto index = static_cast<std::size_t>(std::max(step, 0));
        // Resolved before the question is asked, so an entry without a track does nothing at all.
        const auto track = own_track(editor.panels.parked_track, editor.panels.own_tracks, index);
        if (!track) break;
        if (asks_first(editor.panels, editor.course, action)) {
            // Must follow `asks_first`, which clears the path. The replay after the answer then
            // has the path as well as the index.
            editor.panels.parked_track = track->path;
            break;
        }
        (void)load_track(editor, context, *track);
        if (action.kind == Kind::LevelPlay) start_test_run(editor, context, std::nullopt, action.second != 0);
        break;
    }
    case Kind::LevelDelete:
        delete_track(editor.course, editor.selection, editor.message, editor.panels.own_tracks,
                     static_cast<std::size_t>(std::max(step, 0)));
        break;
    case Kind::Rename:
        editor.typing = Typing::Rename;
        editor.say(translate("work-rename"), true);
        break;
    case Kind::ProblemNext: next_problem(editor.course, editor.selection, editor.message, context.cameras); break;
    case Kind::Snap:
        // The message is chosen from the old state, so it has to come before the flip.
        editor.say(translate(editor.snap ? "work-snap-off" : "work-snap-on"), true);
        editor.snap = !editor.snap;
        break;
    case Kind::TestHere: start_test_run(editor, context, editor.selection.selected_point, false); break;
    case Kind::PlayRivals: start_test_run(editor, context, std::nullopt, true); break;
    case Kind::NodeShift: shift_selected_point(editor.course, editor.selection, editor.message, step); break;
    case Kind::Deselect: deselect(editor, context); break;
    case Kind::Leave:
        // `asks_first` stands first so that the question appears even without a requests object.
        // Leaving itself is only a flag set here.
        if (!asks_first(editor.panels, editor.course, action) && context.requests) context.requests->leave = true;
        break;
    case Kind::Confirm: confirm(editor, context, action.as<ConfirmChoice>()); break;
    case Kind::LibView:
        editor.tray.tab = Tab::All;
        editor.tray.view = static_cast<std::uint8_t>(step);
        editor.tray.page = 0;
        break;
    case Kind::LibEra: {
        // Position 0 stands for all eras and positions 1 to 12 for eras 0 to 11. From era 11 a
        // step of 1 goes 12, 13, wrapped to 0, which is all eras; from there a step of -1 wraps to
        // 12, era 11 again.
        const int position = editor.tray.era == all_eras ? 0 : editor.tray.era + 1;
        const int next = wrap(position + step, era_cycle);
        editor.tray.era = next == 0 ? all_eras : static_cast<std::uint8_t>(next - 1);
        editor.tray.page = 0;
        break;
    }
    case Kind::Favorite: favourite(editor.tray, editor.placing, editor.message); break;
    case Kind::Share:
        editor.panels.community.share_open = !editor.panels.community.share_open;
        editor.panels.paste = {};
        editor.panels.community.open = false;
        editor.panels.help = false;
        editor.panels.levels = false;
        break;
    case Kind::ShareCopy: copy_code(editor.course, editor.message, context.clipboard); break;
    case Kind::SharePaste: paste_for_panel(editor.panels.paste, context.clipboard, context.data); break;
    case Kind::ShareImport:
        if (!asks_first(editor.panels, editor.course, action)) import_pasted(editor, context);
        break;
    case Kind::Community:
        editor.panels.community.open = !editor.panels.community.open;
        editor.panels.community.share_open = false;
        editor.panels.levels = false;
        editor.panels.help = false;
        // Asks for fresh community data on opening only, not on closing.
        if (editor.panels.community.open) editor.panels.community_refresh = true;
        break;
    case Kind::Com: {
        // Only Play and Import wait for the answer about an unsaved course; other community
        // actions run at once.
        const bool parks =
            action.community.kind == CommunityAction::Play || action.community.kind == CommunityAction::Import;
        if (!(parks && asks_first(editor.panels, editor.course, action))) community(editor, context, action.community);
        break;
    }
    case Kind::Publish: publish(editor.course, editor.panels, editor.message); break;
    }
}

} // namespace halvoria::editor
