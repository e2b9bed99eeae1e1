#include "veldra-render/actors/collision/collider.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/steps.hpp"

#include <bit>
#include <cstdint>
#include <optional>

namespace veldra::render {
namespace {

/// A unit whose feet are nearer than this to a platform's top stands on it.
constexpr float carry_reach = 0.35f;
/// Placing takes about 0.1 us a triangle. Less work than this is done on the main thread alone: handing it to the
/// loading threads while they are busy with a site can cost more.
constexpr std::size_t triangles_per_worker = 4096;

using Riders = Query<Mut<Transform>, const Unit>;

template <class Markers>
bool is_marked(Markers markers, Entity entity, const ChildOf* child_of) {
    return markers.contains(entity) || (child_of && markers.contains(child_of->parent));
}

void enter(WorldCollision& collision, Entity entity, const Collider& collider, const GlobalTransform& place) {
    collision.insert(entity, collider.triangles, place.matrix());
}

/// A collider that arrives this frame, in the order in which it is dealt with.
struct Arrival {
    Entity entity;
    const Collider* collider;
    const GlobalTransform* place;
    bool passable;
};

/// What a new solid collider is placed from, its own for the threads that place it.
struct Shape {
    std::shared_ptr<const std::vector<Triangle>> triangles;
    Mat4 to_world;
};

/// To the bit: placing is exact, and another matrix, even one that compares equal, could file other triangles.
bool same_bits(const Mat4& first, const Mat4& second) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (std::bit_cast<std::uint32_t>(first[column][row]) != std::bit_cast<std::uint32_t>(second[column][row]))
                return false;
        }
    }
    return true;
}

std::optional<WorldCollision::Placed> take_placed_ahead(CollidersPlacedAhead& ahead, const Arrival& arrival) {
    return ahead.take(arrival.entity, arrival.collider->triangles, arrival.place->matrix());
}

void register_colliders(
    Query<Entity, const Collider, const GlobalTransform, const ChildOf*, Without<ColliderRegistered>> arrivals,
    Query<Entity, WithAny<Unit, NoCollision>> passable, Mut<WorldCollision> collision, CollidersPlacedAhead& ahead,
    Commands commands) {
    std::vector<Arrival> arrived;
    for (auto [entity, collider, place, child_of] : arrivals) {
        commands.entity(entity).insert(ColliderRegistered{place});
        arrived.push_back({entity, &collider, &place, is_marked(passable, entity, child_of)});
    }
    if (arrived.empty()) {
        ahead.clear();
        return;
    }
    // A site streaming in brings hundreds in a frame, some of thousands of triangles. Placing them is most of the
    // work and touches nothing else; entering them stays in this order, so the world comes out the same.
    std::vector<std::size_t> fresh;
    std::vector<std::optional<WorldCollision::Placed>> placed_ahead;
    std::vector<Shape> shapes;
    std::size_t triangles = 0;
    for (std::size_t index = 0; index < arrived.size(); ++index) {
        const Arrival& arrival = arrived[index];
        if (arrival.passable || collision->contains(arrival.entity)) continue;
        fresh.push_back(index);
        placed_ahead.push_back(take_placed_ahead(ahead, arrival));
        if (placed_ahead.back()) continue;
        shapes.push_back({arrival.collider->triangles, arrival.place->matrix()});
        if (arrival.collider->triangles) triangles += arrival.collider->triangles->size();
    }
    ahead.clear();
    std::vector<WorldCollision::Placed> placed = parallel_map_unwaited(
        std::move(shapes),
        [](const Shape& shape) {
            return WorldCollision::place(shape.triangles ? *shape.triangles : std::span<const Triangle>(),
                                         shape.to_world);
        },
        triangles / triangles_per_worker);
    std::size_t next_fresh = 0;
    std::size_t next_placed = 0;
    for (std::size_t index = 0; index < arrived.size(); ++index) {
        Arrival& arrival = arrived[index];
        if (next_fresh < fresh.size() && fresh[next_fresh] == index) {
            std::optional<WorldCollision::Placed>& early = placed_ahead[next_fresh++];
            collision.edit().insert_new(arrival.entity, early ? *std::move(early) : std::move(placed[next_placed++]));
        } else if (!arrival.passable) {
            enter(collision.edit(), arrival.entity, *arrival.collider, *arrival.place);
        } else if (collision->contains(arrival.entity)) {
            collision.edit().remove(arrival.entity);
        }
    }
}

