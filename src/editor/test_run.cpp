/*
 * Turns the edited course into a race and later sets the racer on the chosen point. start_test_run
 * stores the course as level text under a ticket, requests a build of that ticket, remembers the
 * race mode and the camera, and clears the editor's models from the world. place_at_test_point
 * acts on a later frame, once there is a course and exactly one player racer.
 */
#include "editor/test_run.hpp"

#include "base/i18n.hpp"
#include "course/level_conversion.hpp"
#include "course/level_file.hpp"
#include "editor/placing.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::editor {
namespace {

constexpr Logger logger{"halvoria::editor::test"};

/// The racer is set down this far above the point, so that it lands on the piece.
constexpr float set_down_height = 0.1f;

} // namespace

void start_test_run(Editor& editor, ActionContext& context, std::optional<std::size_t> point, bool rivals) {
    const auto& route = editor.course.route;
    if (route.size() < 2) {
        editor.say(translate("editor-test-too-short"), false);
        return;
    }
    const std::string text = course::level_to_text(course::level_file_of_course(editor.course.playable()));
    editor.build_ticket = context.pending.put(text);
    context.wanted.request = course::BuiltFrom::custom(editor.course.site, editor.build_ticket);

    editor.testing = true;
    editor.test_starting = true;
    // The first and the last point count as no choice. With 5 route points, 1 to 3 are taken,
    // while 0 and 4 leave the racer at the start.
    const bool inner = point && *point != 0 && *point + 1 < route.size();
    if (context.run) {
        context.run->run_from_editor = true;
        // Written in both cases, so that a point chosen for an earlier run does not linger.
        context.run->start_point = inner ? point : std::nullopt;
    }

    editor.mode_before_test = static_cast<std::uint8_t>(context.choice.mode);
    context.choice.mode = rivals ? Mode::Wettkampf : Mode::Solo;

    editor.camera.camera_before_test.reset();
    for (const CameraHandle& camera : context.cameras) {
        if (!camera.active) continue;
        const render::OrbitCamera& orbit = *camera.orbit;
        editor.camera.camera_before_test =
            SavedCamera{.focus = orbit.focus, .distance = orbit.distance, .yaw = orbit.yaw, .pitch = orbit.pitch};
        break;
    }

    if (context.commands) {
        for (const auto& [entity, fdid] : editor.caches.piece_entities)
            context.commands->despawn(entity);
        clear_preview(editor, *context.commands);
    }
    editor.caches.piece_entities.clear();

    // Problems do not stop the test run; they only change the message.
    if (!editor.course.problems.empty()) {
        editor.say(translate("editor-test-red", {{"n", editor.course.problems.size()}}), false);
    } else {
        editor.say(translate("editor-test-building"), true);
    }
}

void place_at_test_point(EditorRun& run, const course::Course* course, TestRacers racers) {
    if (!run.run_from_editor || !run.start_point || !course) return;
    const std::size_t index = *run.start_point;
    if (index >= course->route.size() || racers.count() != 1) return;
    auto [place, unit, racer] = *racers.single();

    // Cleared only after the checks above have passed, so the system tries again until the racer
    // is there and then moves it once.
    run.start_point.reset();
    logger.info("editor: test run from point {}", index);
    unit.put(place, course->route[index].position + Vec3(0.0f, set_down_height, 0.0f));
    racer.set_progress(index);
}

} // namespace halvoria::editor
