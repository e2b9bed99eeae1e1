/*
 * Works out how far a camera may stand from its target before solid geometry or a large prop gets
 * in the way. Crown::around turns a model's box into an upright elliptical column with a thin
 * lower part, or rejects it by size, and CrownIndex files crowns under the ground cells they
 * touch. wall_clearance sends five probes out from the target, tests each by raycast and by
 * sampling the index, and lets the nearest obstacle decide.
 */
#include "veldra-render/actors/camera/view_walls.hpp"

#include <algorithm>
#include <array>

namespace veldra::render {
namespace {

/// Smaller props hide nothing for long, and larger ones are landscape.
constexpr float least_crown_height = 4.0f;
constexpr float most_crown_height = 200.0f;
constexpr float least_crown_half_width = 0.9f;
constexpr float most_crown_half_width = 60.0f;
/// Of the height.
constexpr float most_crown_spread = 2.0f;
constexpr float trunk_height_share = 0.3f;
/// Foliage does not fill its box.
constexpr float foliage_share = 0.85f;
/// Of the foliage's radii.
constexpr float trunk_width_share = 0.22f;
constexpr float least_radius = 0.1f;

constexpr float crown_cell_size = 16.0f;
constexpr float crown_samples_per_unit = 2.0f;

/// The room kept free behind, beside and above a camera.
constexpr float room_behind = 1.0f;
constexpr float room_beside = 0.7f;
constexpr float room_above = 0.5f;

Vec2 along_and_across(Vec2 heading, Vec2 offset) {
    return {dot(heading, offset), perp_dot(heading, offset)};
}

// CrownIndex::covers looks in a single cell, so a crown must be listed in each one it touches: a
// half width of 10 at x = 20 reaches from 11.5 to 28.5, hence two columns.
CellRect cells_under(const Crown& crown) {
    return CellRect::covering(Rect{crown.center, crown.center}.inflated(foliage_share * crown.half_width()),
                              crown_cell_size);
}

} // namespace

std::optional<Crown> Crown::around(const Aabb& box, const Mat4& to_world) {
    if (box.empty() || !is_finite(box.min) || !is_finite(box.max)) return std::nullopt;
    const Aabb placed = box.transformed(to_world);
    Crown crown{.center = xz(placed.center()),
                .heading = normalize_or_zero(xz(transform_vector(to_world, -axis_z))),
                .bottom = placed.min.y,
                .top = placed.max.y};
    // Measured along the model's own heading, the box stays tight when turned: half sizes of 3 by
    // 1, yawed by 45 degrees, remain 3 by 1, where a world-aligned box would grow to 2.8 by 2.8.
    for (const Vec3& axis : {axis_x, axis_y, axis_z}) {
        crown.half_extents +=
            abs(along_and_across(crown.heading, xz(transform_vector(to_world, axis * box.half_extents()))));
    }
    const float height = crown.top - crown.bottom;
    const float half_width = crown.half_width();
    const bool fits = height >= least_crown_height && height <= most_crown_height &&
                      half_width >= least_crown_half_width &&
                      half_width <= std::min(most_crown_half_width, most_crown_spread * height);
    // NaN sizes fail the comparisons above, but the centre takes part in none of them.
    return fits && is_finite(crown.center) ? std::optional(crown) : std::nullopt;
}

bool Crown::contains(Vec3 point) const {
    if (point.y < bottom || point.y > top) return false;
    const bool beside_trunk = point.y < lerp(bottom, top, trunk_height_share);
    const Vec2 radii = half_extents * foliage_share * (beside_trunk ? trunk_width_share : 1.0f);
    // Dividing by the radii turns the ellipse into a unit circle; the least radius keeps a flat
    // box from dividing by zero.
    return length_squared(along_and_across(heading, xz(point) - center) / glm::max(radii, least_radius)) <= 1.0f;
}

void CrownIndex::insert(Entity model, const Crown& crown) {
    // Without this, a model inserted again would stay listed in the cells of its old place.
    remove(model);
    crowns_[model] = crown;
    cells_under(crown).for_each([&](IVec2 cell) { cells_[cell].push_back(model); });
}

void CrownIndex::remove(Entity model) {
    const Crown* crown = find_value(crowns_, model);
    if (!crown) return;
    cells_under(*crown).for_each([&](IVec2 cell) {
        const auto models = cells_.find(cell);
        if (models == cells_.end()) return;
        models->second.erase(std::ranges::remove(models->second, model).begin(), models->second.end());
        // A site that is let go leaves no cells behind.
        if (models->second.empty()) cells_.erase(models);
    });
    // Comes last because `crown` points into this map.
    crowns_.erase(model);
}

bool CrownIndex::covers(Vec3 point) const {
    const auto* models = find_value(cells_, cell_of(xz(point), crown_cell_size));
    return models && std::ranges::any_of(*models, [&](Entity model) { return crowns_.at(model).contains(point); });
}

std::optional<float> CrownIndex::hit(Vec3 from, Vec3 to) const {
    // Ten units give 20 steps, so 21 points with both ends. The minimum of 1 keeps a line of no
    // length from dividing by zero.
    const int samples = std::max<int>(ceil_to<std::int16_t>(crown_samples_per_unit * distance(from, to)), 1);
    for (int sample = 0; sample <= samples; ++sample) {
        const float fraction = static_cast<float>(sample) / static_cast<float>(samples);
        if (covers(lerp(from, to, fraction))) return fraction;
    }
    return std::nullopt;
}

float wall_clearance(const ViewWalls& walls, Vec3 target, Vec3 camera) {
    const Vec3 back = normalize_or_zero(camera - target);
    const Vec3 side = normalize_or_zero(cross(back, axis_y)) * room_beside;
    const Vec3 up = normalize_or_zero(cross(side, back)) * room_above;
    const Vec3 behind = camera + back * room_behind;

    float clear = distance(camera, target) + room_behind;
    for (const Vec3& probe : {behind, behind + side, behind - side, behind + up, behind - up}) {
        const float fraction = std::min(collision_raycast(walls.solid, target, probe).value_or(1.0f),
                                        walls.crowns.hit(target, probe).value_or(1.0f));
        clear = std::min(clear, fraction * distance(target, probe));
    }
    // With the camera at 10 and a wall 6 units along the middle probe, 6/11 of 11 less 1 leaves 5.
    // An obstacle nearer than `room_behind` makes the result negative.
    return clear - room_behind;
}

} // namespace veldra::render
