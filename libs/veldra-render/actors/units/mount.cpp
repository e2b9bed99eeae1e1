/*
 * Gives each rider with a Mount a model to sit on and keeps the rider's own model at saddle
 * height. The mount's model is a child of the rider, and the two are linked both ways: Mount names
 * the model and MountModel names the rider. A model whose link no longer holds is removed, and a
 * rider who dismounts is set back on the ground.
 */
#include "veldra-render/actors/units/mount.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/attachments.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr std::int32_t saddle_attachment = 0;
/// Of the bounding radius, for a mount without a saddle.
constexpr float bareback_height_share = 0.9f;

using Transforms = Query<Mut<Transform>>;

// Changes the height alone and leaves the rest of the transform as it is. A root that is not there
// is skipped.
void set_height(Transforms transforms, Entity model_root, float height) {
    if (const auto root = transforms.get(model_root))
        root->set((*root)->with_translation(with_y((*root)->translation, height)));
}

void spawn_mounts(Query<Entity, Mut<Mount>> riders, Commands commands) {
    for (auto [rider, mount] : riders) {
        // The stored entity marks the mount as served. A newly inserted Mount without one gets a
        // new model, even if the rider had another before.
        if (mount->model) continue;
        mount.edit().model = commands.entity(rider).spawn_child(mount->request, NoCollision{}, MountModel{rider}).id();
    }
}

void despawn_left_mounts(Query<Entity, const MountModel> models, Query<const Mount> riders, Commands commands) {
    for (auto [entity, model] : models) {
        const Mount* mount = riders.get(model.rider);
        // Covers a dismount, a rider that is gone, and a Mount that has been replaced:
        // spawn_mounts has by then stored the new model, so the old one no longer matches.
        if (!mount || mount->model != entity) commands.despawn(entity);
    }
}

// Runs before seat_riders, so a rider who dismounts and mounts again within a frame is lowered
// first and can then be raised, not the reverse.
void unseat_riders(Removed<Mount> dismounted, Query<const ModelSpawned> actors, Transforms transforms) {
    for (const Entity rider : dismounted.read()) {
        if (const ModelSpawned* model = actors.get(rider)) set_height(transforms, model->root, 0.0f);
    }
}

void seat_riders(Query<const Mount, const ModelSpawned, const GlobalTransform> riders, AttachmentPoints attachments,
                 Query<const M2Model> models, Transforms transforms) {
    for (auto [mount, rider_model, place] : riders) {
        const ModelSpawned* steed = mount.model ? attachments.actors.get(*mount.model) : nullptr;
        if (!steed) continue;
        if (const auto saddle = attachments.attachment_point(*mount.model, saddle_attachment)) {
            // The saddle's height is in the world and the model's is relative to the rider: a
            // saddle at 12.1 over a rider at 10 gives 2.1.
            set_height(transforms, rider_model.root, saddle->y - place.translation().y);
        } else if (const M2Model* model = models.get(steed->root)) {
            // A bounding radius of 2 seats the rider at 1.8.
            set_height(transforms, rider_model.root, bareback_height_share * model->data->m2.bounds_radius);
        }
    }
}

} // namespace

void MountPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    // A model that is spawned in this frame has no place in the world yet, so its saddle must wait for the next.
    app.add(Update,
            chain(spawn_mounts, despawn_left_mounts, unseat_riders, seat_riders).before(RenderStep::RequestModels));
}

} // namespace veldra::render
