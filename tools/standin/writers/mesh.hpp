#pragma once

#include "veldra-base/math.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace standin {

/// In the axes of the files: x forward, y left, z up. Texture coordinates start at the top left.
struct Vertex {
    veldra::Vec3 position{0};
    veldra::Vec3 normal{0, 0, 1};
    veldra::Vec2 uv{0};
    /// Added to `uv` to give the second set of coordinates.
    veldra::Vec2 uv2_offset{0};
    std::uint8_t bone = 0;
    /// A further bone, and its share of the vertex from 0 to 1.
    std::uint8_t second_bone = 0;
    float second_share = 0;
};

/// Triangles for a model or a building. The front of each is where its corners run counter-clockwise.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    /// Six flat faces, each showing the whole texture upright.
    static Mesh box(veldra::Vec3 min, veldra::Vec3 max);

    /// Adds a flat convex face, and gives its corners the face's normal.
    Mesh& add_face(std::span<const Vertex> corners);

    /// Adds a face that shows the whole texture; the corners are named as seen from the front.
    Mesh& add_quad(veldra::Vec3 bottom_left, veldra::Vec3 bottom_right, veldra::Vec3 top_right, veldra::Vec3 top_left);

    /// Adds a moved copy of `other`. A transform that mirrors keeps the fronts outside.
    Mesh& add(const Mesh& other, const veldra::Mat4& transform = veldra::Mat4(1.0f));

    /// Makes every vertex follow one bone.
    Mesh& bind_to(std::uint8_t bone);

    [[nodiscard]] veldra::Aabb bounds() const;
};

} // namespace standin