/// `collision` must still hold the platform at `before`.
void carry_riders(Riders riders, const WorldCollision& collision, Entity platform, const GlobalTransform& before,
                  const GlobalTransform& now) {
    const Aabb reach = collision.bounds_of(platform).inflated(carry_reach);
    for (auto [transform, unit] : riders) {
        const Vec3 feet = transform->translation;
        if (unit.airborne || !reach.contains(feet)) continue;
        const auto floor = collider_floor_height(collision, platform, feet.x, feet.z);
        if (!floor || !(std::abs(*floor - feet.y) < carry_reach)) continue;
        // By way of an offset from the platform: thousands of units from the origin, an inverse with the translation in
        // it would lose so much precision that riders drift off.
        const Vec3 on_platform = inverse(Mat3(before.matrix())) * (feet - before.translation());
        transform.edit().translation = now.translation() + now.transform_vector(on_platform);
    }
}

void move_colliders(Query<Entity, const Collider, const GlobalTransform, const ChildOf*, Mut<ColliderRegistered>,
                          Changed<GlobalTransform>>
                        moved,
                    Query<Entity, With<MovingCollider>> movers, Query<Entity, With<NoCarry>> slippery, Riders riders,
                    Mut<WorldCollision> collision) {
    for (auto [entity, collider, place, child_of, registered] : moved) {
        if (registered->pose == place || !is_marked(movers, entity, child_of)) continue;
        if (!is_marked(slippery, entity, child_of)) carry_riders(riders, *collision, entity, registered->pose, place);
        enter(collision.edit(), entity, collider, place);
        registered.edit().pose = place;
    }
}

void forget_colliders(Removed<ColliderRegistered> removed, Query<Entity, With<ColliderRegistered>> registered,
                      Mut<WorldCollision> collision) {
    for (const Entity entity : removed.read()) {
        // One that has been given a new collider since is up to date already.
        if (!registered.contains(entity)) collision.edit().remove(entity);
    }
}

} // namespace

void CollidersPlacedAhead::begin(std::vector<Shape> shapes) {
    // In parts of about a worker's share each, so that the parts that are done by registration count even when a
    // thread has been held up with another, and several threads may share the work.
    for (std::size_t first = 0; first < shapes.size();) {
        std::vector<std::shared_ptr<const std::vector<Triangle>>> models;
        std::vector<Mat4> places;
        std::size_t triangles = 0;
        for (std::size_t next = first; next < shapes.size() && triangles < triangles_per_worker; ++next) {
            models.push_back(shapes[next].triangles);
            places.push_back(shapes[next].to_world);
            if (shapes[next].triangles) triangles += shapes[next].triangles->size();
        }
        const auto batch = std::make_shared<Batch>();
        const std::size_t count = models.size();
        batch->task = spawn_task([models = std::move(models), places = std::move(places)] {
            std::vector<WorldCollision::Placed> placed;
            placed.reserve(models.size());
            for (std::size_t index = 0; index < models.size(); ++index)
                placed.push_back(
                    WorldCollision::place(models[index] ? *models[index] : std::span<const Triangle>(), places[index]));
            return placed;
        });
        for (std::size_t index = 0; index < count; ++index) {
            const Entity entity = shapes[first + index].entity;
            shapes_.insert_or_assign(entity, Placing{std::move(shapes[first + index]), batch, index});
        }
        first += count;
    }
}

void CollidersPlacedAhead::add(Shape shape, WorldCollision::Placed placed) {
    const auto batch = std::make_shared<Batch>();
    batch->placed.emplace().push_back(std::move(placed));
    const Entity entity = shape.entity;
    shapes_.insert_or_assign(entity, Placing{std::move(shape), batch, 0});
}

std::optional<WorldCollision::Placed>
CollidersPlacedAhead::take(Entity entity, const std::shared_ptr<const std::vector<Triangle>>& triangles,
                           const Mat4& to_world) {
    const auto found = shapes_.find(entity);
    if (found == shapes_.end()) return std::nullopt;
    Placing placing = std::move(found->second);
    shapes_.erase(found);
    if (placing.shape.triangles != triangles || !same_bits(placing.shape.to_world, to_world)) return std::nullopt;
    // Never waited for: a loading thread that is still at it, or has not begun, may be held up for long on a busy
    // machine, and this thread places the collider itself sooner.
    Batch& batch = *placing.batch;
    if (!batch.placed) batch.placed = batch.task.poll();
    if (!batch.placed) return std::nullopt;
    return std::move((*batch.placed)[placing.index]);
}

void CollisionPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>().init_resource<WorldCollision, CollidersPlacedAhead>();
    app.add(Update, group(forget_colliders).in_set(RenderStep::ForgetColliders));
    app.add(PostUpdate, chain(move_colliders, register_colliders).in_set(RenderStep::AfterPropagation));
}

} // namespace veldra::render
