/*
 * Measures how long the editor's frames take on the Himmelsleiter course while a piece is held
 * over it and while one is dragged. The course is laid out once and turned into a level, from
 * which each measurement loads an editor of its own, with scenery around the course. Both then
 * move the cursor along a computed path, one timed step at a time. After each timed step, outside
 * the clock, the editor's answers are compared with a search through all pieces, so a speed-up
 * that changes a result shows up as a mismatch.
 */
#include "course/course_placement.hpp"
#include "course/course_plugin.hpp"
#include "course/level_conversion.hpp"
#include "course/testing/box_world.hpp"
#include "editor/move_check.hpp"
#include "editor/placing.hpp"
#include "editor/pointer.hpp"
#include "editor/testing/editor_app.hpp"
#include "figure.hpp"
#include "veldra-render/models/culling.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace {

using namespace halvoria;
using namespace halvoria::editor;

constexpr int measured_frames = 240;

// Sorts its own copy, so the caller's order stays. The list must not be empty; of an even number
// it takes the upper middle, index 120 of 240.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The time that 95 % of the frames stay within.
double slowest(std::vector<double> values) {
    std::ranges::sort(values);
    // For 240 frames this is index 228, which leaves 11 slower ones above it.
    return values[values.size() * 95 / 100];
}

