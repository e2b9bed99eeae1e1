/*
 * Parts overlapping bodies on the ground in one pass of `PostUpdate`. `separate_bodies` copies
 * each body into a record, `work_out_pushes` pairs the records through a grid, and `push_apart`
 * adds both halves of a pair's push to its records. Transforms are written only after all pairs
 * are summed, so every push is worked out from the positions at the start of the pass.
 */
#include "veldra-render/actors/crowd.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

/// Bodies farther apart in height stand on different levels.
constexpr float body_height = 1.8f;
/// Per frame, so that a heap of bodies drifts apart instead of bursting.
constexpr float longest_push = 0.25f;
// Below this an offset is too short to give a direction, and a push too short to be worth a move.
constexpr float least_distance = 1e-4f;
constexpr float wall_margin = 0.2f;
constexpr float knee_height = 0.5f;

struct BodyRecord {
    Entity entity;
    Vec3 position;
    float radius = 0.0f;
    float weight = 0.0f;
    // The sum over all overlaps, limited only when it is applied.
    Vec2 push{0.0f};
};

/// For two bodies on one spot: any direction, but the same in every frame.
Vec2 parting_direction(Entity first, Entity second) {
    const auto angle = static_cast<float>((first.bits() * 0x9E3779B1) ^ second.bits());
    return {std::cos(angle), std::sin(angle)};
}

// The overlap is shared by weight, and the larger weight moves farther: two radii of 0.5 at a
// distance of 0.6 overlap by 0.4, so weights 1 and 3 move 0.1 and 0.3.
void push_apart(BodyRecord& first, BodyRecord& second) {
    if (std::abs(first.position.y - second.position.y) > body_height) return;
    const Vec2 offset = xz(first.position - second.position);
    const float distance = length(offset);
    const float overlap = first.radius + second.radius - distance;
    const float weights = first.weight + second.weight;
    // Two weights of zero would divide by zero below. Put as a negation, the test also turns away
    // NaN.
    if (!(overlap > 0.0f && weights > 0.0f)) return;
    const Vec2 away = distance > least_distance ? offset / distance : parting_direction(first.entity, second.entity);
    first.push += away * overlap * (first.weight / weights);
    second.push -= away * overlap * (second.weight / weights);
}

// Each record meets only those entered before it, so a pair is pushed once. The map points into
// `records`, which must not be resized meanwhile.
void work_out_pushes(std::span<BodyRecord> records) {
    // As wide as the widest body, so that only those in neighbouring cells can overlap.
    float cell_size = 0.0f;
    for (const BodyRecord& record : records)
        cell_size = std::max(cell_size, 2.0f * record.radius);
    // Without a body of some width nothing overlaps, and a cell size of zero could not divide the
    // ground.
    if (cell_size == 0.0f) return;

    HashMap<IVec2, std::vector<BodyRecord*>> earlier;
    for (BodyRecord& record : records) {
        const IVec2 own = cell_of(xz(record.position), cell_size);
        // Saturates because a neighbour of a cell at the limit of int would overflow.
        const auto shifted = [own](int by) { return IVec2(saturating_add(own.x, by), saturating_add(own.y, by)); };
        CellRect{shifted(-1), shifted(1)}.for_each([&](IVec2 cell) {
            if (const auto* others = find_value(earlier, cell)) {
                for (BodyRecord* other : *others)
                    push_apart(*other, record);
            }
        });
        earlier[own].push_back(&record);
    }
}

void separate_bodies(Query<Entity, const Transform, const Body, Has<Puppet>> bodies, Query<Transform> transforms,
                     const WorldCollision& collision) {
    std::vector<BodyRecord> records;
    for (auto [entity, transform, body, is_puppet] : bodies) {
        records.push_back(
            {entity, transform.translation, max_num(body.radius, 0.0f), is_puppet ? 0.0f : max_num(body.weight, 0.0f)});
    }
    work_out_pushes(records);
    for (const BodyRecord& record : records) {
        // Also skips a push that is NaN, which compares false.
        if (!(length(record.push) >= least_distance)) continue;
        const Vec3 target = record.position + from_xz(clamp_length_max(record.push, longest_push));
        // A push into a wall is dropped whole, not shortened; the next frame works out a new one.
        if (collision_wall_probe(collision, record.position, target, wall_margin, knee_height)) continue;
        transforms.get(record.entity)->translation = target;
    }
}

} // namespace

void CrowdPlugin::build(App& app) {
    app.add_plugin<CollisionPlugin>();
    app.add(PostUpdate, group(separate_bodies).in_set(RenderStep::SeparateBodies));
}

} // namespace veldra::render
