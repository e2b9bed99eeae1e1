/*
 * Plays films on cameras. Each frame, running films first get their playback state, then a second
 * camera if a dissolve is near or under way, and then their pose for the current time, after which
 * the time advances. The second camera renders into an image that is laid over the first camera's
 * picture and tinted by the outgoing shot's opacity. Whatever a film spawns or changes on its
 * camera is recorded in its playback, and an observer undoes it when the component goes, whether
 * the film ran out or was cut short.
 */
#include "veldra-render/actors/cinematic/cinematic.hpp"

#include "veldra-base/easing.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/core_plugin.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/camera/view_walls.hpp"
#include "veldra-render/materials/see_through.hpp"
#include "veldra-render/scenery/sky.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

using CrossFade = Cinematic::Playback::CrossFade;

/// Seconds before a dissolve at which its second camera starts, so that it has a picture in time.
constexpr float cross_camera_lead = 0.25f;
// Used while the camera's own target size is still zero.
const UVec2 default_picture_size{1600, 900};
// The black of a fade lies over the dissolve picture, so it darkens both shots.
constexpr int fade_layer = std::numeric_limits<int>::max();
constexpr int dissolve_layer = fade_layer - 1;

/// Per second. The camera ducks in front of a wall quickly, and backs out at leisure.
constexpr float pull_in_rate = 14.0f;
// Slower than pulling in.
constexpr float back_out_rate = 2.0f;
// A shot that is nearer to its target than this by itself keeps its own distance.
constexpr float least_pulled_in_distance = 1.5f;
/// Of the view direction's y: any steeper, and y is no use as "up".
constexpr float steepest_view = 0.999f;
constexpr float least_hand_over_distance = 0.001f;

Bundle overlay_node(Entity camera, int layer) {
    return {Style{.width = 100_pct, .height = 100_pct, .z = layer}, UiTargetCamera{camera}, CinematicOverlay{}};
}

// With position and target in one place there is no direction to look in, and the rotation is the
// roll alone. A pose without a field of view leaves the camera's present one.
void apply_pose(const ShotPose& pose, Transform& transform, Camera& camera) {
    const auto view = try_normalize(pose.target - pose.position);
    const Quat aim = view ? look_rotation(*view, std::abs(view->y) > steepest_view ? -axis_z : axis_y) : quat_identity;
    // Multiplied on the right, the roll turns the camera about its own viewing axis, and so does
    // not move the target out of the centre.
    transform = {pose.position, aim * rotation_z(-pose.roll)};
    camera.projection.fov = pose.fov.value_or(camera.projection.fov);
}

// Shortens the line from target to camera where walls block it. The distance is remembered in the
// shot's state, because the pose comes in at full length every frame.
void pull_in(ShotPose& pose, ShotState& state, const ViewWalls& walls, float dt) {
    const float whole = distance(pose.position, pose.target);
    // For a shot 10 units long with 0.5 clear, this is 1.5; for one 1 unit long it is 1.
    const float clear =
        std::min(std::max(wall_clearance(walls, pose.target, pose.position), least_pulled_in_distance), whole);
    // With no distance remembered yet, the camera starts at the clear one instead of gliding there
    // through a wall.
    const float before = state.pulled_in_distance.value_or(clear);
    state.pulled_in_distance = lerp(before, clear, ease_fraction(clear < before ? pull_in_rate : back_out_rate, dt));
    pose.position = pose.target + normalize_or_zero(pose.position - pose.target) * *state.pulled_in_distance;
}

// Inverts the orbit: an offset of (0, 3, 4) gives distance 5, a pitch of asin(0.6) and yaw 0.
void hand_over(const ShotPose& pose, OrbitCamera& orbit) {
    const Vec3 offset = pose.position - pose.target;
    // Too short an offset has no usable direction, so the orbit keeps its old values. The negation
    // catches NaN as well.
    if (!(length(offset) > least_hand_over_distance)) return;
    orbit.distance = length(offset);
    // Rounding can push the ratio just past 1, where asin gives NaN.
    orbit.pitch = std::asin(std::clamp(offset.y / orbit.distance, -1.0f, 1.0f));
    orbit.yaw = std::atan2(offset.x, offset.z);
}

/// What the second camera has to film: the outgoing shot, from just before a dissolve to its end.
std::optional<ShotTime> cross_shot(std::span<const Shot> shots, const ActiveShot& active, float film_time) {
    if (active.outgoing) return active.outgoing;
    const std::size_t next = active.shown.index + 1;
    const bool is_due =
        next < shots.size() && shots[next].blend > 0.0f && film_time >= shot_starts(shots)[next] - cross_camera_lead;
    // If the next shot starts at 8 s with a blend, the second camera films the shown shot from
    // 7.75 s on, and the outgoing one once the dissolve has begun.
    return is_due ? std::optional(active.shown) : std::nullopt;
}

