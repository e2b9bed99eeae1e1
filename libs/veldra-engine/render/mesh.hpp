#pragma once

#include "veldra-base/math.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace veldra {

/// A list of triangles with counter-clockwise front faces, as an asset. Modifying the asset uploads it again.
///
/// Every attribute but the position may be absent; one counts as present when it has an entry for each position.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    /// Texture coordinates, with (0, 0) at the top left.
    std::vector<Vec2> uv0;
    std::vector<Vec2> uv1;
    /// In linear light.
    std::vector<Vec4> colors;
    /// Four influences per vertex, for materials that skin. Used only when both lists are present.
    std::vector<std::array<std::uint16_t, 4>> bones;
    std::vector<Vec4> weights;
    /// Three per triangle. Empty takes the vertices in order.
    std::vector<std::uint32_t> indices;
    /// For geometry that nothing reads back or edits: its vertices and indices are let go once the device holds them,
    /// or at once where nothing is drawn. Its box stays known.
    bool releases_vertices = false;
    /// The vertices were let go: the device's copy is the only one, and `bounds` gives the box that they had.
    bool vertices_released = false;
    Aabb released_bounds{};

    /// A rectangle about the origin in the x-y plane, facing +z.
    static Mesh rectangle(Vec2 size);
    /// A box about the origin, each face showing the whole texture.
    static Mesh cuboid(Vec3 size);
    /// A closed cylinder about the origin, along y.
    static Mesh cylinder(float radius, float height, std::uint32_t sides = 32);
    static Mesh sphere(float radius, std::uint32_t sectors = 32, std::uint32_t stacks = 16);

    /// The box around the positions; empty when there are none.
    Aabb bounds() const;

    /// Frees the vertices and indices of a mesh that `releases_vertices`; does nothing to any other.
    void release_vertices();
    /// As `release_vertices`, but hands the lists over in a mesh of their own, for the caller to free where it likes;
    /// an empty one when nothing was let go.
    Mesh take_vertices();
};

} // namespace veldra
