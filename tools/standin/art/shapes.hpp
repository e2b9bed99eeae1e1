#pragma once

#include "standin/writers/mesh.hpp"
#include "veldra-base/math.hpp"

#include <cstdint>
#include <vector>

// Low-poly solids to assemble models from, z up:
//
//     Mesh lamp = cylinder(0.1f, 2.0f);
//     lamp.add(faceted(cone(0.4f, 0.3f, 6)), at({0, 0, 2}) * turned_z(0.3f));
//
// Round shapes are shaded smooth and wear the whole texture once, u around them and v from the top down.

namespace standin::art {

using veldra::Mat4;
using veldra::Rect;
using veldra::Vec2;
using veldra::Vec3;

/// Transforms, to be multiplied: the rightmost acts first.
Mat4 at(Vec3 place);
Mat4 turned_x(float angle);
Mat4 turned_y(float angle);
Mat4 turned_z(float angle);
Mat4 scaled(Vec3 factors);
/// Turns the z axis into `direction`.
Mat4 aimed(Vec3 direction);

Mesh transformed(const Mesh& mesh, const Mat4& transform);

/// `count` copies, evenly spread about the z axis.
Mesh repeated_around(const Mesh& mesh, int count);

/// Corners on a circle, counter-clockwise, with an edge facing +x.
std::vector<Vec2> regular_polygon(float radius, int sides);

/// A box with cut edges and flat faces, each side showing the whole texture.
Mesh bevelled_box(Vec3 min, Vec3 max, float bevel);

/// An upright solid with flat faces. The outline runs counter-clockwise; its corners' mean must see all of it.
Mesh prism(const std::vector<Vec2>& outline, float bottom, float top);

/// A skin over rings of equally many points, each counter-clockwise as seen from the next. `capped` closes both ends.
Mesh loft(const std::vector<std::vector<Vec3>>& rings, bool capped = true);

/// Spins a profile of (radius, height) points, listed from the bottom up, about the z axis, and closes both ends.
Mesh lathe(const std::vector<Vec2>& profile, int sides = 10);

/// Both stand on the origin.
Mesh cylinder(float radius, float height, int sides = 10);
Mesh cone(float radius, float height, int sides = 10);

/// About the origin.
Mesh ellipsoid(Vec3 radii, int sides = 10, int bands = 6);
Mesh torus(float radius, float thickness, int segments = 16, int sides = 6);

/// A closed hose along `path`. The radii are spread evenly along it: one for a rope, {0.3f, 0} for a horn.
Mesh tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int sides = 6);

/// `count` points of the curve from `from` to `to` that is drawn towards `pull`.
std::vector<Vec3> curve(Vec3 from, Vec3 pull, Vec3 to, int count = 6);

/// A faceted boulder about the origin, within the ellipsoid of `radii`.
Mesh rock(Vec3 radii, std::uint32_t seed);

/// A six-sided pointed crystal that stands on the origin.
Mesh shard(float radius, float height);

/// Gives every triangle its own normal.
Mesh faceted(const Mesh& mesh);

/// Averages the normals of all corners that lie in one place.
Mesh smoothed(Mesh mesh);

/// Facets the mesh and projects a repeating texture, `tile_size` yards across, along each face's main axis. On
/// upward faces u runs along x.
Mesh box_mapped(const Mesh& mesh, float tile_size);

/// Maps the whole texture's coordinates into `region`: a cell of an atlas, or {{0, 0}, {4, 2}} to repeat it.
Mesh uv_mapped(Mesh mesh, Rect region);

} // namespace standin::art