// `camera` is a copy, so the changes below leave the film's own camera alone. The picture node
// targets `owner`, as it has to appear in the first camera's view.
CrossFade spawn_cross_fade(Entity owner, Camera camera, Assets<Image>& images, Commands commands) {
    const UVec2 size = camera.target_size == UVec2(0) ? default_picture_size : glm::max(camera.target_size, 1u);
    camera.target = images.add(Image::render_target(size.x, size.y));
    camera.order -= 1;
    camera.dithering = false;
    return {commands.spawn(camera, CrossCamera{}),
            commands.spawn(overlay_node(owner, dissolve_layer), ImageNode{.image = camera.target})};
}

// May be called with no dissolve running: the exchange empties `cross` first, so nothing is
// despawned twice. `see_through` is released only if it names this very camera, since another film
// may have claimed it.
void end_cross_fade(Cinematic::Playback& playback, Entity camera, SeeThrough* see_through, Commands commands) {
    if (see_through && see_through->camera == camera) see_through->camera.reset();
    if (const auto cross = std::exchange(playback.cross, std::nullopt)) {
        commands.despawn(cross->camera);
        commands.despawn(cross->view);
    }
}

/// Spawns what a film needs before it is played, so that even its first frame is complete.
void begin_films(Query<Entity, Cinematic, const Camera, const OrbitCamera*> cameras, Commands commands) {
    for (auto [entity, film, camera, orbit] : cameras) {
        // Taken once, before the film first alters the camera; later frames would save the film's
        // own values.
        if (!film.playback) {
            film.playback = {.states = {},
                             .overlay = commands.spawn(overlay_node(entity, fade_layer)),
                             .saved_fov = camera.projection.fov,
                             .saved_orbit_input = orbit ? std::optional(orbit->input) : std::nullopt};
        }
        // Every frame, since states are looked up by shot index and the list of shots may have
        // changed.
        film.playback->states.resize(film.shots.size());
    }
}

/// Gives a film its second camera for as long as `cross_shot` has work for it.
void plan_dissolves(
    Query<Entity, Cinematic, const Camera, const WorldLighting*, const DistanceFog*, const ScreenTransmission*> cameras,
    Mut<Assets<Image>> images, std::optional<Mut<SeeThrough>> see_through, Commands commands) {
    for (auto [entity, film, camera, lighting, fog, transmission] : cameras) {
        const auto active = active_shot(film.shots, film.elapsed);
        const bool wanted = active && cross_shot(film.shots, *active, film.elapsed);
        // Wanted and present, or neither: nothing to change. The second camera is thus spawned
        // once per dissolve, not every frame.
        if (wanted == film.playback->cross.has_value()) continue;
        if (!wanted) {
            end_cross_fade(*film.playback, entity, see_through ? &see_through->edit() : nullptr, commands);
            continue;
        }
        const CrossFade cross = film.playback->cross.emplace(spawn_cross_fade(entity, camera, images.edit(), commands));
        // Copied at the spawn only, so that both pictures are lit and fogged alike when the
        // dissolve begins.
        if (lighting) commands.entity(cross.camera).insert(*lighting);
        if (fog) commands.entity(cross.camera).insert(*fog);
        if (transmission) commands.entity(cross.camera).insert(*transmission);
        // Having the lower order, the second camera would be taken for the one that the player looks through.
        if (see_through) see_through->edit().camera = entity;
    }
}

/// System parameter: works the cameras and overlays of running films.
struct Projector {
    using Anchors = Query<const Transform, const GlobalTransform, Has<ChildOf>, Without<Cinematic, CrossCamera>>;
    using CrossCameras = Query<Transform, Camera, With<CrossCamera>>;
    using Overlays = Query<Mut<Style>, With<CinematicOverlay>>;
    using CrossViews = Query<ImageNode, With<CinematicOverlay>>;
    using Params = SystemParams<Anchors, CrossCameras, Overlays, CrossViews, const ViewWalls*, const GameClock&>;

