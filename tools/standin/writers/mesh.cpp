/*
 * Builds triangle meshes out of flat faces and combines them. Faces get vertices of their own, so
 * that neighbours can differ in normal and texture coordinates, and their winding decides which
 * side is the front. Whatever is appended has its indices shifted by the number of vertices
 * already there.
 */
#include "standin/writers/mesh.hpp"

#include "veldra-base/fatal.hpp"

#include <array>

namespace standin {

using namespace veldra;

Mesh Mesh::box(Vec3 min, Vec3 max) {
    // Counter-clockwise as seen from above, which turns the sides outwards. The corner after the
    // last wraps round to the first.
    const std::array<Vec2, 4> plan{{{max.x, min.y}, {max.x, max.y}, {min.x, max.y}, {min.x, min.y}}};
    const auto low = [&](std::size_t corner) { return Vec3(plan[corner % plan.size()], min.z); };
    const auto high = [&](std::size_t corner) { return Vec3(plan[corner % plan.size()], max.z); };

    Mesh mesh;
    for (std::size_t side = 0; side < plan.size(); ++side)
        mesh.add_quad(low(side), low(side + 1), high(side + 1), high(side));
    mesh.add_quad(high(0), high(1), high(2), high(3));
    // The reverse order makes this face look down.
    mesh.add_quad(low(3), low(2), low(1), low(0));
    return mesh;
}

Mesh& Mesh::add_face(std::span<const Vertex> corners) {
    ensure(corners.size() >= 3, "a face needs three corners");
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const Vec3 origin = corners.front().position;
    Vec3 area(0.0f);
    // A fan around the first corner: five corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
    // Summing the cross products lets a triangle without area, from corners in one line, drop out
    // of the normal.
    for (std::uint32_t corner = 1; corner + 1 < corners.size(); ++corner) {
        area += cross(corners[corner].position - origin, corners[corner + 1].position - origin);
        indices.insert(indices.end(), {first, first + corner, first + corner + 1});
    }
    // The corners must not lie in this mesh's own list, since growing it can move them.
    for (Vertex corner : corners) {
        corner.normal = normalize_or(area, axis_z);
        vertices.push_back(corner);
    }
    return *this;
}

Mesh& Mesh::add_quad(Vec3 bottom_left, Vec3 bottom_right, Vec3 top_right, Vec3 top_left) {
    return add_face(std::array<Vertex, 4>{{{.position = bottom_left, .uv = {0, 1}},
                                           {.position = bottom_right, .uv = {1, 1}},
                                           {.position = top_right, .uv = {1, 0}},
                                           {.position = top_left, .uv = {0, 0}}}});
}

Mesh& Mesh::add(const Mesh& other, const Mat4& transform) {
    // Appending to the list that the loop below reads would invalidate the loop, so a mesh is
    // added to itself by way of a copy.
    if (&other == this) return add(Mesh(other), transform);

    const auto first = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling, which the plain
    // matrix would not. It needs a transform that can be inverted.
    const Mat3 normal_transform = transpose(inverse(Mat3(transform)));
    for (Vertex vertex : other.vertices) {
        vertex.position = transform_point(transform, vertex.position);
        vertex.normal = normalize_or(normal_transform * vertex.normal, vertex.normal);
        vertices.push_back(vertex);
    }
    // Mirroring reverses the winding, so 0-1-2 is stored as 0-2-1 to keep the front outside.
    const bool mirrored = determinant(Mat3(transform)) < 0.0f;
    for (std::size_t index = 0; index + 2 < other.indices.size(); index += 3) {
        const auto triangle = std::span(other.indices).subspan(index, 3);
        indices.insert(indices.end(),
                       {first + triangle[0], first + triangle[mirrored ? 2 : 1], first + triangle[mirrored ? 1 : 2]});
    }
    return *this;
}

Mesh& Mesh::bind_to(std::uint8_t bone) {
    for (Vertex& vertex : vertices) {
        vertex.bone = bone;
        // Without a share the second bone has no effect, whatever number it still holds.
        vertex.second_share = 0;
    }
    return *this;
}

Aabb Mesh::bounds() const {
    // Without vertices this stays an empty box, which the model writer passes through or_origin.
    Aabb box;
    for (const Vertex& vertex : vertices)
        box.extend(vertex.position);
    return box;
}

} // namespace standin
