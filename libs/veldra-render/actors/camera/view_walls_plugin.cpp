#include "veldra-render/actors/camera/view_walls.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/scenery/wmo.hpp"
#include "veldra-render/steps.hpp"

#include <algorithm>
#include <optional>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::sight"};

/// Smaller triangles are trim, or the degenerate joints of strips.
constexpr float least_wall_area = 0.02f;
/// Opaque is 0, and cut out by alpha is 1.
constexpr std::uint32_t last_solid_blend_mode = 1;
/// How far up a model is checked for hanging on another.
constexpr int nesting_depth = 4;
constexpr float logged_crown_half_width = 6.0f;

/// Component: the building's surfaces are in `ViewWalls`.
struct ViewRegistered {};
/// Component: the model has been looked at, whether or not it has a crown.
struct CrownKnown {};

void append_batch(const formats::WmoGroup& group, const formats::WmoBatch& batch, const Mat4& to_world,
                  std::vector<Triangle>& walls) {
    if (std::size_t{batch.first_index} + batch.index_count > group.indices.size()) return;
    const auto corner = [&](std::uint16_t index) {
        return transform_point(to_world, wow_to_engine(group.vertices[index]));
    };
    for (auto rest = std::span(group.indices).subspan(batch.first_index, batch.index_count); rest.size() >= 3;
         rest = rest.subspan(3)) {
        if (std::ranges::max(rest.first(3)) >= group.vertices.size()) continue;
        const Triangle triangle{corner(rest[0]), corner(rest[1]), corner(rest[2])};
        if (triangle.area() >= least_wall_area) walls.push_back(triangle);
    }
}

/// A building to be given walls for sight, its own for the threads that gather them.
struct Building {
    std::shared_ptr<const WmoData> data;
    Mat4 to_world;
    /// Placed only into walls that do not hold the building yet: those that do enter it as `insert` does.
    bool place_solid;
    bool place_blended;
};

/// A building's surfaces for sight, gathered and placed before they are entered.
struct BuildingWalls {
    std::vector<Triangle> solid;
    std::vector<Triangle> blended;
    std::optional<WorldCollision::Placed> placed_solid;
    std::optional<WorldCollision::Placed> placed_blended;
};

BuildingWalls gather_walls(const Building& building) {
    BuildingWalls walls;
    const auto& materials = building.data->root.materials;
    for (const auto& group : building.data->groups) {
        if (!group) continue;
        for (const formats::WmoBatch& batch : group->batches) {
            const bool is_blended =
                batch.material < materials.size() && materials[batch.material].blend_mode > last_solid_blend_mode;
            append_batch(*group, batch, building.to_world, is_blended ? walls.blended : walls.solid);
        }
    }
    if (building.place_solid) walls.placed_solid = WorldCollision::place(walls.solid);
    if (building.place_blended) walls.placed_blended = WorldCollision::place(walls.blended);
    return walls;
}

void enter(WorldCollision& walls, Entity entity, std::span<const Triangle> triangles,
           std::optional<WorldCollision::Placed>& placed) {
    if (placed) {
        walls.insert_new(entity, *std::move(placed));
    } else {
        walls.insert(entity, triangles);
    }
}

void view_walls_system(Query<Entity, const WmoSpawned, const GlobalTransform, Without<ViewRegistered>> buildings,
                       Mut<ViewWalls> walls, Commands commands) {
    std::vector<Entity> entities;
    std::vector<Building> arrived;
    for (auto [entity, building, place] : buildings) {
        commands.entity(entity).insert(ViewRegistered{});
        entities.push_back(entity);
        arrived.push_back(
            {building.data, place.matrix(), !walls->solid.contains(entity), !walls->blended.contains(entity)});
    }
    if (arrived.empty()) return;
    // Buildings have tens of thousands of drawn triangles, and a site brings dozens. Each is gathered and placed on its
    // own, and entered in this order, so that the walls come out as if entered one after another.
    std::vector<BuildingWalls> gathered = parallel_map_unwaited(std::move(arrived), gather_walls, entities.size());
    for (std::size_t index = 0; index < entities.size(); ++index) {
        BuildingWalls& building = gathered[index];
        enter(walls.edit().solid, entities[index], building.solid, building.placed_solid);
        enter(walls.edit().blended, entities[index], building.blended, building.placed_blended);
    }
}

bool hangs_on_model(Entity entity, Query<const ChildOf> parents, Query<Entity, With<M2Model>> models) {
    for (int depth = 0; depth < nesting_depth; ++depth) {
        const ChildOf* child_of = parents.get(entity);
        if (!child_of) break;
        entity = child_of->parent;
        if (models.contains(entity)) return true;
    }
    return false;
}

std::optional<Crown> crown_of(const M2Data& model, const Mat4& to_world) {
    const auto& materials = model.m2.materials;
    const auto is_solid = [](const formats::M2Material& material) {
        return material.blend_mode <= last_solid_blend_mode;
    };
    if (has_known_model_prefix(model) || (!materials.empty() && std::ranges::none_of(materials, is_solid)))
        return std::nullopt;
    const Aabb stored{model.m2.bounds_min, model.m2.bounds_max};
    if (stored.empty() || !is_finite(stored.size())) return std::nullopt;
    Aabb box;
    for (const Vec3& corner : {stored.min, stored.max})
        box.extend(wow_to_engine(corner));
    return Crown::around(box, to_world);
}

void crown_system(Query<Entity, const M2Model, const GlobalTransform, Without<CrownKnown>> arrivals,
                  Query<const ChildOf> parents, Query<Entity, With<M2Model>> models, Mut<ViewWalls> walls,
                  Commands commands) {
    for (auto [entity, model, place] : arrivals) {
        commands.entity(entity).insert(CrownKnown{});
        const auto crown =
            hangs_on_model(entity, parents, models) ? std::nullopt : crown_of(*model.data, place.matrix());
        if (!crown) continue;
        walls.edit().crowns.insert(entity, *crown);
        if (crown->half_width() > logged_crown_half_width && env_is_set("VELDRA_CROWN_LOG")) {
            logger.info("crown: {} at {} wide {:.1f} tall {:.1f}", model.data->path.value_or("?"),
                        vector_text(crown->center), crown->half_width(), crown->top - crown->bottom);
        }
    }
}

void forget_view_walls(Removed<WmoSpawned> buildings, Mut<ViewWalls> walls, Commands commands) {
    for (const Entity building : buildings.read()) {
        walls.edit().solid.remove(building);
        walls.edit().blended.remove(building);
        // One that is built anew must enter again.
        commands.entity(building).remove<ViewRegistered>();
    }
}

void forget_crowns(Removed<M2Model> models, Mut<ViewWalls> walls) {
    for (const Entity model : models.read())
        walls.edit().crowns.remove(model);
}

} // namespace

void ViewWallsPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>().init_resource<ViewWalls>();
    app.add(Update, group(forget_view_walls, forget_crowns).in_set(RenderStep::ForgetColliders));
    app.add(PostUpdate, group(view_walls_system, crown_system).in_set(RenderStep::AfterPropagation));
}

} // namespace veldra::render
