#include "editor/apply.hpp"

#include "base/i18n.hpp"
#include "base/played_track.hpp"
#include "course/level_conversion.hpp"
#include "course/own_tracks.hpp"
#include "course/share_code.hpp"
#include "course/shared_courses.hpp"
#include "course/site.hpp"
#include "editor/level_measures.hpp"
#include "editor/pasted_code.hpp"
#include "editor/placing.hpp"
#include "editor/test_run.hpp"
#include "editor/trap_builder.hpp"
#include "editor/tray.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <variant>

namespace halvoria::editor {
namespace {

using Kind = EditorAction::Kind;

/// Factor by which + and - grow a piece.
constexpr float grow_factor = 1.1f;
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
constexpr float focus_distance = 26.0f;
/// Expansion eras, and the position that stands for all of them.
constexpr int era_cycle = 13;
constexpr std::uint8_t all_eras = 255;
/// A course needs this many points to be published.
constexpr std::size_t publish_points = 4;

/// The trap kinds that T steps through; position 0 is no trap.
constexpr std::array<std::optional<TrapKind>, 15> trap_cycle{
    std::nullopt,   TrapKind::Saw,  TrapKind::SawPad,  TrapKind::Spikes, TrapKind::Fire,
    TrapKind::Wind, TrapKind::Roll, TrapKind::Crumble, TrapKind::Float,  TrapKind::Slide,
    TrapKind::Spin, TrapKind::Ride, TrapKind::Pad,     TrapKind::Ice,    TrapKind::Mount};

int wrap(int value, int modulus) {
    return rem_euclid(value, modulus);
}

void edit_step(Editor& editor) {
    editor.course.history.push(editor.course);
    editor.course.unsaved = true;
    editor.course.world_dirty = true;
    editor.hud_dirty = true;
}

std::optional<std::size_t> selected_piece(const Editor& editor) {
    if (!editor.selection.selected || *editor.selection.selected == 0 || editor.tool == EditTool::Place)
        return std::nullopt;
    if (*editor.selection.selected >= editor.course.pieces.size()) return std::nullopt;
    return editor.selection.selected;
}

std::optional<std::size_t> trap_point(const Editor& editor) {
    if (editor.selection.selected_point) {
        if (*editor.selection.selected_point != 0 && *editor.selection.selected_point < editor.course.route.size())
            return editor.selection.selected_point;
        return std::nullopt;
    }
    if (editor.course.route.size() >= 2) return editor.course.route.size() - 1;
    return std::nullopt;
}

/// Whether the action must wait for an answer because the course is not saved.
bool asks_first(Editor& editor, const EditorAction& action) {
    if (!editor.course.unsaved) return false;
    editor.confirm = action;
    editor.parked_track.reset();
    return true;
}

void change_piece(Editor& editor, std::size_t index, auto&& change) {
    edit_step(editor);
    PlacedPiece placement = editor.course.pieces[index];
    change(placement);
    editor.course.set_piece(index, placement);
    editor.course.recheck();
}

void step_tray(Editor& editor, ActionContext& context, int step) {
    const std::vector<TrayEntry> list = tray_tiles(editor, context.data);
    const TrayEntry current = current_tile(editor);
    const auto found = std::ranges::find(list, current);
    const int p = found == list.end() ? 0 : static_cast<int>(found - list.begin());
    const int q = wrap(p + step, std::max(static_cast<int>(list.size()), 1));
    if (static_cast<std::size_t>(q) < list.size()) {
        pick_entry(editor, context.data, list[static_cast<std::size_t>(q)]);
        editor.tray.page = static_cast<std::size_t>(q) / tiles_per_page;
    }
}

void choose_tab(Editor& editor, ActionContext& context, Tab tab) {
    editor.tray.tab = tab;
    editor.tray.page = 0;
    editor.tray.search.clear();
    const std::vector<TrayEntry> list = tray_tiles(editor, context.data);
    if (list.empty()) return;
    const TrayEntry current = current_tile(editor);
    const bool stays = current.kind == TrayEntry::BuiltIn && current.value < editor.tray.tiles.size() &&
                       editor.tray.tiles[current.value].tab == tab &&
                       (tab == Tab::Crates || tab == Tab::Beams || tab == Tab::Decks);
    if (!stays) pick_entry(editor, context.data, list.front());
}

void undo_or_redo(Editor& editor, bool undo) {
    const bool done = undo ? editor.course.history.undo(editor.course) : editor.course.history.redo(editor.course);
    if (!done) {
        editor.say(translate(undo ? "work-nothing-to-undo" : "work-nothing-to-redo"), false);
        return;
    }
    editor.course.unsaved = true;
    editor.course.world_dirty = true;
    editor.selection.clear();
    editor.course.recheck();
    editor.say(translate(undo ? "work-undone" : "work-redone"), true);
}

void grow(Editor& editor, int step) {
    const float factor = step > 0 ? grow_factor : 1.0f / grow_factor;
    if (const auto index = selected_piece(editor)) {
        change_piece(editor, *index, [&](PlacedPiece& piece) {
            piece.scale = Vec3(std::clamp(piece.scale.x * factor, smallest_piece, largest_piece));
        });
    } else {
        editor.placing.scale = std::clamp(editor.placing.scale * factor, smallest_next, largest_next);
    }
}

void delete_piece(Editor& editor) {
    auto& pieces = editor.course.pieces;
    const std::size_t index =
        editor.selection.selected ? *editor.selection.selected : (pieces.empty() ? 0 : pieces.size() - 1);
    if (index == 0 || index >= pieces.size()) {
        editor.say(translate("work-start-stays"), false);
        return;
    }
    edit_step(editor);
    editor.course.remove_piece(index);
    editor.selection.clear();
    editor.course.recheck();
    editor.say(translate("work-piece-removed"), true);
}

void duplicate(Editor& editor, const ViewDirections& view) {
    if (!editor.selection.selected || *editor.selection.selected == 0 ||
        *editor.selection.selected >= editor.course.pieces.size()) {
        editor.say(translate("work-select-first"), false);
        return;
    }
    edit_step(editor);
    const std::size_t source = *editor.selection.selected;
    const Vec3 offset = duplicate_offset * view.right;
    editor.course.pieces.push_back(editor.course.pieces[source].moved_by(offset));
    const std::size_t copy = editor.course.pieces.size() - 1;

    const auto& route = editor.course.route;
    const auto on_source = std::ranges::find(route, source, &RouteNode::piece);
    const Vec3 at = on_source != route.end() ? on_source->position + offset : editor.course.pieces[copy].translation;
    const std::size_t index = editor.selection.selected_point ? *editor.selection.selected_point + 1 : route.size();
    editor.course.insert_point(index, {.piece = copy, .section = 0, .position = at, .takeoff = at});
    editor.course.recheck();
    editor.selection.selected_point = std::min(index, editor.course.route.size() - 1);
    editor.selection.selected = copy;
    editor.selection.delete_armed.reset();
    editor.say(translate("work-duplicated"), true);
}

void focus(Editor& editor, ActionContext& context) {
    const auto& route = editor.course.route;
    std::optional<Vec3> target;
    if (editor.selection.selected_point && *editor.selection.selected_point < route.size())
        target = route[*editor.selection.selected_point].position;
    else if (editor.selection.selected && *editor.selection.selected < editor.course.pieces.size())
        target = editor.course.pieces[*editor.selection.selected].translation;
    else if (!route.empty())
        target = route.back().position;
    if (target) focus_camera(context.cameras, *target);
}

void frame_all(Editor& editor, ActionContext& context) {
    const auto& route = editor.course.route;
    if (route.empty()) return;
    Vec3 low = route.front().position;
    Vec3 high = low;
    for (const RouteNode& point : route) {
        low = glm::min(low, point.position);
        high = glm::max(high, point.position);
    }
    editor.camera.look_at = (low + high) * 0.5f;
    editor.camera.frame_all = true;
    const float diagonal = distance(low, high);
    for (const CameraHandle& camera : context.cameras) {
        camera.orbit->distance = std::clamp(1.1f * diagonal + 14.0f, 10.0f, 220.0f);
        camera.orbit->pitch = std::max(camera.orbit->pitch, 0.5f);
    }
}

void step_trap(Editor& editor, int step) {
    const auto n = trap_point(editor);
    if (!n) {
        editor.say(translate("work-pick-point-first"), false);
        return;
    }
    const auto existing = trap_at_point(editor.course, *n);
    int c = 0;
    if (existing) {
        const TrapKind kind = editor.course.traps[*existing].kind;
        c = static_cast<int>(std::ranges::find(trap_cycle, std::optional(kind)) - trap_cycle.begin());
    }
    const int count = static_cast<int>(trap_cycle.size());
    for (int k = 1; k <= count; ++k) {
        const auto& kind = trap_cycle[static_cast<std::size_t>(wrap(c + step * k, count))];
        std::optional<CourseTrap> trap;
        if (kind) {
            trap = make_trap(*kind, *n, editor.course.route);
            if (!trap) continue;
        }
        edit_step(editor);
        if (existing) editor.course.traps.erase(editor.course.traps.begin() + static_cast<std::ptrdiff_t>(*existing));
        if (trap) editor.course.traps.push_back(*trap);
        editor.course.recheck();
        editor.say(translate("work-point-trap",
                             {{"n", *n}, {"trap", kind ? trap_kind_label(*kind) : translate("work-no-trap")}}),
                   true);
        return;
    }
}

void remove_trap(Editor& editor) {
    const auto n = trap_point(editor);
    if (!n) return;
    const auto existing = trap_at_point(editor.course, *n);
    if (!existing) return;
    edit_step(editor);
    editor.course.traps.erase(editor.course.traps.begin() + static_cast<std::ptrdiff_t>(*existing));
    editor.course.recheck();
    editor.say(translate("work-trap-removed"), true);
}

/// The trap panel's controls stop where loading a level would change the value.
void change_trap(CourseTrap& trap, TrapField field, int step) {
    const auto s = static_cast<float>(step);
    switch (field) {
    case TrapField::Period: trap.period = std::clamp(trap.period + 0.25f * s, 1.0f, 20.0f); break;
    case TrapField::Phase: {
        float phase = std::fmod(trap.phase + 0.1f * s, 1.0f);
        if (phase < 0.0f) phase += 1.0f;
        trap.phase = phase >= 1.0f ? 0.0f : phase;
        break;
    }
    case TrapField::Reach:
        if (trap.kind == TrapKind::Mount) {
            trap.reach = std::max(trap.reach + s, 1.0f);
        } else if (trap.kind == TrapKind::Spin) {
            trap.reach += 0.1f * s;
        } else {
            const float moved = trap.reach + 0.5f * s;
            // A travel of 0 or less would be read back as the kind's usual one.
            const bool travels =
                trap.kind == TrapKind::Float || trap.kind == TrapKind::Slide || trap.kind == TrapKind::Ride;
            trap.reach = travels && moved <= 0.0f ? trap.reach : moved;
        }
        break;
    case TrapField::Turn: trap.across = course::turned(trap.across, static_cast<float>(step) * 0.7853982f); break;
    case TrapField::Span: trap.span = std::clamp(trap.span + 0.25f * s, 0.4f, 8.0f); break;
    case TrapField::Length: trap.length = std::clamp(trap.length + 0.25f * s, 0.4f, 12.0f); break;
    }
}

void trap_param(Editor& editor, TrapField field, int step) {
    const auto n = trap_point(editor);
    if (!n) return;
    const auto existing = trap_at_point(editor.course, *n);
    if (!existing) {
        editor.say(translate("work-no-trap-here"), false);
        return;
    }
    edit_step(editor);
    change_trap(editor.course.traps[*existing], field, step);
    editor.course.recheck();
}

void toggle_section(Editor& editor) {
    if (!editor.selection.selected_point || *editor.selection.selected_point < 2 ||
        *editor.selection.selected_point >= editor.course.route.size()) {
        editor.say(translate("work-section-pick"), false);
        return;
    }
    const std::size_t point = *editor.selection.selected_point;
    edit_step(editor);
    auto& starts = editor.course.section_starts;
    if (starts.empty()) {
        const RouteSections sections = route_sections(editor.course);
        for (std::size_t i = 2; i < sections.of_point.size(); ++i) {
            if (sections.of_point[i] != sections.of_point[i - 1]) starts.push_back(i);
        }
    }
    const bool was_start = std::ranges::find(starts, point) != starts.end();
    if (was_start) {
        std::erase(starts, point);
    } else {
        starts.push_back(point);
        std::ranges::sort(starts);
    }
    if (starts.empty()) starts = {one_section};
    editor.say(translate(was_start ? "work-section-off" : "work-section-on", {{"n", point}}), true);
}

void name_section(Editor& editor) {
    std::size_t k = 1;
    if (editor.selection.selected_point && *editor.selection.selected_point < editor.course.route.size()) {
        const std::size_t section = route_sections(editor.course).of_point[*editor.selection.selected_point];
        if (section != 0) k = section;
    }
    edit_step(editor);
    auto& names = editor.course.section_names;
    while (names.size() < k)
        names.push_back(named("section", section_name(editor.course, names.size() + 1)));
    editor.typing = Typing::SectionName;
    editor.typing_section = k;
    editor.say(translate("work-section-type", {{"n", k}}), true);
}

void refresh_own_tracks(Editor& editor) {
    editor.own_tracks = course::list_own_tracks(course::levels_folder());
}

void new_level(Editor& editor, ActionContext& context) {
    const EditedCourse before = editor.course;
    editor.new_course(context.data);
    editor.course.history.push(before);
    editor.course.unsaved = true;
    editor.panels.levels = false;
    editor.selection.clear();
    editor.say(translate("work-new-started"), true);
}

/// The own track of a load or play. A parked one is found again by its path: saving first lists the tracks anew, and
/// the index may then name another.
std::optional<course::OwnTrack> own_track(Editor& editor, std::size_t index) {
    if (const auto parked = std::exchange(editor.parked_track, std::nullopt)) {
        const auto found = std::ranges::find(editor.own_tracks, *parked, &course::OwnTrack::path);
        if (found == editor.own_tracks.end()) return std::nullopt;
        return *found;
    }
    if (index >= editor.own_tracks.size()) return std::nullopt;
    return editor.own_tracks[index];
}

bool load_track(Editor& editor, ActionContext& context, const course::OwnTrack& track) {
    const auto text = read_text_file(track.path);
    if (!text) return false;
    const auto level = course::level_from_text(*text);
    if (!level) return false;
    if (!editor.load_level(context.data, *level)) {
        editor.say(translate("work-load-failed"), false);
        return false;
    }
    rebuild_tiles(editor, context.data);
    editor.panels.levels = false;
    editor.course.file = track.path;
    if (!editor.course.route.empty()) focus_camera(context.cameras, editor.course.route.back().position);
    if (context.choice.site != track.site) context.choice.site = track.site;
    request_build(editor, context.wanted, context.pending);
    editor.say(translate("work-loaded", {{"name", track.name}}), true);
    return true;
}

void delete_track(Editor& editor, std::size_t index) {
    if (editor.selection.delete_armed != index) {
        editor.selection.delete_armed = index;
        editor.say(translate("work-delete-ask"), false);
        return;
    }
    editor.selection.delete_armed.reset();
    if (index >= editor.own_tracks.size()) return;
    const course::OwnTrack track = editor.own_tracks[index];
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(course::levels_folder(), error);
    const auto file = std::filesystem::weakly_canonical(track.path, error);
    if (error || file.parent_path() != folder) return;
    if (std::filesystem::remove(file, error) && !error) {
        if (editor.course.file && std::filesystem::weakly_canonical(*editor.course.file, error) == file) {
            editor.course.file.reset();
            editor.course.unsaved = true;
        }
        editor.say(translate("work-deleted", {{"name", track.name}}), true);
    } else {
        editor.say(translate("work-delete-failed", {{"error", error ? error.message() : "not found"}}), false);
    }
    refresh_own_tracks(editor);
}

void next_problem(Editor& editor, ActionContext& context) {
    if (editor.course.problems.empty()) {
        editor.say(translate("work-no-problems"), true);
        return;
    }
    editor.course.problem_cursor = (editor.course.problem_cursor + 1) % editor.course.problems.size();
    const std::size_t p = editor.course.problems[editor.course.problem_cursor];
    editor.selection.selected_point = p;
    editor.selection.delete_armed.reset();
    if (p < editor.course.route.size()) {
        editor.selection.selected = editor.course.route[p].piece;
        focus_camera(context.cameras, editor.course.route[p].position);
    } else {
        editor.selection.selected.reset();
    }
    if (p >= 1 && p - 1 < editor.course.checks.size() && editor.course.checks[p - 1].fails)
        editor.say(translate("work-point-why", {{"n", p}, {"why", editor.course.checks[p - 1].text}}), false);
}

void shift_selected_point(Editor& editor, int step) {
    if (!editor.selection.selected_point) return;
    edit_step(editor);
    const std::size_t old = *editor.selection.selected_point;
    const auto moved = shift_point(editor.course.route, old, step);
    if (!moved) {
        editor.say(translate("work-start-first"), false);
        return;
    }
    editor.course.recheck();
    editor.selection.selected_point = moved;
    editor.selection.selected = editor.course.route[*moved].piece;
    editor.selection.delete_armed.reset();
    editor.say(translate("work-point-moved-to", {{"n", old}, {"to", *moved}}), true);
}

void deselect(Editor& editor, ActionContext& context) {
    Panels& panels = editor.panels;
    if (editor.confirm) {
        editor.confirm.reset();
        editor.parked_track.reset();
    } else if (editor.community.open && editor.community.detail) {
        editor.community.detail.reset();
    } else if (panels.help || panels.levels || panels.advanced || panels.intro || editor.community.share_open ||
               editor.community.open) {
        if (panels.intro) editor.intro_done = true;
        panels = {};
        editor.community.share_open = false;
        editor.community.open = false;
    } else if (editor.selection.selected_point || editor.selection.selected) {
        editor.selection.clear();
    } else {
        apply_action(EditorAction::Leave, editor, context);
    }
}

void confirm(Editor& editor, ActionContext& context, ConfirmChoice choice) {
    if (!editor.confirm) return;
    const EditorAction parked = *std::exchange(editor.confirm, std::nullopt);
    switch (choice) {
    case ConfirmChoice::Save:
        if (context.services && context.services->save) context.services->save(editor);
        if (editor.course.unsaved) {
            editor.parked_track.reset();
            return;
        }
        break;
    case ConfirmChoice::Discard:
        editor.course.unsaved = false;
        if (parked.kind == Kind::Leave) editor.opened = false;
        break;
    case ConfirmChoice::Cancel: editor.parked_track.reset(); return;
    }
    apply_action(parked, editor, context);
}

void favourite(Editor& editor) {
    std::optional<std::uint32_t> model;
    if (editor.tray.hover_entry && editor.tray.hover_entry->kind == TrayEntry::Object) {
        model = editor.tray.hover_entry->value;
    } else {
        const TrayEntry current = current_tile(editor);
        if (current.kind == TrayEntry::Object) model = current.value;
        if (current.kind == TrayEntry::BuiltIn && current.value < editor.tray.tiles.size())
            model = editor.tray.tiles[current.value].fdid;
    }
    if (!model) return;
    const bool had = std::ranges::find(editor.tray.favourites, *model) != editor.tray.favourites.end();
    if (had)
        std::erase(editor.tray.favourites, *model);
    else
        editor.tray.favourites.insert(editor.tray.favourites.begin(), *model);
    editor.tray.prefs_changed = true;
    editor.say(translate(had ? "work-favourite-off" : "work-favourite-on"), true);
}

void copy_code(Editor& editor, ActionContext& context) {
    const std::string code = course::level_to_share_code(editor.course.level_file());
    if (!context.clipboard || !context.clipboard->set_text(code)) {
        editor.say(translate("work-clipboard-unavailable"), false);
        return;
    }
    editor.say(translate("work-code-copied"), true);
}

void paste_for_panel(Editor& editor, ActionContext& context) {
    const auto text = context.clipboard ? context.clipboard->text() : std::unexpected(ClipboardError{});
    if (!text) {
        editor.paste = {.message = translate("work-paste-empty")};
        return;
    }
    const PastedCode checked = check_pasted_code(*text, context.data);
    editor.paste = {.level = checked.level, .message = checked.message};
}

void import_pasted(Editor& editor, ActionContext& context) {
    if (!editor.paste.level) {
        editor.say(translate("work-paste-first"), false);
        return;
    }
    if (context.services && context.services->import_level)
        (void)context.services->import_level(editor, context, *editor.paste.level);
    editor.community.share_open = false;
    editor.paste = {};
}

void community(Editor& editor, ActionContext& context, CommunityAction action) {
    const CommunityOutcome outcome = community_action(editor.community, action);
    if (std::holds_alternative<outcome::Search>(outcome)) {
        editor.typing = Typing::CommunitySearch;
    } else if (std::holds_alternative<outcome::Reload>(outcome)) {
        editor.community_refresh = true;
    } else if (const auto* message = std::get_if<outcome::Message>(&outcome)) {
        editor.say(message->text, message->ok);
    } else if (const auto* imported = std::get_if<outcome::Import>(&outcome)) {
        if (context.services && context.services->import_level)
            (void)context.services->import_level(editor, context, imported->level);
        editor.community.open = false;
    } else if (const auto* play = std::get_if<outcome::Play>(&outcome)) {
        const course::SharedCourse shared{play->card.title, std::string(without_tag(play->card.author)),
                                          course::level_to_text(play->level)};
        const auto track = course::take_shared_course(shared, context.pending);
        if (!track) {
            editor.say(translate("work-cant-start"), false);
            return;
        }
        if (context.played) context.played->track = menu::PlayedTrack{play->card.id, track->path};
        context.choice.own_course = *track;
        context.choice.mode = Mode::Solo;
        editor.community.requests.emplace_back(request::Played{play->card.id});
        editor.community.open = false;
        if (context.requests) {
            context.requests->start = true;
            context.requests->leave = true;
        }
    }
}

void publish(Editor& editor) {
    if (editor.course.route.size() < publish_points || !editor.course.problems.empty()) {
        editor.say(translate("work-publish-not-ready"), false);
        return;
    }
    const course::LevelFile level = editor.course.level_file();
    const CourseSize size = course_size(level);
    std::optional<std::uint64_t> id;
    if (const auto own = editor.community.own.find(to_lower(editor.course.name)); own != editor.community.own.end())
        id = own->second;
    editor.community.requests.emplace_back(request::Upload{.id = id,
                                                           .title = editor.course.name,
                                                           .level = course::level_to_share_code(level),
                                                           .pieces = size.pieces,
                                                           .points = size.points,
                                                           .length = size.length,
                                                           .height = size.height,
                                                           .site = static_cast<std::uint8_t>(editor.course.site),
                                                           .difficulty = track_hardness(level)});
    if (!editor.community.open) {
        editor.community.open = true;
        editor.community_refresh = true;
    }
    editor.say(translate("work-publishing"), true);
}

} // namespace

void focus_camera(std::span<const CameraHandle> cameras, Vec3 point) {
    for (const CameraHandle& camera : cameras) {
        camera.orbit->focus = point;
        camera.orbit->distance = std::min(camera.orbit->distance, focus_distance);
    }
}

void request_build(Editor& editor, course::WantedCourse& wanted, course::PendingCourse& pending) {
    editor.build_ticket = pending.take_ticket();
    wanted.request = course::BuiltFrom::custom(editor.course.site, editor.build_ticket);
}

void apply_action(const EditorAction& action, Editor& editor, ActionContext& context) {
    editor.hud_dirty = true;
    const int step = action.value;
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
        const std::vector<TrayEntry> list = tray_tiles(editor, context.data);
        const std::size_t index = editor.tray.page * tiles_per_page + static_cast<std::size_t>(std::max(step, 0));
        if (step >= 0 && index < list.size()) pick_entry(editor, context.data, list[index]);
        break;
    }
    case Kind::Undo: undo_or_redo(editor, true); break;
    case Kind::Redo: undo_or_redo(editor, false); break;
    case Kind::Grow: grow(editor, step); break;
    case Kind::Delete: delete_piece(editor); break;
    case Kind::Duplicate: duplicate(editor, context.view); break;
    case Kind::Focus: focus(editor, context); break;
    case Kind::FrameAll: frame_all(editor, context); break;
    case Kind::Help:
        editor.panels.help = !editor.panels.help;
        editor.panels.levels = false;
        break;
    case Kind::BrowserPage: {
        const auto pages =
            std::max<std::size_t>((tray_tiles(editor, context.data).size() + tiles_per_page - 1) / tiles_per_page, 1);
        editor.tray.page =
            static_cast<std::size_t>(wrap(static_cast<int>(editor.tray.page) + step, static_cast<int>(pages)));
        break;
    }
    case Kind::Search: editor.typing = Typing::Search; break;
    case Kind::Turn: {
        const float angle = static_cast<float>(step) * turn_step;
        if (const auto index = selected_piece(editor)) {
            change_piece(editor, *index,
                         [&](PlacedPiece& piece) { piece.rotation = course::yaw_rotation(angle) * piece.rotation; });
        } else {
            editor.placing.turn += angle;
        }
        break;
    }
    case Kind::Lift:
        if (const auto index = selected_piece(editor)) {
            change_piece(editor, *index,
                         [&](PlacedPiece& piece) { piece.translation.y += lift_step * static_cast<float>(step); });
        } else {
            editor.placing.lift =
                std::clamp(editor.placing.lift + lift_step * static_cast<float>(step), lowest_lift, highest_lift);
        }
        break;
    case Kind::Advanced:
        editor.panels.advanced = !editor.panels.advanced;
        editor.panels.help = false;
        break;
    case Kind::IntroDone:
        editor.panels.intro = false;
        editor.intro_done = true;
        break;
    case Kind::TrapStep: step_trap(editor, step); break;
    case Kind::TrapRemove: remove_trap(editor); break;
    case Kind::TrapParam: trap_param(editor, action.as<TrapField>(), action.second); break;
    case Kind::SectionToggle: toggle_section(editor); break;
    case Kind::SectionName: name_section(editor); break;
    case Kind::Levels:
        editor.panels.levels = !editor.panels.levels;
        editor.panels.help = false;
        refresh_own_tracks(editor);
        editor.selection.delete_armed.reset();
        break;
    case Kind::LevelNew:
        if (!asks_first(editor, action)) new_level(editor, context);
        break;
    case Kind::LevelLoad:
    case Kind::LevelPlay: {
        const auto index = static_cast<std::size_t>(std::max(step, 0));
        const auto track = own_track(editor, index);
        if (!track) break;
        if (asks_first(editor, action)) {
            editor.parked_track = track->path;
            break;
        }
        (void)load_track(editor, context, *track);
        if (action.kind == Kind::LevelPlay) start_test_run(editor, context, std::nullopt, action.second != 0);
        break;
    }
    case Kind::LevelDelete: delete_track(editor, static_cast<std::size_t>(std::max(step, 0))); break;
    case Kind::Rename:
        editor.typing = Typing::Rename;
        editor.say(translate("work-rename"), true);
        break;
    case Kind::ProblemNext: next_problem(editor, context); break;
    case Kind::Snap:
        editor.say(translate(editor.snap ? "work-snap-off" : "work-snap-on"), true);
        editor.snap = !editor.snap;
        break;
    case Kind::TestHere: start_test_run(editor, context, editor.selection.selected_point, false); break;
    case Kind::PlayRivals: start_test_run(editor, context, std::nullopt, true); break;
    case Kind::NodeShift: shift_selected_point(editor, step); break;
    case Kind::Deselect: deselect(editor, context); break;
    case Kind::Leave:
        if (!asks_first(editor, action) && context.requests) context.requests->leave = true;
        break;
    case Kind::Confirm: confirm(editor, context, action.as<ConfirmChoice>()); break;
    case Kind::LibView:
        editor.tray.tab = Tab::All;
        editor.tray.view = static_cast<std::uint8_t>(step);
        editor.tray.page = 0;
        break;
    case Kind::LibEra: {
        const int position = editor.tray.era == all_eras ? 0 : editor.tray.era + 1;
        const int next = wrap(position + step, era_cycle);
        editor.tray.era = next == 0 ? all_eras : static_cast<std::uint8_t>(next - 1);
        editor.tray.page = 0;
        break;
    }
    case Kind::Favorite: favourite(editor); break;
    case Kind::Share:
        editor.community.share_open = !editor.community.share_open;
        editor.paste = {};
        editor.community.open = false;
        editor.panels.help = false;
        editor.panels.levels = false;
        break;
    case Kind::ShareCopy: copy_code(editor, context); break;
    case Kind::SharePaste: paste_for_panel(editor, context); break;
    case Kind::ShareImport:
        if (!asks_first(editor, action)) import_pasted(editor, context);
        break;
    case Kind::Community:
        editor.community.open = !editor.community.open;
        editor.community.share_open = false;
        editor.panels.levels = false;
        editor.panels.help = false;
        if (editor.community.open) editor.community_refresh = true;
        break;
    case Kind::Com: {
        const bool parks =
            action.community.kind == CommunityAction::Play || action.community.kind == CommunityAction::Import;
        if (!(parks && asks_first(editor, action))) community(editor, context, action.community);
        break;
    }
    case Kind::Publish: publish(editor); break;
    }
}

} // namespace halvoria::editor