// The clock covers the app's frames alone; callers move the cursor before it and do their checks
// after it.
double frame_seconds(testing::EditorApp& app) {
    const auto begin = std::chrono::steady_clock::now();
    app.frames();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

/// Decoration models of the streamed scenery that the game keeps out of the course's way; every change of the
/// edited course looks at them again.
constexpr int scenery_models = 4000;
constexpr float scenery_margin = 60.0f;

/// Spreads decorations evenly over the course's ground and around it, as the streamed scenery stands.
void add_scenery(testing::EditorApp& app) {
    // The route must hold at least one point, as its first one starts the bounding box.
    const auto& route = app.editor().course.route;
    Vec3 low = route.front().position;
    Vec3 high = low;
    for (const RouteNode& point : route) {
        low = glm::min(low, point.position);
        high = glm::max(high, point.position);
    }
    // The margin widens the box sideways only; heights stay within those of the route.
    low -= Vec3(scenery_margin, 0.0f, scenery_margin);
    high += Vec3(scenery_margin, 0.0f, scenery_margin);
    // The square root of 4000 is about 63.2, so the grid is 64 wide; 62 rows are full and the 63rd
    // holds the remaining 32 models.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(scenery_models))));
    std::vector<Entity> placed;
    for (int i = 0; i < scenery_models; ++i) {
        const int column = i % side;
        const int row = i / side;
        // The half puts each model in the middle of its cell, off the edges of the box.
        const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(side);
        const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(side);
        // Steps through eleven heights from the lowest to the highest in a scattered order: i = 1
        // gives 0.7 of the range, i = 2 gives 0.3.
        const float y = low.y + (high.y - low.y) * static_cast<float>((i * 7) % 11) / 10.0f;
        auto data = std::make_shared<render::M2Data>();
        // Radii run from 0.5 to 4.5, so that models of several sizes stand near the course.
        data->m2.bounds_radius = 0.5f + static_cast<float>(i % 5);
        placed.push_back(app.world().spawn(
            Transform::from_translation(Vec3(glm::mix(low.x, high.x, u), y, glm::mix(low.z, high.z, v))),
            render::M2Model{std::move(data)}));
    }
    app.frames();
    for (const Entity model : placed)
        app.world().insert(model, render::Cullable{});
    app.frames(2);
    // A model that was cleared away no longer exists in the world, so those still contained are
    // the ones clear of the course.
    const auto kept = std::ranges::count_if(placed, [&](Entity model) { return app.world().contains(model); });
    fmt::print("editor: {} scenery models around the course, {} clear of it\n", placed.size(), kept);
}

/// The editor with the laid-out Himmelsleiter course, its camera over the middle of the route.
testing::EditorApp himmelsleiter_editor(const course::LevelFile& level) {
    // Shapes are blocks and each file id is reported as present, so the editor needs no game
    // installation here.
    const course::ShapeLookup shapes = course::box_shapes();
    testing::EditorApp app(EditorData{.shape_of = shapes, .has_file = [](std::uint32_t) { return true; }});
    // The game's own reply to a changed course: the scenery in its way goes.
    app.app->init_resource<course::ViewLines, course::ClearedModels>();
    app.app->add(Update, group(course::clear_world_models));
    app.enter();
    Editor& editor = app.editor();
    editor.course.site = course::SiteId::Himmelsleiter;
    (void)editor.load_level(app.world().resource<EditorData>(), level);
    // Emptied before the orbit is set by hand, so that no earlier target competes with it.
    editor.camera.look_at.reset();
    auto& orbit = *app.world().edit<render::OrbitCamera>(app.camera);
    // Both measurements work around this same middle point, which puts their targets in view.
    orbit.focus = editor.course.route[editor.course.route.size() / 2].position;
    orbit.distance = 40.0f;
    orbit.pitch = 0.7f;
    app.frames(2);
    // Comes after the level is loaded, because the scenery is spread over the bounds of its route.
    add_scenery(app);
    return app;
}

// The ray under the cursor, for the comparison searches. The cursor must be set; the camera's
// transform is the one the last frame left.
std::optional<Ray> ray_of(testing::EditorApp& app) {
    const auto cursor = app.world().resource<Window>().cursor_position;
    const Camera& camera = *app.world().get<Camera>(app.camera);
    return camera.viewport_to_world(*app.world().get<GlobalTransform>(app.camera), *cursor);
}

// Hovers with a piece in hand and counts two kinds of mismatch: the piece under the cursor, and
// the verdict on where the next piece would go. One frame can add one of each.
void measure_hover(const course::LevelFile& level) {
    testing::EditorApp app = himmelsleiter_editor(level);
    Editor& editor = app.editor();
    editor.tool = EditTool::Place;
    editor.placing.tile = 0;
    // The next piece follows the point in the middle of the view.
    editor.selection.selected_point = editor.course.route.size() / 2;
    std::vector<double> times;
    int mismatches = 0;
    int aimed = 0;
    int placeable = 0;
    int hovered = 0;
    const Vec3 base = editor.course.route[*editor.selection.selected_point].position;
    for (int frame = 0; frame < measured_frames; ++frame) {
        const float t = static_cast<float>(frame) / measured_frames;
        // Half the frames sweep the whole view; the other half circle in and around the green area, where every aim
        // is judged as a jump.
        const float r = 2.0f + 10.0f * std::fmod(5.0f * t, 1.0f);
        // Even frames sweep from x = 200 towards 1400. Odd frames circle the point about six times
        // while the radius grows from 2 towards 12 five times over; at t = 0.1 it is 7.
        app.world().edit_resource<Window>().cursor_position =
            frame % 2 == 0 ? std::optional(Vec2(200.0f + 1200.0f * t, 450.0f + 300.0f * std::sin(9.0f * t)))
                           : app.on_screen(base + Vec3(r * std::cos(40.0f * t), 0.0f, r * std::sin(40.0f * t)));
        times.push_back(frame_seconds(app));

        const auto ray = ray_of(app);
        const auto full_hit = ray ? ray_piece_hit_everywhere(editor.course.pieces, *ray) : std::nullopt;
        const auto quick_hit = ray ? ray_piece_hit(editor.course.pieces, *ray) : std::nullopt;
        // Without a ray both answers are empty and agree. The pieces are compared only once both
        // are known to hold a hit.
        if (full_hit.has_value() != quick_hit.has_value() || (full_hit && full_hit->piece != quick_hit->piece))
            ++mismatches;
        aimed += editor.placing.aim ? 1 : 0;
        placeable += editor.placing.aim && editor.placing.aim->ok ? 1 : 0;
        hovered += editor.selection.hovered ? 1 : 0;
        if (!editor.selection.hovered) {
            // The comparison's own call of aim may alter the zone, so it is saved and put back;
            // otherwise the check would influence the next timed frame.
            const auto zone = editor.placing.zone;
            const auto full =
                aim(editor, app.world().resource<EditorData>(), {}, ray, std::nullopt, Search::Everywhere);
            editor.placing.zone = zone;
            // Two aims agree when both are absent or both carry the same text.
            if (full.has_value() != editor.placing.aim.has_value() || (full && full->text != editor.placing.aim->text))
                ++mismatches;
        }
    }
    fmt::print(
        "editor: {} pieces, {} route points; of {} frames {} over a piece, {} with an aim, {} of them placeable\n",
        editor.course.pieces.size(), editor.course.route.size(), measured_frames, hovered, aimed, placeable);
    bench::at_most("editor: hovering with a piece in hand on Himmelsleiter, main thread per frame", median(times) * 1e3,
                   4.0, "ms");
    bench::at_most("editor: hovering, 95 % of the frames within", slowest(times) * 1e3, 4.0, "ms");
    bench::at_most("editor: hovering, answers that differ from checking every piece", mismatches, 0.0, "");
}

// Drags the piece at the middle of the route and compares the verdict on each route step with a
// full check. Mismatches count steps, not frames, so the total can exceed 240.
void measure_drag(const course::LevelFile& level) {
    testing::EditorApp app = himmelsleiter_editor(level);
    Editor& editor = app.editor();
    editor.tool = EditTool::Select;
    // Off the grid the piece moves, and the route is judged again, on every frame.
    editor.snap = false;
    const std::size_t point = editor.course.route.size() / 2;
    const Vec3 grab = editor.course.route[point].position;
    // The cursor has to lie on the piece before the button goes down, since the press decides what
    // is taken hold of.
    app.point_at(*app.on_screen(grab));
    app.press(true);
    // Without a hold the frames would time an idle editor, so no figures are printed.
    if (editor.drag.state == Drag::State::None) {
        fmt::print("editor: the drag did not take hold of a piece\n");
        return;
    }
    std::vector<double> times;
    int mismatches = 0;
    for (int frame = 0; frame < measured_frames; ++frame) {
        const float t = static_cast<float>(frame) / measured_frames;
        // Swings up to 4 to either side while drifting almost 4 along z, starting exactly at the
        // grabbed point.
        const Vec3 to = grab + Vec3(4.0f * std::sin(6.0f * t), 0.0f, 4.0f * t);
        app.world().edit_resource<Window>().cursor_position = app.on_screen(to);
        times.push_back(frame_seconds(app));

        const auto full = check_route(editor.course.pieces, editor.course.route, editor.course.traps, 1,
                                      editor.course.route.size(), Search::Everywhere);
        // Both lists are read by the same index, so the editor's checks must be at least as long
        // as the full result.
        for (std::size_t step = 0; step < full.size(); ++step) {
            if (full[step].bad != editor.course.checks[step].fails ||
                full[step].text != editor.course.checks[step].text)
                ++mismatches;
        }
    }
    // Read before the button is released, while the drag still names its piece.
    const Vec3 moved = editor.course.pieces[editor.drag.piece].translation;
    app.press(false);
    fmt::print("editor: the dragged piece went {:.1f} m from where it was grabbed\n", horizontal_distance(moved, grab));
    bench::at_most("editor: dragging a piece on Himmelsleiter, main thread per frame", median(times) * 1e3, 4.0, "ms");
    bench::at_most("editor: dragging, 95 % of the frames within", slowest(times) * 1e3, 4.0, "ms");
    bench::at_most("editor: dragging, verdicts that differ from checking every piece", mismatches, 0.0, "");
}

void measure_editor() {
    const auto course = course::build_course(course::BuiltFrom::level(course::SiteId::Himmelsleiter),
                                             course::box_world(course::SiteId::Himmelsleiter));
    if (!course) {
        fmt::print("editor: Himmelsleiter could not be laid out\n");
        return;
    }
    // Neither measurement changes this level, so the drag starts from the same course as the
    // hover.
    const course::LevelFile level = course::level_file_of_course(*course);
    measure_hover(level);
    measure_drag(level);
}

const bench::Subject editor_subject{"editor", measure_editor};

} // namespace
