/*
 * Runs a visit to the editor from entry to exit: it clears what a race left behind, picks the
 * course to show, takes over the cameras and gives them back at the end. `Editor` outlives the
 * visit, so a course in progress is still there on the next one. Requests and flags are mostly
 * taken with `std::exchange`, which reads and clears them in one step so that each acts once.
 * `editor.testing` separates the two ways out: a test run keeps the built course, while any other
 * exit asks for the site's own level.
 */
#include "editor/editor_session.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "base/played_track.hpp"
#include "course/course_readiness.hpp"
#include "course/level_file.hpp"
#include "course/model_shape.hpp"
#include "course/own_tracks.hpp"
#include "course/site.hpp"
#include "editor/model_names.hpp"
#include "editor/placing.hpp"
#include "editor/test_run.hpp"
#include "editor/tray.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-engine/engine.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

/// The editor's camera limits, in metres.
constexpr float nearest_camera = 2.0f;
constexpr float farthest_camera = 250.0f;
constexpr float opening_distance = 24.0f;
constexpr float opening_pitch = 0.62f;
/// Seconds for which the view to a newly opened course is kept clear.
constexpr float opening_clear_view = 8.0f;

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // Plain equality comes first so that a path that does not exist still matches itself;
    // `equivalent` then catches two spellings of one file, and with an error code it gives false
    // instead of throwing.
    return a == b || std::filesystem::equivalent(a, b, error);
}

void start_new(Editor& editor, const EditorData& data) {
    editor.new_course(data);
    editor.say(translate("editor-new-course"), true);
}

/// The player's own course from the menu, or the first own course on the site, or a new one.
void open_own_course(Editor& editor, const EditorData& data, const std::optional<std::filesystem::path>& wanted) {
    std::optional<std::filesystem::path> file = wanted;
    if (!file) {
        // Only the first track whose site matches is taken, so the order of `own_tracks` decides
        // which of several opens.
        const auto found = std::ranges::find(editor.panels.own_tracks, editor.course.site, &course::OwnTrack::site);
        if (found != editor.panels.own_tracks.end()) file = found->path;
    }
    if (!file) {
        start_new(editor, data);
        return;
    }
    const auto text = read_text_file(*file);
    const auto level = text ? course::level_from_text(*text) : std::nullopt;
    // A file that can't be read, parsed or loaded ends in a new course, and `course.file` is set
    // only after a load has succeeded.
    if (!level || !editor.load_level(data, *level)) {
        start_new(editor, data);
        return;
    }
    editor.course.file = file;
    editor.say(translate("editor-loaded", {{"name", editor.course.name}}), true);
}

void take_cameras(OpenCourse& open, bool back) {
    const course::Site& site = course::site_row(open.editor.course.site);
    const auto& route = open.editor.course.route;
    // Looks at the last route point, or at the site's start when there is no route. The start's
    // axes are swapped and negated on the way: a start of (10, 20) with water at 5 gives (-20, 5,
    // -10).
    const Vec3 target =
        route.empty() ? Vec3(-site.start_point.y, site.water_level, -site.start_point.x) : route.back().position;
    // Taken even when this is not a return from a test, so an old saved view can't turn up on a
    // later visit.
    const std::optional<SavedCamera> saved = std::exchange(open.editor.camera.camera_before_test, std::nullopt);

    for (auto [entity, camera] : open.cameras) {
        const bool known =
            std::ranges::any_of(open.own_ways.own, [&](const auto& entry) { return entry.first == entity; });
        // Settings are recorded only for a camera not yet in the list; a second record would hold
        // the editor's limits as if they were the camera's own.
        if (!known) {
            open.own_ways.own.emplace_back(entity,
                                           CameraOwnWays{camera.input, camera.keys, camera.button, camera.avoid_walls,
                                                         camera.floor, camera.min_distance, camera.max_distance});
        }
        camera.target.reset();
        camera.min_distance = nearest_camera;
        camera.max_distance = farthest_camera;
        // The editor moves the camera itself; the camera's own handling would fight it.
        camera.input = false;
        camera.keys = false;
        camera.button.reset();
        camera.zoom_target.reset();
        // Rock sites get no floor; elsewhere the water level is the floor.
        camera.floor = site.rock ? std::nullopt : std::optional(site.water_level);
        if (back && saved) {
            camera.focus = saved->focus;
            camera.distance = saved->distance;
            camera.yaw = saved->yaw;
            camera.pitch = saved->pitch;
        } else {
            camera.focus = target;
            camera.distance = opening_distance;
            camera.pitch = opening_pitch;
        }
    }
    // A return from a test skips the framing, so the restored view is left as it was.
    if (!back) {
        open.editor.camera.look_at = target;
        open.editor.camera.frame_all = true;
        open.editor.camera.clear_view_time = opening_clear_view;
    }
}

} // namespace

