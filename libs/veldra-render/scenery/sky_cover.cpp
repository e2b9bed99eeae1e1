#include "veldra-render/scenery/sky_cover.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-formats/adt/grid.hpp"
#include "veldra-render/materials/terrain_material.hpp"
#include "veldra-render/scenery/sky.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"

#include <algorithm>

namespace veldra::render {
namespace {

using formats::terrain_chunk_size;

/// Four triangles in each of a chunk's cells: one with fewer has holes.
constexpr std::uint32_t whole_chunk_indices = formats::cells_per_chunk_side * formats::cells_per_chunk_side * 4 * 3;
/// World units by which a chunk's box may miss the grid's square and still count as covering it.
constexpr float square_tolerance = 0.01f;
/// Rings of chunks around the camera's own that the cover may reach over: 8 is about 280 units.
constexpr int widest_ring = 8;
/// World units by which the ground's reach and depth are taken larger than measured, and the distance that the sky
/// must keep beyond the ground's farthest point seen in the cover, so that its depth is plainly behind it.
constexpr float ground_margin = 0.01f;
constexpr float reach_margin = 1.0f;
/// The cover reaches no farther than this share of the far plane, inside which no ground is culled for its distance
/// from the camera.
constexpr float farthest_reach = 0.5f;
/// Twice as far as the near plane is from the eye at the picture's corners.
constexpr float near_safety = 2.0f;

std::uint64_t key_number(IVec2 key) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(key.x)} << 32 | std::bit_cast<std::uint32_t>(key.y);
}

bool covers_a_square(const MeshPieces& pieces, const MeshPieces::Piece& piece) {
    const auto is_side = [](float half) { return std::abs(half * 2.0f - terrain_chunk_size) <= square_tolerance; };
    return piece.is_shown && piece.index_count == whole_chunk_indices && is_side(piece.half_extents.x) &&
           is_side(piece.half_extents.z) && std::size_t{piece.first_part} + piece.part_count <= pieces.parts.size();
}

float across_distance(const Aabb& box, Vec3 point) {
    const Vec2 outside = max(max(xz(box.min) - xz(point), xz(point) - xz(box.max)), Vec2(0.0f));
    return length(outside);
}

/// Whether every drawn point of the chunks is farther than `clearance` from the eye, and below it.
bool keeps_clear(std::span<const DrawnChunk* const> chunks, Vec3 eye, float clearance) {
    return std::ranges::all_of(chunks, [&](const DrawnChunk* chunk) {
        return std::ranges::all_of(chunk->parts, [&](const Aabb& part) {
            return across_distance(part, eye) > clearance || part.max.y + clearance < eye.y;
        });
    });
}

/// The keys on the border of the square of keys `ring` steps around `centre`.
std::vector<IVec2> ring_keys(IVec2 centre, int ring) {
    std::vector<IVec2> keys;
    for (int x = -ring; x <= ring; ++x) {
        for (int y = -ring; y <= ring; ++y) {
            if (std::max(std::abs(x), std::abs(y)) == ring) keys.push_back(centre + IVec2(x, y));
        }
    }
    return keys;
}

} // namespace

void DrawnGround::add(Entity surface, const MeshPieces& pieces) {
    for (const MeshPieces::Piece& piece : pieces.pieces) {
        if (!covers_a_square(pieces, piece)) continue;
        const IVec2 key = TerrainHeights::key_at(piece.center.x, piece.center.z);
        DrawnChunk chunk{surface, Aabb::from_center(piece.center, piece.half_extents), {}};
        for (const MeshPieces::Part& part : std::span(pieces.parts).subspan(piece.first_part, piece.part_count))
            chunk.parts.push_back(Aabb::from_center(part.center, part.half_extents));
        if (chunk.parts.empty()) chunk.parts.push_back(chunk.box);
        const auto [entry, is_new] = chunks_.try_emplace(key_number(key), std::move(chunk));
        // Two surfaces in one square need not meet their neighbours.
        if (!is_new) entry->second.reset();
    }
}

const DrawnChunk* DrawnGround::find(IVec2 key) const {
    const auto* entry = find_value(chunks_, key_number(key));
    return entry && *entry ? &**entry : nullptr;
}

float near_clearance(const Projection& projection, float aspect_ratio) {
    // The near plane cuts at the view's depth, which a point at the corners of the picture reaches at the shortest
    // distance from the eye.
    const float half_height = std::tan(projection.fov / 2);
    const float corner = std::sqrt(1.0f + square(half_height) * (1.0f + square(aspect_ratio)));
    return projection.near_plane * corner * near_safety;
}

