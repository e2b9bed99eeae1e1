#include "base/editor_run.hpp"
#include "base/phase.hpp"
#include "base/trap_part.hpp"
#include "course/build_job.hpp"
#include "course/course_entities.hpp"
#include "course/course_placement.hpp"
#include "course/course_plugin.hpp"
#include "course/ground.hpp"
#include "course/level_conversion.hpp"
#include "course/level_file.hpp"
#include "course/model_shape.hpp"
#include "course/settled_world.hpp"
#include "course/site.hpp"
#include "course/wanted_course.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace halvoria::course {
namespace {

constexpr Logger logger{"halvoria::course::systems"};

/// Seconds without a new collider after which a rock site's layout begins on the world as it stands. It is kept when
/// the collision rests until the wait is over, since it then saw the same world that a build begun then would see;
/// any change drops it. Shorter, and the colliders that still arrive while a site streams in would restart it often.
constexpr double rock_layout_ahead_seconds = 1.0;

/// What `start_course_build` last saw of the collision around a rock site's start point.
struct CollisionWatch {
    std::optional<std::size_t> count{};
    double changed_at = 0.0;
    /// The layout begun ahead of the wait's end, and what it was asked for.
    std::optional<CourseBuild> ahead{};
};

/// The world as it was before any course stood in it: without the shown course's pieces, and with the world models
/// that were cleared for it or for an earlier one.
render::WorldCollision layout_collision(render::WorldCollision snapshot, const ClearedModels& cleared,
                                        const std::vector<Entity>& course_entities) {
    for (const Entity entity : course_entities) {
        if (snapshot.contains(entity)) snapshot.remove(entity);
    }
    for (const auto& [entity, triangles] : cleared.triangles) {
        if (!snapshot.contains(entity)) snapshot.insert(entity, *triangles);
    }
    return snapshot;
}

/// What a build lays its course out on, taken as the world stands when it starts. Turning the collision into the
/// world before any course (`layout_collision`) copies the cells that the course stands in and places the cleared
/// models' triangles anew, so the build's task does it: the copy of the collision is a snapshot, the same for it.
struct BuildSource {
    CourseModels models;
    render::TerrainHeights heights;
    render::WorldCollision collision;
    std::vector<Entity> course_entities;
    ClearedModels cleared;
    std::string pending_level;

    BuildInputs inputs(const BuiltFrom& request) && {
        WorldGround world{
            .terrain_height = [heights = std::move(heights)](
                                  float x, float z) { return render::terrain_ground_height(heights, x, z); },
            .raycast = [collision = layout_collision(std::move(collision), cleared, course_entities)](
                           Vec3 from, Vec3 to) { return render::collision_raycast(collision, from, to); },
        };
        return {
            .load_shape = models.shape_of,
            .ground = ground_query(site_row(request.site), std::move(world)),
            .pending_level = std::move(pending_level),
        };
    }
};

BuildSource build_source(const CourseModels& models, const render::TerrainHeights* heights,
                         const render::WorldCollision* collision, std::vector<Entity> course_entities,
                         const ClearedModels& cleared, const PendingCourse* pending) {
    return {
        .models = models,
        .heights = heights ? *heights : render::TerrainHeights{},
        .collision = collision ? *collision : render::WorldCollision{},
        .course_entities = std::move(course_entities),
        .cleared = cleared,
        .pending_level = pending ? pending->text() : std::string(),
    };
}

/// A cached course comes back as it is, without touching the data.
BuildTask start_build(const BuiltFrom& request, std::optional<Course> cached, BuildSource source) {
    return spawn_task([request, cached = std::move(cached),
                       source = std::move(source)](const CancelFlag& cancelled) mutable -> std::optional<Course> {
        if (cached) return std::move(cached);
        BuildInputs inputs = std::move(source).inputs(request);
        inputs.cancelled = [&cancelled] { return cancelled.load(); };
        return build_course(request, inputs);
    });
}

std::vector<Entity> with_descendants(const Query<const Children>& children,
                                     const Query<Entity, With<CoursePiece>>& pieces) {
    std::vector<Entity> entities;
    for (auto [piece] : pieces) {
        entities.push_back(piece);
        for (const Entity below : descendants(children, piece))
            entities.push_back(below);
    }
    return entities;
}

using Teardown = Query<Entity, WithAny<CoursePiece, combat::TrapPart>>;

/// The shown course's own colliders, which a rock site's wait leaves out of the world's: its pieces with all below
/// them, and its traps' parts. The wait asks for them in every frame, and a course has thousands, so they are kept
/// while they cannot have changed: no piece or trap part came or went and no list of children among them changed.
/// With them is kept the count of the others around the start point, for as long as the collision stays unchanged.
struct OwnColliders {
    /// The pieces with their descendants and the trap parts, in ascending order and each once, as the count takes
    /// them without sorting them again in every frame.
    std::vector<Entity> entities;
    HashSet<Entity> members;
    /// Those of `entities` that have children.
    std::vector<Entity> parents;
    std::size_t pieces = 0;
    std::size_t parts = 0;
    bool known = false;
    /// The count around the start point of `counted_for`, leaving `entities` out.
    std::optional<std::size_t> count;
    SiteId counted_for{};
};

struct BuildStart {
    using Params = SystemParams<const WantedCourse&, const BuiltFrom*, const CourseBuild*, const CourseModels*,
                                const render::TerrainHeights*, const render::WorldCollision*, const PendingCourse*,
                                const BuiltCourses&, Prebuild&, const ClearedModels&, const RealClock&,
                                render::SceneryProgress, Query<Entity, With<CoursePiece>>, Query<const Children>,
                                Teardown, Query<Entity, Added<CoursePiece, combat::TrapPart>>,
                                Query<Entity, Changed<Children>>, std::optional<Ref<render::WorldCollision>>, Commands>;