void watch_editor_data(Commands commands, std::optional<Ref<render::Install>> install) {
    if (!install || !install->is_changed()) return;
    // The lambdas below capture this by value, so they don't depend on the `install` reference
    // after the system returns.
    const render::Install data = **install;
    commands.insert_resource(EditorData{
        .shape_of = [data](std::uint32_t fdid) { return course::shape_from_model(data.storage(), fdid); },
        .has_file = [data](std::uint32_t fdid) { return data.storage().has_file(fdid); },
        .path_of = [data](std::uint32_t fdid) { return data.storage().path_for_file_id(fdid); },
        .name_of = [data](std::uint32_t fdid, std::string_view fallback) -> std::string {
            // The language is asked for at each call, so names follow a language change without
            // new `EditorData`.
            return model_name(current_language(), data.storage().path_for_file_id(fdid), fallback);
        },
    });
}

void enter_editor(UiActions& actions, NextState<Phase>& next, Local<bool> honoured) {
    // Takes out every matching action, so two in one frame count as one entry and neither stays in
    // the list for later readers.
    const auto removed =
        std::erase_if(actions.list, [](const Action& action) { return action.kind == Action::Editor; });
    bool enter = removed > 0;
    // The variable counts once per run of the program; otherwise going back to the title would
    // lead straight into the editor again.
    if (!*honoured && env_is_set("HALVORIA_EDITOR")) {
        *honoured = true;
        enter = true;
    }
    if (enter) next.set(Phase::Editor);
}

void clear_race(Commands commands, std::optional<Ref<race::Racers>> racers, Query<Entity, With<race::Ghost>> ghosts,
                Query<Entity, With<hud::RaceHud>> huds, Query<render::OrbitCamera> cameras, GameClock& clock,
                race::PauseMenu* pause) {
    if (racers) {
        for (const Entity racer : (*racers)->list)
            commands.despawn(racer);
        commands.insert_resource(race::Racers{});
    }
    for (auto [camera] : cameras) {
        camera.target.reset();
        camera.keys = false;
    }
    for (auto [ghost] : ghosts)
        commands.despawn(ghost);
    for (auto [hud] : huds)
        commands.despawn(hud);
    // The race may have been left while paused, and the editor should not start with a stopped
    // clock.
    clock.resume();
    if (pause) pause->open = false;
}

void open_course(OpenCourse open) {
    // Without `EditorData` nothing is opened, and the pending flags stay set.
    if (!open.data) return;
    Editor& editor = open.editor;
    const EditorData& data = *open.data;
    const bool back = std::exchange(open.run.run_from_editor, false);
    open.run.start_point.reset();
    editor.testing = false;
    // 255 means that no mode is stored. A stored mode goes back into the menu's choice once, and
    // the marker is then put back.
    if (editor.mode_before_test != 255) {
        open.choice.mode = static_cast<Mode>(editor.mode_before_test);
        editor.mode_before_test = 255;
    }
    for (auto [entity] : open.built)
        open.commands.despawn(entity);
    open.commands.remove_resource<course::Course>();
    open.commands.remove_resource<course::BuiltFrom>();
    editor.panels.own_tracks = course::list_own_tracks(course::levels_folder());

    std::optional<std::filesystem::path> wanted;
    // Set only when the chosen track is a different file from the open one. With A open, choosing
    // A on the same site leaves `wanted` empty and keeps A with its edits; choosing B loads B.
    if (open.choice.own_course && !(editor.course.file && same_file(*editor.course.file, open.choice.own_course->path)))
        wanted = open.choice.own_course->path;
    // Cleared even when returning from a test, where it has no effect, so it can't start a new
    // course on a later visit.
    const bool fresh = std::exchange(open.requests.fresh_course, false);
    if (back) {
        // The course stays as the test left it.
    } else if (fresh) {
        editor.course.site = open.choice.site;
        editor.opened = true;
        editor.placing.tile = 0;
        editor.new_course(data);
        editor.course.unsaved = true;
        editor.say(translate("work-new-started"), true);
    } else if (!(editor.opened && !wanted && open.choice.site == editor.course.site)) {
        // Reached on the first visit, for another file or for another site; in other cases the
        // course in memory is kept.
        editor.course.site = open.choice.site;
        editor.opened = true;
        editor.placing.tile = 0;
        open_own_course(editor, data, wanted);
    }

    // Copied from the settings once, so later visits don't overwrite what the tray holds by then.
    if (!editor.tray.prefs_loaded) {
        editor.tray.favourites = open.settings.editor_favorites;
        editor.tray.recent = open.settings.editor_recent;
        editor.tray.prefs_loaded = true;
    }
    rebuild_tiles(editor, data);
    request_build(editor, open.wanted, open.pending);
    editor.caches.piece_entities.clear();
    if (!back && !open.settings.editor_intro_seen) editor.panels.intro = true;
    editor.course.world_dirty = true;
    editor.hud_dirty = true;
    editor.drag = {};
    editor.panels.confirm.reset();
    take_cameras(open, back);
    // A course with two or more route points is never replaced by the demo.
    if (env_is_set("HALVORIA_EDITOR_DEMO") && editor.course.route.size() < 2) editor.demo_build = true;
}

