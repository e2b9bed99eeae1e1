/*
 * Renders queued model pictures in a row of slots and keeps one turning model before a separate
 * preview camera. Calls of studio_look move keys from the queue into free slots, wait until the
 * model has spawned and settled, aim a camera at its box and let it draw into the cached image for
 * a while before model and camera go. The preview waits in the same way but keeps its camera for
 * the next model. Pictures holds the state between calls, and close_studio puts unfinished keys
 * back into the queue.
 */
#include "editor/studio_look.hpp"

#include "veldra-engine/render/light.hpp"
#include "veldra-render/actors/collision/collider.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace halvoria::editor {
namespace {

/// Metres between the slots' models, and below the world origin.
constexpr float slot_spacing = 400.0f;
constexpr float studio_depth = -2400.0f;
constexpr float near_plane = 0.05f;
// A tile camera takes this order minus its slot, so slot 3 gets -23 and the cameras of two slots
// differ. Slot 10 would reach -30, the preview's order.
constexpr int tile_camera_order = -20;
constexpr int preview_camera_order = -30;

struct StudioLight {
    Color color;
    float lux;
    Vec3 direction;
};

constexpr std::array<StudioLight, 2> studio_lights{{
    {Color::srgb(1.0f, 0.95f, 0.86f), 9000.0f, {-0.5f, -0.6f, -1.0f}},
    {Color::srgb(0.65f, 0.78f, 1.0f), 6000.0f, {0.7f, -0.2f, 0.9f}},
}};

void set_up_studio(Pictures& pictures, Commands& commands) {
    // The flag keeps later calls from adding the lights again. close_studio leaves both the flag
    // and the lights, so a reopened editor finds them in place.
    if (pictures.studio_ready) return;
    pictures.studio_ready = true;
    for (const StudioLight& light : studio_lights)
        commands.spawn(DirectionalLight{.color = light.color, .illuminance = light.lux, .shadows = false},
                       Transform{}.looking_to(light.direction), studio_layer, StudioPart{});
}

// An icon has no model to render: start_renders drops such a key, and follow_wanted_preview treats
// it as if nothing were wanted.
std::optional<render::ModelRequest> request_for(PictureKey key) {
    switch (key.kind) {
    case PictureKind::Model: return render::ModelRequest::m2(key.id);
    case PictureKind::Creature: return render::ModelRequest::creature(key.id);
    case PictureKind::Icon: break;
    }
    return std::nullopt;
}

Entity spawn_model(Commands& commands, const render::ModelRequest& request, Vec3 place) {
    return commands.spawn(request, Transform::from_translation(place), Visibility::Visible, render::NoCollision{},
                          studio_layer, StudioPart{});
}

// Gives studio_slots when all slots are taken. start_renders asks while there are fewer renders
// than slots, and so gets a real one.
std::size_t free_slot(const std::vector<StudioRender>& renders) {
    for (std::size_t slot = 0; slot < studio_slots; ++slot) {
        if (std::ranges::none_of(renders, [&](const StudioRender& r) { return r.slot == slot; })) return slot;
    }
    return studio_slots;
}

void start_renders(Pictures& pictures, Commands& commands) {
    while (pictures.renders.size() < studio_slots && !pictures.queue.empty()) {
        const PictureKey key = pictures.queue.front();
        // The key leaves the queue before its request is known, so one without a model cannot hold
        // up the loop.
        pictures.queue.erase(pictures.queue.begin());
        const std::optional<render::ModelRequest> request = request_for(key);
        if (!request) continue;
        const std::size_t slot = free_slot(pictures.renders);
        pictures.renders.push_back(
            {.key = key, .model = spawn_model(commands, *request, studio_place(slot)), .slot = slot});
    }
}

Transform camera_place(const StudioShot& shot) {
    return Transform::from_translation(shot.position).looking_at(shot.looks_at);
}

Projection camera_lens(const StudioShot& shot) {
    return {.fov = pi / 4, .near_plane = near_plane, .far_plane = shot.far_plane};
}

Entity spawn_camera(Commands& commands, const StudioShot& shot, Handle<Image> target, int order) {
    return commands.spawn(Camera{.order = order,
                                 .target = std::move(target),
                                 // A tile shows the tray behind the model.
                                 .clear_color = Color::transparent,
                                 .projection = camera_lens(shot),
                                 .tone_mapping = true,
                                 .dithering = true},
                          camera_place(shot), studio_layer, StudioPart{});
}

/// Whether the render is done with.
bool advance_render(StudioRender& render, const Pictures& pictures, const StudioModels& models, Commands& commands) {
    // A failed model ends its render at once. Frames are not counted before the model has spawned,
    // so a slow load uses up none of its patience.
    if (models.failed.contains(render.model)) return true;
    if (!models.spawned.contains(render.model)) return false;
    ++render.frames;
    if (render.frames >= studio_settle_frames && !render.camera) {
        // The camera draws into the cached image, so once the key has left the cache there is
        // nothing to draw for.
        const auto picture = pictures.cache.find(render.key);
        if (picture == pictures.cache.end()) return true;
        const std::optional<Aabb> bounds = models.bounds_of(render.model);
        // Without a mesh box the count runs on from call to call, and at frame 605 the model is
        // given up.
        if (!bounds) return render.frames > studio_patience_frames;
        // The wait for a box may have taken hundreds of frames, so the count goes back to 4 to
        // leave the camera its full drawing time. The render is then done when the count reaches
        // 49, on the 45th call after this one.
        render.frames = studio_settle_frames;
        render.camera = spawn_camera(commands, studio_shot(*bounds), picture->second,
                                     tile_camera_order - static_cast<int>(render.slot));
        return false;
    }
    return render.frames > studio_draw_frames;
}

void advance_renders(Pictures& pictures, const StudioModels& models, Commands& commands) {
    // A kept render retains its slot number whatever its place in the list, so its model need not
    // move when another one ends.
    std::vector<StudioRender> kept;
    for (StudioRender& render : pictures.renders) {
        if (!advance_render(render, pictures, models, commands)) {
            kept.push_back(render);
            continue;
        }
        // The picture keeps what the camera drew last.
        commands.despawn(render.model);
        if (render.camera) commands.despawn(*render.camera);
    }
    pictures.renders = std::move(kept);
}

// Leaves the preview camera standing, because turn_preview aims it at the next model.
void drop_preview(Pictures& pictures, Commands& commands) {
    if (pictures.preview_model) commands.despawn(*pictures.preview_model);
    pictures.preview_model.reset();
    pictures.shown_preview.reset();
}

void follow_wanted_preview(Pictures& pictures, Commands& commands) {
    const std::optional<PictureKey> wanted = pictures.wanted_preview;
    const std::optional<render::ModelRequest> request = wanted ? request_for(*wanted) : std::nullopt;
    if (!request) {
        if (pictures.shown_preview) drop_preview(pictures, commands);
        return;
    }
    if (pictures.shown_preview == wanted) return;
    drop_preview(pictures, commands);
    pictures.shown_preview = wanted;
    pictures.preview_model = spawn_model(commands, *request, preview_place);
    // Both start afresh for the new model: the count holds the camera off until frame 4, and the
    // flag has the shot fitted again.
    pictures.preview_frames = 0;
    pictures.preview_framed = false;
}

void turn_preview(const RealClock& clock, Pictures& pictures, const StudioModels& models,
                  Query<Mut<Transform>, With<StudioPart>>& places, Query<Mut<Camera>, With<StudioPart>>& cameras,
                  Commands& commands) {
    if (!pictures.preview_model || !models.spawned.contains(*pictures.preview_model)) return;
    ++pictures.preview_frames;
    if (pictures.preview_frames < studio_settle_frames) return;
    const std::optional<Aabb> bounds = models.bounds_of(*pictures.preview_model);
    // The angle comes from the elapsed time and not from a sum of frame steps, so the speed does
    // not depend on the frame rate. At 0.6 radians a second a full turn takes about 10.5 seconds.
    if (auto place = places.get(*pictures.preview_model))
        place->edit().rotation = rotation_y(preview_turn_rate * clock.elapsed());
    // The model turns even without a box or an image to draw into. Framing is tried again on later
    // frames until both are there, and then done once.
    if (pictures.preview_framed || !bounds || !pictures.preview_image) return;
    pictures.preview_framed = true;
    // One shot has to serve the whole turn, so it is fitted to turning_bounds and not to the box
    // as it stands.
    const StudioShot shot = studio_shot(turning_bounds(*bounds));
    // A camera left from an earlier preview is moved and given a new lens, so that no second one
    // draws beside it.
    if (pictures.preview_camera && cameras.contains(*pictures.preview_camera)) {
        if (auto place = places.get(*pictures.preview_camera)) place->set(camera_place(shot));
        if (auto camera = cameras.get(*pictures.preview_camera)) camera->edit().projection = camera_lens(shot);
        return;
    }
    pictures.preview_camera = spawn_camera(commands, shot, *pictures.preview_image, preview_camera_order);
}

void switch_preview_camera(const Pictures& pictures, const StudioModels& models,
                           Query<Mut<Camera>, With<StudioPart>>& cameras) {
    if (!pictures.preview_camera) return;
    auto camera = cameras.get(*pictures.preview_camera);
    // A camera spawned through commands during this same call may not be in the query yet; its
    // switch then waits for the next call.
    if (!camera) return;
    // Off while the next model loads or settles, since follow_wanted_preview has set the count
    // back to 0 by then.
    const bool active = pictures.preview_model && models.spawned.contains(*pictures.preview_model) &&
                        pictures.preview_frames >= studio_settle_frames;
    if ((*camera)->is_active != active) camera->edit().is_active = active;
}

} // namespace

