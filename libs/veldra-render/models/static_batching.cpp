#include "veldra-render/models/static_batching.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/models/culling.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/view_covered.hpp"

#include <array>

namespace veldra::render {
namespace {

using Group = StaticBatches::Group;
using Member = StaticBatches::Member;

/// Seconds without a change before a group is merged. Lower, and a tile that streams in is merged over and over.
constexpr float quiet_time = 0.4f;
/// Merges in flight. They share their threads with loading.
constexpr std::size_t most_merges = 24;

/// The side of a grid cell for each class of draw distance. Small cells let near-sighted props be culled.
constexpr std::array cell_sizes{128.0f, 256.0f, 512.0f};

std::uint8_t distance_class(float draw_distance) {
    return draw_distance <= 120.0f ? 0 : draw_distance <= 240.0f ? 1 : 2;
}

void join_group(StaticBatches& batches, const Member& member, const M2Batch& batch,
                std::shared_ptr<const StaticGeometry> geometry, bool casts_shadow, float now) {
    const Vec3 position(member.world_from_model[3]);
    const std::uint8_t range = distance_class(member.draw_distance);
    const float size = cell_sizes[range];
    const IVec2 cell(floor_to<std::int32_t>(position.x / size), floor_to<std::int32_t>(position.z / size));

    const StaticBatches::Key key{batch.material.id(), cell.x, cell.y, casts_shadow, range};
    Group& group = batches.groups[key];
    if (!group.geometry) group = {batch.material, std::move(geometry), from_xz((Vec2(cell) + 0.5f) * size, position.y)};
    group.members.push_back(member);
    group.changed_at = now;
    batches.busy.insert(key);
}

void enter_static_members(Query<Entity, const Cullable, const GlobalTransform, const M2Model, const Children,
                                Added<Cullable>, Without<Batched>>
                              models,
                          Query<const M2Batch, Has<NotShadowCaster>, With<MeshInstance>> children_batches,
                          StaticBatches& batches, const GameClock& clock, Commands commands) {
    for (auto [root, cullable, place, model, children] : models) {
        if (!model.prepared || !model.prepared->is_static) continue;
        const float radius = model.data->m2.bounds_radius * max_element(place.scale());
        bool joined = false;
        for (const Entity child : children) {
            const auto row = children_batches.get(child);
            if (!row) continue;
            auto [batch, casts_none] = *row;
            auto geometry = model.prepared->static_geometry_for(batch.batch_index);
            if (batch.tracks.animated || !geometry) continue;
            join_group(batches, {place.matrix(), child, root, cullable.distance, radius}, batch, std::move(geometry),
                       !casts_none, clock.elapsed());
            joined = true;
        }
        if (joined) commands.entity(root).insert(Batched{});
    }
}

void drop_removed_members(Removed<Batched> removed, StaticBatches& batches, const GameClock& clock) {
    const std::span<const Entity> models = removed.read();
    if (models.empty()) return;
    const HashSet<Entity> gone(models.begin(), models.end());
    for (auto& [key, group] : batches.groups) {
        if (std::erase_if(group.members, [&](const Member& member) { return gone.contains(member.model); }) > 0) {
            group.changed_at = clock.elapsed();
            batches.busy.insert(key);
        }
    }
}

void start_merge(Group& group) {
    std::vector<Mat4> placements;
    for (const Member& member : group.members) {
        placements.emplace_back(member.world_from_model)[3] -= Vec4(group.origin, 0.0f);
        group.pending_batches.push_back(member.batch);
    }
    group.changed_at.reset();
    group.merge = spawn_task([geometry = group.geometry, placements = std::move(placements), origin = group.origin] {
        return merge_static_batch(*geometry, placements, origin);
    });
}

StaticGroup extent_of(const Group& group) {
    StaticGroup extent;
    for (const Member& member : group.members) {
        extent.box.extend(Aabb::from_center(Vec3(member.world_from_model[3]), Vec3(member.radius)));
        extent.distance = std::max(extent.distance, member.draw_distance);
    }
    return extent;
}

using GroupEntities = Query<With<StaticGroup>>;

void finish_merge(Group& group, bool casts_shadow, Handle<Mesh> mesh, MeshPieces pieces, GroupEntities alive,
                  Commands commands) {
    if (!alive.contains(group.entity)) {
        group.entity =
            commands.spawn(MeshMaterial{group.material}, Transform::from_translation(group.origin),
                           Name{"static batch"}, casts_shadow ? std::nullopt : std::optional(NotShadowCaster{}));
    }
    commands.entity(group.entity).insert(MeshInstance{std::move(mesh)}, std::move(pieces), extent_of(group));
    for (const Entity batch : std::exchange(group.pending_batches, {})) {
        commands.despawn(batch);
    }
}

void update_static_batches(StaticBatches& batches, const GameClock& clock, Assets<Mesh>& meshes, GroupEntities alive,
                           const ViewCovered* covered, Commands commands) {
    // Behind a covering screen a site arrives within a few frames, and a group that changes after its merge is
    // merged again, unseen.
    const float quiet = covered ? quiet_time / static_cast<float>(covered_budget_factor) : quiet_time;
    const auto is_settled = [&](const Group& group) {
        return !group.merge && group.changed_at && clock.elapsed() - *group.changed_at >= quiet;
    };
    // Only the busy groups can have anything to do, and they are visited in the order of all groups.
    const auto most = static_cast<std::ptrdiff_t>(hand_over_budget(most_merges, covered));
    auto merging = std::ranges::count_if(
        batches.busy, [&](const StaticBatches::Key& key) { return bool(batches.groups.at(key).merge); });
    for (auto key = batches.busy.begin(); key != batches.busy.end();) {
        const auto entry = batches.groups.find(*key);
        Group& group = entry->second;
        if (std::optional<MergedBatch> merged = group.merge.poll()) {
            // The members' own geometry stays for the next merge; the merged copy is only drawn.
            merged->mesh.releases_vertices = true;
            finish_merge(group, key->casts_shadow, meshes.add(std::move(merged->mesh)), std::move(merged->pieces),
                         alive, commands);
            --merging;
        } else if (is_settled(group) && group.members.empty()) {
            commands.despawn(group.entity);
            batches.groups.erase(entry);
            key = batches.busy.erase(key);
            continue;
        } else if (is_settled(group) && merging < most) {
            start_merge(group);
            ++merging;
        }
        key = group.merge || group.changed_at ? std::next(key) : batches.busy.erase(key);
    }
}

/// As things are hidden by their distance from the camera only to spare drawing them, a run that shows nothing hides no
/// group.
void show_static_groups(Query<const GlobalTransform, With<Camera, OrbitCamera>> cameras,
                        Query<const StaticGroup, Mut<Visibility>> groups, const NothingShown* unseen) {
    const GlobalTransform* camera = cameras.first();
    if (!camera || unseen) return;
    const Vec3 eye = camera->translation();
    for (auto [group, visibility] : groups) {
        const Vec3 nearest = glm::clamp(eye, group.box.min, group.box.max);
        visibility.set(shown_if(!(distance_squared(eye, nearest) > square(group.distance))));
    }
}

} // namespace

MergedBatch merge_static_batch(const StaticGeometry& geometry, std::span<const Mat4> placements, Vec3 origin) {
    // The group was drawn whole wherever its box reached in front of the far plane, so its copies are too.
    MergedBatch batch{.mesh = {}, .pieces = {.pieces = {}, .culls_beyond_far_plane = false}};
    Mesh& merged = batch.mesh;
    for (const Mat4& placement : placements) {
        const auto first_vertex = static_cast<std::uint32_t>(merged.positions.size());
        const auto first_index = static_cast<std::uint32_t>(merged.indices.size());
        const Mat3 normal_matrix = transpose(inverse(Mat3(placement)));
        Aabb box;
        for (const Vec3& position : geometry.positions) {
            box.extend(merged.positions.emplace_back(transform_point(placement, position)));
        }
        for (const Vec3& normal : geometry.normals) {
            merged.normals.push_back(normalize_or_zero(normal_matrix * normal));
        }
        merged.uv0.insert(merged.uv0.end(), geometry.uv0.begin(), geometry.uv0.end());
        merged.uv1.insert(merged.uv1.end(), geometry.uv1.begin(), geometry.uv1.end());

        // A mirrored copy would otherwise be turned inside out.
        const std::size_t second = determinant(Mat3(placement)) < 0.0f ? 2 : 1;
        for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
            for (const std::size_t corner : {i, i + second, i + 3 - second}) {
                merged.indices.push_back(first_vertex + geometry.indices[corner]);
            }
        }
        if (box.empty()) continue;
        // Moved to the world as the device moves each vertex, with slack for the rounding of that sum and of the test.
        const Aabb world{box.min + origin, box.max + origin};
        const float slack = 1e-6f * (max_element(glm::abs(world.center())) + max_element(world.half_extents()));
        batch.pieces.pieces.push_back({.center = world.center(),
                                       .half_extents = world.half_extents() + slack,
                                       .first_index = first_index,
                                       .index_count = static_cast<std::uint32_t>(merged.indices.size()) - first_index});
    }
    return batch;
}

void StaticBatchingPlugin::build(App& app) {
    app.init_resource<StaticBatches>();
    app.add(Update, chain(enter_static_members, drop_removed_members, update_static_batches, show_static_groups));
}

} // namespace veldra::render
