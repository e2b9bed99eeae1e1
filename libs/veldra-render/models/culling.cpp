#include "veldra-render/models/culling.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/scenery/terrain.hpp"
#include "veldra-render/scenery/wmo.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {

struct LiquidMaterial;
struct TerrainMaterial;
struct WmoMaterial;

namespace {

/// Real seconds between two passes over the scenery, which is many meshes whose distance changes slowly.
constexpr float scenery_interval = 0.2f;

using OrbitCameras = Query<const GlobalTransform, With<Camera, OrbitCamera>>;
using IsScenery = WithAny<MeshMaterial<TerrainMaterial>, MeshMaterial<WmoMaterial>, MeshMaterial<LiquidMaterial>>;

void assign_cull_distances(const DrawDistance& reach,
                           Query<Entity, const M2Model, const GlobalTransform, Added<M2Model>> models,
                           Query<const ChildOf> parents, Query<WithAny<TerrainSpawned, WmoSpawned>> scenery,
                           Commands commands) {
    for (auto [entity, model, place] : models) {
        const auto is_scenery = [&](Entity ancestor) { return scenery.contains(ancestor); };
        if (std::ranges::none_of(ancestors(parents, entity), is_scenery)) continue;
        const float radius = max_element(place.scale()) * model.data->m2.bounds_radius;
        commands.entity(entity).insert(Cullable{std::min(radius * reach.per_radius + reach.base, reach.model_max)});
    }
}

/// Things are judged by reading and written only where they change, so that what stays as it was is not looked at
/// again by those who watch for changes of visibility.
using Shown = Query<Mut<Visibility>>;

/// The entity of a row is read only for a change, which is rare: reading it for every row costs a wait on memory of
/// its own.
template <class Row>
void show_if(const Shown& shown, const Row& row, Visibility now, bool near) {
    if (now != shown_if(near)) shown.get(row.template get<0>())->set(shown_if(near));
}

/// Hiding what is far only spares drawing it, so a run that shows nothing hides nothing.
void cull_by_distance(OrbitCameras cameras,
                      Query<Entity, const Cullable, const GlobalTransform, const Visibility> things, Shown shown,
                      const NothingShown* unseen) {
    const GlobalTransform* camera = cameras.first();
    if (!camera || unseen) return;
    const Vec3 eye = camera->translation();
    for (const auto& row : things) {
        const Cullable& cullable = row.get<1>();
        const bool too_far = distance_squared(row.get<2>().translation(), eye) > square(cullable.distance);
        show_if(shown, row, row.get<3>(), !too_far);
    }
}

/// The ground's chunks are judged one by one; a liquid's pieces only leave out what is out of view, and it is judged
/// whole, as it was before it had any.
void cull_scenery(const RealClock& clock, Ref<DrawDistance> reach, Local<float> countdown, OrbitCameras cameras,
                  Query<Entity, const GlobalTransform, const MeshBounds, const Visibility, IsScenery> meshes,
                  Query<Mut<MeshPieces>, With<MeshMaterial<TerrainMaterial>>> pieces, Shown shown,
                  const NothingShown* unseen) {
    if (unseen) return;
    *countdown -= clock.delta();
    if (*countdown > 0.0f && !reach.is_changed()) return;
    *countdown = scenery_interval;

    const GlobalTransform* camera = cameras.first();
    if (!camera) return;
    const Vec3 eye = camera->translation();
    for (const auto& row : meshes) {
        const MeshBounds& bounds = row.get<2>();
        // A new mesh is not measured until the end of its first frame.
        if (bounds.box.empty()) continue;
        const GlobalTransform& place = row.get<1>();
        const auto is_near = [&](Vec3 center, Vec3 half_extents) {
            const float to_center = distance(place.transform_point(center), eye);
            return !(to_center - length(half_extents) > reach->scenery);
        };
        bool near = is_near(bounds.box.center(), bounds.box.half_extents());
        // A mesh of pieces is judged piece by piece, as if each were a mesh of its own, and is shown while any is.
        if (const auto parts = pieces.get(row.get<0>())) {
            near = false;
            for (std::size_t index = 0; index < (*parts)->pieces.size(); ++index) {
                const MeshPieces::Piece& piece = (*parts)->pieces[index];
                const bool piece_near = is_near(piece.center, piece.half_extents);
                if (piece.is_shown != piece_near) parts->edit().pieces[index].is_shown = piece_near;
                near = near || piece_near;
            }
        }
        show_if(shown, row, row.get<3>(), near);
    }
}

} // namespace

void CullingPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    app.init_resource<DrawDistance>();
    app.add(PostUpdate, chain(assign_cull_distances, cull_by_distance, cull_scenery)
                            .in_set(RenderStep::AfterPropagation)
                            .before(Stage::VisibilityPropagation));
}

} // namespace veldra::render
