/*
 * Builds simple solids as indexed triangles and hands their memory over once it may go. Flat
 * faces, the cylinder's side and the sphere all come from one grid builder, which asks a callback
 * for position and normal at each texture coordinate; caps are fans around a hub. Builders append
 * to the mesh and count indices from the vertices already there, so several parts can share one
 * mesh.
 */
#include "veldra-engine/render/mesh.hpp"

#include <utility>

namespace veldra {
namespace {

std::uint32_t add_vertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv0.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

/// Adds a grid of quads whose vertices `place` makes from texture coordinates. Seen with u running to the right and v
/// downwards, the quads face the viewer.
template <class Place>
void add_patch(Mesh& mesh, UVec2 quads, Place place) {
    // Indices start here, so that a patch added after others refers to its own vertices.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (std::uint32_t row = 0; row <= quads.y; ++row) {
        for (std::uint32_t column = 0; column <= quads.x; ++column) {
            const Vec2 uv = Vec2(column, row) / Vec2(quads);
            const auto [position, normal] = place(uv);
            add_vertex(mesh, position, normal, uv);
            // Vertices outnumber quads by one each way; those in the last row and column start no
            // quad.
            if (row == quads.y || column == quads.x) continue;
            // In a patch of one quad `top` is 0 and `bottom` 2, which gives the triangles 0, 2, 3
            // and 0, 3, 1. The later vertices are named before they are added.
            const std::uint32_t top = first + row * (quads.x + 1) + column;
            const std::uint32_t bottom = top + quads.x + 1;
            mesh.indices.insert(mesh.indices.end(), {top, bottom, bottom + 1, top, bottom + 1, top + 1});
        }
    }
}

void add_face(Mesh& mesh, Vec3 center, Vec3 normal, Vec3 across, Vec3 up) {
    // `v` runs downwards, so it is subtracted along `up`.
    add_patch(mesh, {1, 1},
              [&](Vec2 uv) { return std::pair(center + across * (uv.x - 0.5f) + up * (0.5f - uv.y), normal); });
}

/// The horizontal direction after `turns` of a circle, counter-clockwise seen from above.
Vec3 around_y(float turns) {
    // No turn points along +z, and a quarter turn along +x.
    return {std::sin(turns * tau), 0, std::cos(turns * tau)};
}

void add_cap(Mesh& mesh, float radius, float y, std::uint32_t sides) {
    const Vec3 normal = axis_y * signum(y);
    const std::uint32_t hub = add_vertex(mesh, {0, y, 0}, normal, Vec2(0.5f));
    for (std::uint32_t side = 0; side < sides; ++side) {
        // The lower cap runs round the other way, which keeps its triangles counter-clockwise when
        // seen from below.
        const Vec3 out = around_y(normal.y * static_cast<float>(side) / static_cast<float>(sides));
        const std::uint32_t rim = add_vertex(mesh, with_y(out * radius, y), normal, 0.5f + 0.5f * xz(out));
        // The rim follows the hub directly, and the remainder closes the fan: with 32 sides, side
        // 31 joins back to `hub + 1`.
        mesh.indices.insert(mesh.indices.end(), {hub, rim, hub + 1 + (side + 1) % sides});
    }
}

} // namespace

Mesh Mesh::rectangle(Vec2 size) {
    Mesh mesh;
    add_face(mesh, Vec3(0), axis_z, axis_x * size.x, axis_y * size.y);
    return mesh;
}

Mesh Mesh::cuboid(Vec3 size) {
    Mesh mesh;
    for (const Vec3& normal : {axis_x, -axis_x, axis_y, -axis_y, axis_z, -axis_z}) {
        // The top and bottom need another `up`, since the cross product of `axis_y` with a
        // parallel normal is zero.
        const Vec3 up = normal.y == 0 ? axis_y : -axis_z;
        add_face(mesh, normal * size * 0.5f, normal, cross(up, normal) * size, up * size);
    }
    return mesh;
}

Mesh Mesh::cylinder(float radius, float height, std::uint32_t sides) {
    Mesh mesh;
    // The first and last columns share positions but not `u`, so the texture can wrap without
    // running backwards across the seam.
    add_patch(mesh, {sides, 1}, [&](Vec2 uv) {
        return std::pair(with_y(around_y(uv.x) * radius, height * (0.5f - uv.y)), around_y(uv.x));
    });
    add_cap(mesh, radius, height / 2, sides);
    add_cap(mesh, radius, -height / 2, sides);
    return mesh;
}

Mesh Mesh::sphere(float radius, std::uint32_t sectors, std::uint32_t stacks) {
    Mesh mesh;
    add_patch(mesh, {sectors, stacks}, [&](Vec2 uv) {
        // `v` goes from the pole at +y, through the equator at 0.5, to the pole at -y. Each pole
        // is a whole row of vertices in one point, differing in `u`.
        const Vec3 normal = with_y(around_y(uv.x) * std::sin(uv.y * pi), std::cos(uv.y * pi));
        return std::pair(normal * radius, normal);
    });
    return mesh;
}

Aabb Mesh::bounds() const {
    // The positions are gone by then, and measuring them would give an empty box.
    if (vertices_released) return released_bounds;
    Aabb box;
    for (const Vec3& position : positions)
        box.extend(position);
    return box;
}

void Mesh::release_vertices() {
    (void)take_vertices();
}

Mesh Mesh::take_vertices() {
    if (!releases_vertices || positions.empty()) return {};
    // Must be measured before the exchange empties the positions.
    const Aabb box = bounds();
    // Exchanging for a new mesh takes the lists' memory along, where clearing them would keep it.
    return std::exchange(*this, Mesh{.releases_vertices = true, .vertices_released = true, .released_bounds = box});
}

} // namespace veldra