    // Keeps the anchor's position and yaw. Its pitch and roll are dropped, so a leaning anchor
    // does not tilt the shot.
    std::optional<AnchorFrame> anchor_frame(Entity entity) const {
        const auto row = anchors.get(entity);
        if (!row) return std::nullopt;
        // A root's own transform is this frame's; the global one is still the last frame's.
        auto [local, global, is_child] = *row;
        const Transform place = is_child ? global.to_transform() : local;
        return AnchorFrame{place.translation, rotation_y(place.yaw())};
    }

    // Moves the shot's state on by the frame's time, so it may run only once per shot and frame.
    ShotPose evaluate(Cinematic& film, ShotTime moment) const {
        return evaluate_shot(film.shots[moment.index], film.playback->states[moment.index], moment.time, clock.delta(),
                             [this](Entity entity) { return anchor_frame(entity); });
    }

    void show_cross_fade(Cinematic& film, const ActiveShot& active, const ShotPose& shown_pose) const {
        const std::optional<CrossFade>& cross = film.playback->cross;
        if (!cross) return;
        if (const auto row = cross_cameras.get(cross->camera)) {
            auto [transform, camera] = *row;
            // Evaluating the shown shot again would make it follow its anchor twice as fast.
            apply_pose(active.outgoing ? evaluate(film, *active.outgoing) : shown_pose, transform, camera);
        }
        if (ImageNode* view = cross_views.get(cross->view))
            view->tint = Color::white.with_alpha(active.outgoing_opacity);
    }

    void show_fade(Entity overlay, float opacity) const {
        const auto style = overlays.get(overlay);
        const Color black = Color::black.with_alpha(opacity);
        // Written only on a change, so a steady fade leaves the style untouched.
        if (style && (*style)->fill != black) style->edit().fill = black;
    }

    /// Sets the overlays and the second camera, and returns the pose for the first.
    ShotPose show(Cinematic& film, const ActiveShot& active) const {
        const Shot& shot = film.shots[active.shown.index];
        ShotPose pose = evaluate(film, active.shown);
        show_cross_fade(film, active, pose);
        show_fade(film.playback->overlay, fade_opacity(shot, active.shown.time));
        if (walls && shot.follow > 0.0f)
            pull_in(pose, film.playback->states[active.shown.index], *walls, clock.delta());
        return pose;
    }

    Anchors anchors;
    CrossCameras cross_cameras;
    Overlays overlays;
    CrossViews cross_views;
    const ViewWalls* walls;
    const GameClock& clock;
};

void play_films(Query<Entity, Cinematic, Transform, Camera, OrbitCamera*> cameras, Projector projector,
                Commands commands) {
    for (auto [entity, film, transform, camera, orbit] : cameras) {
        const auto active = active_shot(film.shots, film.elapsed);
        const bool finished = !active || film.elapsed > shot_starts(film.shots).back() + film.shots.back().duration;
        // The film is still shown below if it has an active shot, so its last frame gets a pose
        // and can be handed over.
        if (finished) commands.entity(entity).remove<Cinematic>();
        if (!active) continue;

        const ShotPose pose = projector.show(film, *active);
        apply_pose(pose, transform, camera);
        // Advanced after showing, so a film's first frame is at the time it was given.
        film.elapsed += projector.clock.delta();
        if (!orbit) continue;
        // The orbit's focus follows the target all along, so after the film it circles what was
        // last in view.
        orbit->focus = pose.target;
        orbit->input = false;
        // The pose has been pulled in by now, so the orbit takes over at the distance actually
        // seen.
        if (finished && film.hand_over) hand_over(pose, *orbit);
    }
}

void finish_cinematic(OnRemove<Cinematic> removal, Query<Cinematic, Camera, OrbitCamera*> cameras,
                      SeeThrough* see_through, Commands commands) {
    const auto row = cameras.get(removal.entity());
    if (!row) return;
    auto [film, camera, orbit] = *row;
    // Removed before `begin_films` saw it: nothing was spawned or saved.
    if (!film.playback) return;
    end_cross_fade(*film.playback, removal.entity(), see_through, commands);
    commands.despawn(film.playback->overlay);
    camera.projection.fov = film.playback->saved_fov;
    if (orbit) orbit->input = film.playback->saved_orbit_input.value_or(orbit->input);
}

} // namespace

void CinematicPlugin::build(App& app) {
    app.add_plugin<RenderCorePlugin>().add_plugin<RenderStepsPlugin>().observe(finish_cinematic);
    // The order matters: the second and third systems dereference `playback` unchecked, and the
    // first fills it.
    app.add(
        PostUpdate,
        chain(begin_films, plan_dissolves, play_films).in_set(RenderStep::Cinematics).before(RenderSet::CameraTargets));
}

} // namespace veldra::render