    const WantedCourse& wanted;
    const BuiltFrom* shown;
    const CourseBuild* running;
    const CourseModels* models;
    const render::TerrainHeights* heights;
    const render::WorldCollision* collision;
    const PendingCourse* pending;
    const BuiltCourses& cache;
    Prebuild& prebuild;
    const ClearedModels& cleared;
    const RealClock& clock;
    render::SceneryProgress scenery;
    Query<Entity, With<CoursePiece>> pieces;
    Query<const Children> children;
    Teardown teardown;
    Query<Entity, Added<CoursePiece, combat::TrapPart>> arrived;
    Query<Entity, Changed<Children>> regrouped;
    /// The same as `collision`, to tell whether it changed.
    std::optional<Ref<render::WorldCollision>> collision_changes;
    Commands commands;
};

/// Whether the own colliders gathered in the run before are still those of the world. Only the changes since then
/// are looked at, so the run before must have gathered or checked them.
bool still_holds(const OwnColliders& own, const BuildStart& start) {
    if (!own.known || !start.arrived.empty()) return false;
    if (start.pieces.count() != own.pieces || start.teardown.count() != own.parts) return false;
    for (auto [entity] : start.regrouped) {
        if (own.members.contains(entity)) return false;
    }
    // An entity whose last child went loses its list, which no change mark then tells.
    return std::ranges::all_of(own.parents, [&](Entity parent) { return start.children.contains(parent); });
}

OwnColliders gather_own_colliders(const BuildStart& start) {
    OwnColliders own{.entities = with_descendants(start.children, start.pieces), .known = true};
    own.pieces = start.pieces.count();
    for (const Entity entity : own.entities) {
        own.members.insert(entity);
        if (start.children.contains(entity)) own.parents.push_back(entity);
    }
    for (auto [part] : start.teardown) {
        own.entities.push_back(part);
        ++own.parts;
    }
    std::ranges::sort(own.entities);
    const auto repeated = std::ranges::unique(own.entities);
    own.entities.erase(repeated.begin(), repeated.end());
    return own;
}

void start_course_build(BuildStart start, Local<CollisionWatch> watch, Local<OwnColliders> own) {
    // Kept only from one run that reaches the wait to the next.
    OwnColliders kept = std::exchange(*own, {});
    const BuiltFrom& request = start.wanted.request;
    if (start.shown && *start.shown == request) return;
    if (start.running && start.running->request == request) return;
    if (!start.models) return;

    const Site& site = site_row(request.site);
    const render::WorldCollision none;
    const render::WorldCollision& collision = start.collision ? *start.collision : none;
    if (site.rock) {
        // The shown course is no part of the world that must come to rest, and its traps never do.
        if (!still_holds(kept, start)) kept = gather_own_colliders(start);
        const bool collision_changed = !start.collision_changes || start.collision_changes->is_changed();
        if (!kept.count || kept.counted_for != request.site || collision_changed) {
            kept.count = render::collision_entry_count(collision, start_area(site), kept.entities);
            kept.counted_for = request.site;
        }
        if (watch->count != kept.count) *watch = {kept.count, start.clock.elapsed()};
        *own = std::move(kept);
    } else {
        // Elsewhere nothing waits for the collision to rest; a rock site visited later starts its wait afresh.
        *watch = {};
    }
    if (watch->ahead && watch->ahead->request != request) watch->ahead.reset();

    if (!world_settled(site, start.scenery)) {
        watch->ahead.reset();
        return;
    }
    const Course* cached = start.cache.find(request);
    const auto inputs = [&] {
        return build_source(*start.models, start.heights, start.collision,
                            with_descendants(start.children, start.pieces), start.cleared, start.pending);
    };
    if (site.rock) {
        const double rested = start.clock.elapsed() - watch->changed_at;
        if (rested < rock_quiet_seconds) {
            if (!cached && !watch->ahead && request.form != BuiltFrom::Form::Custom &&
                rested >= rock_layout_ahead_seconds)
                watch->ahead = CourseBuild{request, start_build(request, std::nullopt, inputs())};
            return;
        }
    }

    if (start.shown) {
        for (auto [entity] : start.teardown)
            start.commands.despawn(entity);
        start.commands.remove_resource<Course>();
        start.commands.remove_resource<BuiltFrom>();
    }

    if (watch->ahead) {
        start.commands.insert_resource(std::move(*watch->ahead));
        watch->ahead.reset();
        return;
    }
    // A course that is being built ahead is not begun again: its build becomes this one.
    if (auto ahead = std::ranges::find(start.prebuild.running, request, &std::pair<BuiltFrom, BuildTask>::first);
        !cached && ahead != start.prebuild.running.end()) {
        start.commands.insert_resource(CourseBuild{request, std::move(ahead->second)});
        start.prebuild.running.erase(ahead);
        return;
    }
    start.commands.insert_resource(
        CourseBuild{request, start_build(request, cached ? std::optional(*cached) : std::nullopt, inputs())});
}

float height_of(const Course& course) {
    return course.end.y - course.water_level;
}

void log_nodes(const Course& course) {
    for (std::size_t index = 0; index < course.route.size(); ++index) {
        const RouteNode& node = course.route[index];
        logger.info("node {}: piece {} (fdid {}) at {:.1f},{:.1f},{:.1f} {} section {}", index, node.piece,
                    course.pieces[node.piece].fdid, node.position.x, node.position.y, node.position.z,
                    node.walk ? "walk" : "jump", node.section);
    }
}

void export_course(const Course& course, const std::string& path) {
    if (const auto written = replace_file(path_from_text(path), level_to_text(level_file_of_course(course)));
        !written) {
        logger.warn("could not write the course: {}", written.error().message());
        return;
    }
    logger.info("course written to {}", path);
}

/// `HALVORIA_SITE` narrows `HALVORIA_LAYOUT_ONLY` to one site, by its name or title. A value that is no text at all
/// narrows nothing.
bool layout_only_here(SiteId site) {
    if (!env_is_set("HALVORIA_LAYOUT_ONLY")) return false;
    const auto filter = env_text("HALVORIA_SITE");
    return !filter || !is_utf8(*filter) || site_matches(site, *filter);
}

void log_layout_only(const Course& course) {
    std::map<std::string, std::size_t> traps;
    for (const CourseTrap& trap : course.traps)
        ++traps[std::string(names_of(trap.kind).name)];
    logger.info("layout only: {} pieces, {} points, {:.0f} yards, traps {}", course.pieces.size(), course.route.size(),
                height_of(course), traps);
}

void course_systems(Commands commands, CourseBuild* build, BuiltCourses& cache) {
    if (!build) return;
    auto finished = build->task.poll();
    if (!finished) return;
    commands.remove_resource<CourseBuild>();
    if (!*finished) return;

    Course course = std::move(**finished);
    const BuiltFrom request = build->request;
    cache.add(request, course);
    logger.info("course {}: {} pieces, {} route points, {:.0f} yards high", course.name, course.pieces.size(),
                course.route.size(), height_of(course));
    if (env_is_set("HALVORIA_DEBUG")) log_nodes(course);
    if (const auto path = env_text("HALVORIA_EXPORT")) export_course(course, *path);
    if (layout_only_here(request.site)) {
        log_layout_only(course);
        commands.send(AppExit{0});
    }

    place_course(course, commands);
    commands.insert_resource(std::move(course));
    commands.insert_resource(request);
}

/// The weekly tower is laid out once, in the background, so that it is ready when the menu asks for it.
struct WeeklyPrebuild {
    bool started = false;
};

struct PrebuildWorld {
    using Params = SystemParams<const CourseModels*, const render::TerrainHeights*, const render::WorldCollision*,
                                const ClearedModels&, render::SceneryProgress, Query<Entity, With<CoursePiece>>,
                                Query<const Children>>;

