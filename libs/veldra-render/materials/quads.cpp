#include "veldra-render/materials/quads.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-engine/render/mesh.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veldra::render {
namespace {

/// Of a quad mesh's indices for each quad.
constexpr std::uint32_t indices_per_quad = 6;
/// World units around the quads' corners, so that rounding never puts one outside their box.
constexpr float box_margin = 1.0f;

Mesh placeholder_quads(std::uint32_t count) {
    Mesh mesh;
    mesh.positions.reserve(std::size_t{4} * count);
    mesh.indices.reserve(std::size_t{indices_per_quad} * count);
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            mesh.positions.emplace_back(corner, static_cast<float>(slot));
        }
        for (const std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh.indices.push_back(4 * slot + corner);
    }
    return mesh;
}

} // namespace

void write_quad_block(QuadArena& arena, std::uint32_t start, std::uint32_t capacity, std::span<const Quad> quads) {
    const auto live = quads.first(std::min<std::size_t>(quads.size(), capacity));
    const std::span<Quad> block = arena.edit(start, live.size() + 1);
    ensure(block.size() == live.size() + 1, "a quad block lies outside its arena");
    block[0] = Quad{};
    block[0].center.x = static_cast<float>(live.size());
    // As bytes: the vectors' copies go element by element, and a block is copied whole in every frame.
    const ByteView bytes = raw_bytes(live);
    std::memcpy(static_cast<void*>(block.data() + 1), bytes.data(), bytes.size());
}

Aabb quad_corners_box(std::span<const Quad> quads) {
#if defined(__SSE2__)
    // The sums, differences and comparisons of the loop below in four lanes: an emitter's quads are measured in every
    // frame. `glm::abs(x)` is `x >= 0 ? x : -x`; `glm::min(x, y)` is `y < x ? y : x`, which `_mm_min_ps(y, x)` is, and
    // likewise for the greatest. The fourth lanes hold the quads' w, and are left out.
    static_assert(sizeof(Quad::center) == 4 * sizeof(float));
    const __m128 zero = _mm_setzero_ps();
    const __m128 sign = _mm_set1_ps(-0.0f);
    const auto magnitude = [&](__m128 lanes) {
        const __m128 kept = _mm_cmpge_ps(lanes, zero);
        return _mm_or_ps(_mm_and_ps(kept, lanes), _mm_andnot_ps(kept, _mm_xor_ps(lanes, sign)));
    };
    __m128 least = _mm_set1_ps(infinity);
    __m128 most = _mm_set1_ps(-infinity);
    for (const Quad& quad : quads) {
        const __m128 center = _mm_loadu_ps(&quad.center.x);
        const __m128 half = _mm_add_ps(magnitude(_mm_loadu_ps(&quad.right.x)), magnitude(_mm_loadu_ps(&quad.up.x)));
        least = _mm_min_ps(_mm_sub_ps(center, half), least);
        most = _mm_max_ps(_mm_add_ps(center, half), most);
    }
    float ends[8];
    _mm_storeu_ps(ends, least);
    _mm_storeu_ps(ends + 4, most);
    return {Vec3(ends[0], ends[1], ends[2]), Vec3(ends[4], ends[5], ends[6])};
#else
    Aabb box;
    for (const Quad& quad : quads)
        box.extend(Aabb::from_center(Vec3(quad.center), abs(Vec3(quad.right)) + abs(Vec3(quad.up))));
    return box;
#endif
}

MeshPieces::Piece live_quads_piece(std::uint32_t live, const Aabb& corners, const Mat4& world_from_local) {
    if (live == 0 || corners.empty()) return {.center = Vec3(world_from_local[3]), .index_count = 0};
    const Aabb box = corners.transformed(world_from_local).inflated(box_margin);
    return {.center = box.center(),
            .half_extents = box.half_extents(),
            .first_index = 0,
            .index_count = indices_per_quad * live};
}

Handle<Mesh> quad_block_for(QuadMeshes& shared, Assets<Mesh>& meshes, std::uint32_t capacity) {
    Handle<Mesh>& mesh = shared.by_count[capacity];
    if (!mesh) mesh = meshes.add(placeholder_quads(capacity));
    return mesh;
}

MaterialDescription QuadMaterial::describe() const {
    return {.base = base, .vertex_shader = Shader(embedded::render_files(), "quads.vert"), .buffers = {quads}};
}

} // namespace veldra::render