Vec3 studio_place(std::size_t slot) {
    // Slot 0 stands at x = 0 and slot 2 at x = 800. A slot 6 would stand at x = 2400, right on
    // preview_place, so there is room for six slots before it.
    return {slot_spacing * static_cast<float>(slot), studio_depth, 0.0f};
}

std::optional<Aabb> StudioModels::bounds_of(Entity model) const {
    // The box starts inside out, so that the first part's corners replace the infinities. Without
    // any part it would stay that way, which is why found decides about the result.
    Aabb box{Vec3(std::numeric_limits<float>::infinity()), Vec3(-std::numeric_limits<float>::infinity())};
    bool found = false;
    for (const Entity part : descendants(children, model)) {
        const auto row = bounds.get(part);
        if (!row) continue;
        const auto [rest, place] = *row;
        if (rest.box.empty()) continue;
        const Aabb world = rest.box.transformed(place.matrix());
        box = {glm::min(box.min, world.min), glm::max(box.max, world.max)};
        found = true;
    }
    return found ? std::optional(box) : std::nullopt;
}

void close_studio(Pictures& pictures, Query<Mut<Camera>, With<StudioPart>> cameras, Commands commands) {
    std::vector<PictureKey> unfinished;
    unfinished.reserve(pictures.renders.size());
    for (const StudioRender& render : pictures.renders) {
        unfinished.push_back(render.key);
        commands.despawn(render.model);
        if (render.camera) commands.despawn(*render.camera);
    }
    pictures.renders.clear();
    // With renders A and B in hand and C waiting, the queue becomes A, B, C.
    pictures.queue.insert(pictures.queue.begin(), unfinished.begin(), unfinished.end());
    // The wish has to go as well, or the next studio_look call would spawn the preview model
    // again.
    pictures.wanted_preview.reset();
    drop_preview(pictures, commands);
    if (!pictures.preview_camera) return;
    // The camera entity is kept for the next visit, so it is switched off here;
    // switch_preview_camera runs only as part of studio_look.
    if (auto camera = cameras.get(*pictures.preview_camera); camera && (*camera)->is_active)
        camera->edit().is_active = false;
}

void studio_look(const RealClock& clock, Pictures& pictures, StudioModels models,
                 Query<Mut<Transform>, With<StudioPart>> places, Query<Mut<Camera>, With<StudioPart>> cameras,
                 Commands commands) {
    // The order of the preview steps matters: follow_wanted_preview resets the frame count,
    // turn_preview raises it, and switch_preview_camera decides by the result.
    set_up_studio(pictures, commands);
    start_renders(pictures, commands);
    advance_renders(pictures, models, commands);
    follow_wanted_preview(pictures, commands);
    turn_preview(clock, pictures, models, places, cameras, commands);
    switch_preview_camera(pictures, models, cameras);
}

} // namespace halvoria::editor