std::optional<GroundCover> cover_of_ground(const DrawnGround& ground, Vec3 eye, float clearance, float far_plane) {
    // The ground is continuous over the squares of the rings found whole, and lies nowhere lower than their lowest
    // point. An eye over it by more than the clearance everywhere, looking down more steeply than from its height over
    // that point to the rings' edge, meets the ground before the edge: there the ground is drawn, past the near plane,
    // and nearer than the reach. Whatever is drawn farther away along those directions is hidden behind it.
    if (!(clearance > 0.0f) || clearance * 2.0f >= terrain_chunk_size || !is_finite(eye)) return std::nullopt;
    const IVec2 centre = TerrainHeights::key_at(eye.x, eye.z);
    GroundCover cover{.eye = eye};
    Aabb whole;
    const auto done = [&] { return cover.levels.empty() ? std::nullopt : std::optional(std::move(cover)); };
    for (int ring = 0; ring <= widest_ring; ++ring) {
        std::vector<const DrawnChunk*> chunks;
        for (const IVec2& key : ring_keys(centre, ring)) {
            const DrawnChunk* chunk = ground.find(key);
            if (!chunk) return ring <= 1 ? std::nullopt : done();
            chunks.push_back(chunk);
        }
        // The clearance is far under a chunk's side, so that no drawn ground nearer than it lies beyond the first ring.
        if (ring <= 1 && !keeps_clear(chunks, eye, clearance)) return std::nullopt;
        for (const DrawnChunk* chunk : chunks) {
            whole.min = min(whole.min, chunk->box.min);
            whole.max = max(whole.max, chunk->box.max);
            if (std::ranges::find(cover.surfaces, chunk->surface) == cover.surfaces.end())
                cover.surfaces.push_back(chunk->surface);
        }
        if (ring == 0) continue;
        const Vec2 to_low = xz(eye) - xz(whole.min);
        const Vec2 to_high = xz(whole.max) - xz(eye);
        const float radius = std::min({to_low.x, to_low.y, to_high.x, to_high.y}) - ground_margin;
        const float drop = eye.y - whole.min.y + ground_margin;
        if (!(radius > 0.0f) || !(drop > 0.0f)) continue;
        const CoverLevel level{.slope = drop / radius, .reach = length(Vec2(radius, drop)) + reach_margin};
        if (level.reach >= far_plane * farthest_reach) break;
        // A level farther out that covers no more than a nearer one is of no use.
        if (cover.levels.empty() || level.slope < cover.levels.back().slope) cover.levels.push_back(level);
    }
    return done();
}

namespace {

using Grounds = Query<Entity, const MeshPieces, With<MeshMaterial<TerrainMaterial>>>;

/// The drawn ground as it was last gathered, from that many meshes of chunks.
struct GatheredGround {
    DrawnGround ground;
    std::optional<std::size_t> meshes;
};

/// The ground's pieces change only as tiles come and go and as their chunks are shown or hidden for their distance:
/// gathering them anew every frame cost the main thread more than half a millisecond.
const DrawnGround& gather_ground(GatheredGround& gathered, Grounds grounds,
                                 Query<Entity, With<MeshMaterial<TerrainMaterial>>, Changed<MeshPieces>> changed) {
    if (gathered.meshes == grounds.count() && changed.empty()) return gathered.ground;
    gathered.ground = {};
    for (auto [surface, pieces] : grounds)
        gathered.ground.add(surface, pieces);
    gathered.meshes = grounds.count();
    return gathered.ground;
}

void cover_the_ground(Query<Entity, const Camera, const GlobalTransform, GroundCover*, With<WorldLighting>> cameras,
                      Grounds grounds, Query<Entity, With<MeshMaterial<TerrainMaterial>>, Changed<MeshPieces>> changed,
                      Local<GatheredGround> gathered, Commands commands) {
    if (cameras.empty()) return;
    const DrawnGround& drawn = gather_ground(*gathered, grounds, changed);
    for (auto [entity, camera, place, current] : cameras) {
        std::optional<GroundCover> cover;
        if (camera.is_active && camera.draws_meshes && camera.target_size.x > 0 && camera.target_size.y > 0) {
            cover =
                cover_of_ground(drawn, place.translation(), near_clearance(camera.projection, camera.aspect_ratio()),
                                camera.projection.far_plane);
        }
        if (cover && current) {
            *current = *std::move(cover);
        } else if (cover) {
            commands.entity(entity).insert(*std::move(cover));
        } else if (current) {
            commands.entity(entity).remove<GroundCover>();
        }
    }
}

} // namespace

void SkyCoverPlugin::build(App& app) {
    // After all that moves the cameras or shows and hides the ground's chunks.
    app.add(Last, group(cover_the_ground));
}

} // namespace veldra::render