    const CourseModels* models;
    const render::TerrainHeights* heights;
    const render::WorldCollision* collision;
    const ClearedModels& cleared;
    render::SceneryProgress scenery;
    Query<Entity, With<CoursePiece>> pieces;
    Query<const Children> children;

    /// The same ground that a build for the wanted course would get.
    BuildTask start(const BuiltFrom& request) const {
        return start_build(
            request, std::nullopt,
            build_source(*models, heights, collision, with_descendants(children, pieces), cleared, nullptr));
    }
};

bool is_running(const Prebuild& prebuild, const BuiltFrom& request) {
    return std::ranges::find(prebuild.running, request, &std::pair<BuiltFrom, BuildTask>::first) !=
           prebuild.running.end();
}

/// A course asked for ahead is built once its world has settled. On a rock the buildings keep arriving after that,
/// which only the wanted course's own build waits out, so a site with a rock is left to it.
bool may_build_ahead(const BuiltFrom& request, const PrebuildWorld& world, const BuiltCourses& cache,
                     const Prebuild& prebuild, const WantedCourse& wanted, const CourseBuild* running) {
    const Site& site = site_row(request.site);
    if (site.rock || cache.find(request) || is_running(prebuild, request)) return false;
    // The wanted course has a build of its own.
    if (wanted.request == request || (running && running->request == request)) return false;
    return request.form != BuiltFrom::Form::Custom && world_settled(site, world.scenery);
}

void prebuild_courses(PrebuildWorld world, const CoursesAhead& ahead, const WantedCourse& wanted,
                      const CourseBuild* running, BuiltCourses& cache, Prebuild& prebuild,
                      Local<WeeklyPrebuild> state) {
    if (!world.models) return;
    if (!state->started) {
        const BuiltFrom request = weekly_site_seed(week_number(unix_seconds()));
        if (world_settled(site_row(request.site), world.scenery) && !cache.find(request)) {
            state->started = true;
            prebuild.running.emplace_back(request, world.start(request));
        }
    }
    for (const BuiltFrom& request : ahead.requests)
        if (may_build_ahead(request, world, cache, prebuild, wanted, running))
            prebuild.running.emplace_back(request, world.start(request));
    std::erase_if(prebuild.running, [&](auto& entry) {
        auto finished = entry.second.poll();
        if (!finished) return false;
        if (*finished) cache.add(entry.first, **finished);
        return true;
    });
}

/// Game data give the shapes of piece models; tests put their own `CourseModels` in.
void watch_install(Commands commands, std::optional<Ref<render::Install>> install) {
    if (!install || !install->is_changed()) return;
    commands.insert_resource(
        CourseModels{[data = **install](std::uint32_t fdid) { return shape_from_model(data.storage(), fdid); }});
}

/// A grid being filed on a loading task, with the pieces that it is filed from.
struct PieceFiling {
    std::vector<PlacedPiece> pieces;
    Task<std::unique_ptr<const PieceGrid>> grid;
};

/// The pieces of the course that is raced stay where they are: only its moving offsets are written. So they are filed
/// once, for the questions of which piece carries a racer. Left unmarked, since nothing else follows from it.
///
/// Filing a tower takes milliseconds, and it would fall in the frame that places the course, so a loading task does
/// it. Until it is done the questions walk every piece, which gives the same answers.
void file_course_pieces(std::optional<Mut<Course>> course, Local<std::optional<PieceFiling>> filing) {
    if (!course) {
        filing->reset();
        return;
    }
    const Course& raced = **course;
    if (const PieceGrid* grid = raced.piece_grid.get(); grid && grid->piece_count() == raced.pieces.size()) {
        filing->reset();
        return;
    }
    // A course edited or replaced meanwhile is filed anew.
    if (*filing && (*filing)->pieces != raced.pieces) filing->reset();
    if (!*filing) {
        std::vector<PlacedPiece> pieces = raced.pieces;
        auto grid = spawn_task([pieces] { return std::make_unique<const PieceGrid>(pieces); });
        *filing = PieceFiling{std::move(pieces), std::move(grid)};
        return;
    }
    std::optional<std::unique_ptr<const PieceGrid>> filed = (*filing)->grid.poll();
    if (!filed) return;
    filing->reset();
    course->edit_unmarked().piece_grid.fill(*std::move(filed));
}

/// The editor shows its own course; only its test run asks for a build.
bool may_start_build(const State<Phase>& phase, const editor::EditorRun* run) {
    return phase != Phase::Editor || (run && run->run_from_editor);
}

} // namespace

const Course* BuiltCourses::find(const BuiltFrom& request) const {
    const auto found = std::ranges::find(entries, request, &std::pair<BuiltFrom, Course>::first);
    return found == entries.end() ? nullptr : &found->second;
}

void BuiltCourses::add(const BuiltFrom& request, const Course& course) {
    if (!find(request)) entries.emplace_back(request, course);
}

void CoursePlugin::build(App& app) {
    app.init_resource<BuiltCourses, ViewLines, Prebuild, ClearedModels, CoursesAhead>();
    app.add(Update, group(watch_install));
    app.add(Update,
            chain(course_systems, group(start_course_build).run_if(Condition(may_start_build))).after(watch_install));
    app.add(Update, group(prebuild_courses).after(watch_install));
    app.add(Update, group(clear_world_models));
    app.add(Update, group(file_course_pieces).after(course_systems));
}

} // namespace halvoria::course