void leave_editor(Commands commands, Editor& editor, Query<Entity, With<EditorThing>> things,
                  Query<Entity, With<combat::TrapPart>> trap_parts, const RaceChoice& choice,
                  course::WantedCourse& wanted, Query<Entity, render::OrbitCamera> cameras, EditorCameras& own_ways) {
    for (auto [entity, camera] : cameras) {
        const auto found = std::ranges::find_if(own_ways.own, [&](const auto& entry) { return entry.first == entity; });
        // A camera with no record was not taken over by `take_cameras`, so there is nothing to
        // give back to it.
        if (found == own_ways.own.end()) {
            camera.avoid_walls = false;
            continue;
        }
        const CameraOwnWays& ways = found->second;
        camera.input = ways.input;
        camera.keys = ways.keys;
        camera.button = ways.button;
        camera.avoid_walls = ways.avoid_walls;
        camera.floor = ways.floor;
        camera.min_distance = ways.min_distance;
        camera.max_distance = ways.max_distance;
    }
    own_ways.own.clear();
    for (auto [entity] : things)
        commands.despawn(entity);
    // In a test run the trap parts belong to the course about to be raced, so they stay.
    if (!editor.testing) {
        for (auto [entity] : trap_parts)
            commands.despawn(entity);
    }
    editor.caches.piece_entities.clear();
    editor.placing.preview = {};
    editor.drag = {};
    if (!editor.testing) {
        commands.remove_resource<course::Course>();
        wanted.request = course::BuiltFrom::level(choice.site);
    }
}

void leave_request(EditorRequests& requests, NextState<Phase>& next) {
    if (std::exchange(requests.leave, false)) next.set(Phase::Title);
}

void test_start(const Editor& editor, const course::BuiltFrom* built, const course::WantedCourse& wanted,
                const menu::PieceAnswers& pieces, NextState<Phase>& next) {
    // The built course must be the one last requested; until then a course from before the latest
    // edit could be raced. The countdown also waits until the built fraction of the pieces reaches
    // 1.
    if (!editor.testing || !built || *built != wanted.request) return;
    if (menu::built_fraction(pieces) >= 1.0f) next.set(Phase::Countdown);
}

void community_track_time(std::optional<Ref<race::RaceResult>> result, const RaceChoice& choice,
                          menu::PlayedCommunityTrack& played, const online::Online* online) {
    if (!result || !result->is_changed()) return;
    const auto& track = played.track;
    if (!track) return;
    // A result from another course ends the tracking, so its time is not sent under this track's
    // id. An unfinished run sends nothing but keeps the track for the next try.
    if (!choice.own_course || !same_file(choice.own_course->path, track->file)) {
        played.track.reset();
        return;
    }
    const race::RaceResult& run = **result;
    if (run.finished && online)
        online->send(veldra::online::to_server::TrackTime{.id = track->id, .seconds = run.time});
}

void editor_settings_save(Editor& editor, Mut<Settings> settings) {
    // The flag is cleared before the settings are checked, so closing the intro again later
    // doesn't save the file a second time.
    if (!std::exchange(editor.panels.intro_done, false) || settings->editor_intro_seen) return;
    settings.edit().editor_intro_seen = true;
    save_settings(*settings);
}

void start_from_title(const State<Phase>& phase, EditorRequests& requests, UiActions& actions) {
    // The phase is tested first, so a request made elsewhere stays pending until the title is
    // reached.
    if (phase == Phase::Title && std::exchange(requests.start, false)) actions.push(Action::Start);
}

} // namespace halvoria::editor
