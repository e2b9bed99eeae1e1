/*
 * Turns a few numbers into triangle meshes with normals and texture coordinates. The solids are
 * reduced to stacks of rings, which `loft` joins with quads, smooths and, if asked, closes with
 * fans. `lathe` makes such rings from a profile, while `tube` and `torus` lay out their own.
 * Shapes with flat faces then pass through `faceted`, which must come before any mapping that
 * reads a face's normal. No state is kept between calls.
 */
#include "standin/art/shapes.hpp"

#include "standin/art/noise.hpp"
#include "veldra-base/fatal.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace standin::art {
namespace {

using namespace veldra;
using Ring = std::vector<Vec3>;

/// Twice the area below which a triangle is a mere line, as at the tip of a cone.
constexpr float degenerate_area = 1e-9f;

/// Goes through double, on which C libraries agree: collision shapes decide which course a seed gives.
Vec2 heading(float angle) {
    return {std::cos(double{angle}), std::sin(double{angle})};
}

float share(std::size_t index, std::size_t count) {
    return static_cast<float>(index) / static_cast<float>(count);
}

Vec3 area_of(const Mesh& mesh, std::size_t first_index) {
    const auto corner = [&](std::size_t offset) { return mesh.vertices[mesh.indices[first_index + offset]].position; };
    return cross(corner(1) - corner(0), corner(2) - corner(0));
}

// The corners' vertices must be in the mesh already, since the area is measured from them. A
// triangle without area is taken out again, so callers can split quads blindly where points
// coincide.
void add_triangle(Mesh& mesh, std::size_t a, std::size_t b, std::size_t c) {
    for (const std::size_t corner : {a, b, c})
        mesh.indices.push_back(static_cast<std::uint32_t>(corner));
    if (length(area_of(mesh, mesh.indices.size() - 3)) < degenerate_area) mesh.indices.resize(mesh.indices.size() - 3);
}

/// Closes a ring with a fan that shows the whole texture, facing the side from which the ring runs counter-clockwise.
void add_cap(Mesh& mesh, const Ring& ring) {
    Vec3 middle(0.0f);
    Vec3 area(0.0f);
    for (std::size_t index = 0; index < ring.size(); ++index) {
        middle += ring[index] / static_cast<float>(ring.size());
        // Summing the fan's cross products gives the right normal for outlines with inward corners
        // too, because triangles that turn the other way subtract themselves.
        area += cross(ring[index] - ring[0], ring[(index + 1) % ring.size()] - ring[0]);
    }
    // The tip of a cone is a ring of coinciding points. It needs no cap, and has neither a normal
    // nor an extent to divide by.
    if (length(area) < degenerate_area) return;

    const Vec3 normal = normalize(area);
    const Vec3 right = std::abs(normal.z) > 0.99f ? axis_x : any_orthonormal(normal);
    const Vec3 down = cross(right, normal);
    const auto project = [&](Vec3 point) { return Vec2(dot(point, right), dot(point, down)); };
    Rect extent{project(middle), project(middle)};
    for (const Vec3& point : ring)
        extent = extent.united({project(point), project(point)});

    const std::size_t first = mesh.vertices.size();
    const auto add_corner = [&](Vec3 point) {
        mesh.vertices.push_back({point, normal, (project(point) - extent.min) / extent.size()});
    };
    std::ranges::for_each(ring, add_corner);
    add_corner(middle);
    for (std::size_t index = 0; index < ring.size(); ++index)
        add_triangle(mesh, first + ring.size(), first + index, first + (index + 1) % ring.size());
}

Ring ring_at(const std::vector<Vec2>& outline, float height) {
    Ring ring;
    for (const Vec2& corner : outline)
        ring.emplace_back(corner, height);
    return ring;
}

/// The coordinates under which `point` appears to someone who faces the box side nearest to `normal`.
Vec2 box_projection(Vec3 point, Vec3 normal) {
    // The slight weights settle ties. A bevel at 45 degrees between x and y weighs 0.707 against
    // 0.714, so y wins for both its triangles; with equal weights, rounding could map them to
    // different sides.
    const Vec3 weight = abs(normal) * Vec3(1.0f, 1.01f, 1.02f);
    if (weight.z >= weight.x && weight.z >= weight.y) return {point.x, -point.y};
    return {weight.x > weight.y ? point.y : point.x, -point.z};
}

// `along` runs from 0 to 1, and `values` must not be empty. For {0.3, 0} and 0.25 the result is
// 0.225. At 1, or with a single value, the clamp keeps the neighbour inside the list.
float sample_evenly(const std::vector<float>& values, float along) {
    const float place = along * static_cast<float>(values.size() - 1);
    const auto index = static_cast<std::size_t>(place);
    return lerp(values[index], values[std::min(index + 1, values.size() - 1)], place - static_cast<float>(index));
}

Mat4 turned(Vec3 axis, float angle) {
    const Vec2 half = heading(angle / 2);
    return mat4_cast(Quat(half.x, axis * half.y));
}

} // namespace

Mat4 at(Vec3 place) {
    return compose_matrix(place, quat_identity, Vec3(1.0f));
}

Mat4 turned_x(float angle) {
    return turned(axis_x, angle);
}

Mat4 turned_y(float angle) {
    return turned(axis_y, angle);
}

Mat4 turned_z(float angle) {
    return turned(axis_z, angle);
}

Mat4 scaled(Vec3 factors) {
    return compose_matrix(Vec3(0.0f), quat_identity, factors);
}

Mat4 aimed(Vec3 direction) {
    return mat4_cast(rotation_arc(axis_z, normalize_or(direction, axis_z)));
}

Mesh transformed(const Mesh& mesh, const Mat4& transform) {
    return Mesh().add(mesh, transform);
}

Mesh repeated_around(const Mesh& mesh, int count) {
    Mesh all;
    for (int copy = 0; copy < count; ++copy)
        all.add(mesh, turned_z(tau * share(copy, count)));
    return all;
}

std::vector<Vec2> regular_polygon(float radius, int sides) {
    std::vector<Vec2> corners;
    corners.reserve(static_cast<std::size_t>(std::max(sides, 0)));
    // Corners sit at odd multiples of half a step: for four sides at 45, 135, 225 and 315 degrees,
    // so the edge between the last and the first faces +x.
    for (int corner = 0; corner < sides; ++corner)
        corners.push_back(radius * heading(tau * share(2 * corner + 1, 2 * sides)));
    return corners;
}

Mesh bevelled_box(Vec3 min, Vec3 max, float bevel) {
    const Vec3 size = max - min;
    // Two opposite bevels take up at most 90% of the shortest side, so they never meet.
    bevel = std::min(bevel, 0.45f * min_element(size));
    // Yields eight points whatever the arguments, as `loft` pairs points by index. With a `cut` of
    // 0 they coincide two by two and form the rectangle of the top or bottom face; with an `inset`
    // of 0 they form the octagon at full width. Between the two, each box corner becomes one
    // triangle.
    const auto ring = [&](float inset, float cut, float height) {
        const Vec2 low = Vec2(min) + inset;
        const Vec2 high = Vec2(max) - inset;
        return ring_at({{high.x, low.y + cut},
                        {high.x, high.y - cut},
                        {high.x - cut, high.y},
                        {low.x + cut, high.y},
                        {low.x, high.y - cut},
                        {low.x, low.y + cut},
                        {low.x + cut, low.y},
                        {high.x - cut, low.y}},
                       height);
    };
    Mesh mesh = faceted(loft(
        {ring(bevel, 0, min.z), ring(0, bevel, min.z + bevel), ring(0, bevel, max.z - bevel), ring(bevel, 0, max.z)}));
    // The projection negates its second coordinate. Adding 1 brings v back between 0 and 1, with 0
    // at the top: a quarter of the way up a side, v is 0.75.
    for (Vertex& vertex : mesh.vertices)
        vertex.uv = box_projection((vertex.position - min) / size, vertex.normal) + Vec2(0, 1);
    return mesh;
}

Mesh prism(const std::vector<Vec2>& outline, float bottom, float top) {
    return faceted(loft({ring_at(outline, bottom), ring_at(outline, top)}));
}

Mesh loft(const std::vector<Ring>& rings, bool capped) {
    ensure(rings.size() >= 2, "a loft needs two rings");
    const std::size_t sides = rings.front().size();
    std::vector<float> along{0.0f};
    for (std::size_t row = 1; row < rings.size(); ++row)
        along.push_back(along.back() + distance(rings[row].front(), rings[row - 1].front()));

    Mesh mesh;
    for (std::size_t row = 0; row < rings.size(); ++row) {
        // Each row has one vertex more than the ring has points. It repeats the first point with u
        // = 1; without it, the last of ten quads would run from 0.9 back to 0.
        for (std::size_t side = 0; side <= sides; ++side) {
            mesh.vertices.push_back(
                {.position = rings[row].at(side % sides), .uv = {share(side, sides), 1 - along[row] / along.back()}});
            if (row == 0 || side == 0) continue;
            const std::size_t upper = mesh.vertices.size() - 1;
            const std::size_t lower = upper - sides - 1;
            add_triangle(mesh, lower - 1, lower, upper);
            add_triangle(mesh, lower - 1, upper, upper - 1);
        }
    }
    // Smoothing comes before the caps are added. Afterwards it would blend their normals with the
    // skin's, and a cylinder's rim would look round.
    mesh = smoothed(std::move(mesh));
    if (capped) {
        // Reversed, the first ring runs counter-clockwise as seen from outside, so its cap faces
        // away from the solid.
        add_cap(mesh, Ring(rings.front().rbegin(), rings.front().rend()));
        add_cap(mesh, rings.back());
    }
    return mesh;
}

Mesh lathe(const std::vector<Vec2>& profile, int sides) {
    std::vector<Ring> rings;
    rings.reserve(profile.size());
    for (const Vec2& point : profile)
        rings.push_back(ring_at(regular_polygon(point.x, sides), point.y));
    return loft(rings);
}

Mesh cylinder(float radius, float height, int sides) {
    return lathe({{radius, 0}, {radius, height}}, sides);
}

Mesh cone(float radius, float height, int sides) {
    return lathe({{radius, 0}, {0, height}}, sides);
}

Mesh ellipsoid(Vec3 radii, int sides, int bands) {
    // The poles are written out rather than computed, so that their radius is exactly 0 and their
    // rings shrink to a point.
    std::vector<Vec2> profile{{0, -1}};
    for (int band = 1; band < bands; ++band)
        profile.push_back(heading(pi * share(band, bands) - half_pi));
    profile.emplace_back(0, 1);
    return transformed(lathe(profile, sides), scaled(radii));
}

Mesh torus(float radius, float thickness, int segments, int sides) {
    const std::vector<Vec2> section = regular_polygon(thickness, sides);
    std::vector<Ring> rings;
    // The last ring repeats the first, which closes the skin on itself and leaves no ends to cap.
    for (int side = 0; side <= sides; ++side) {
        const Vec2& offset = section[side % sides];
        rings.push_back(ring_at(regular_polygon(radius + offset.x, segments), offset.y));
    }
    return loft(rings, false);
}

Mesh tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int sides) {
    ensure(path.size() >= 2 && !radii.empty(), "a tube needs two points and a radius");
    const std::size_t last = path.size() - 1;
    std::vector<Ring> rings;
    // The frame is carried along the path by the least turn, so that the hose never twists.
    Quat frame = quat_identity;
    for (std::size_t index = 0; index <= last; ++index) {
        const Vec3 ahead = path[std::min(index + 1, last)] - path[index == 0 ? 0 : index - 1];
        frame = normalize(rotation_arc(frame * axis_z, normalize_or(ahead, axis_z)) * frame);
        Ring& ring = rings.emplace_back();
        for (const Vec2& corner : regular_polygon(sample_evenly(radii, share(index, last)), sides))
            ring.push_back(path[index] + frame * Vec3(corner, 0));
    }
    return loft(rings);
}

std::vector<Vec3> curve(Vec3 from, Vec3 pull, Vec3 to, int count) {
    std::vector<Vec3> points;
    // Lerping between two lerps gives a quadratic Bezier curve: halfway it is a quarter `from`,
    // half `pull` and a quarter `to`. `count` must be at least 2, for the last index is the
    // divisor.
    for (int index = 0; index < count; ++index) {
        const float along = share(index, count - 1);
        points.push_back(lerp(lerp(from, pull, along), lerp(pull, to, along), along));
    }
    return points;
}

Mesh rock(Vec3 radii, std::uint32_t seed) {
    Mesh mesh = ellipsoid(Vec3(1.0f), 7, 5);
    for (Vertex& vertex : mesh.vertices) {
        // The draws depend on the place, not on the vertex's index, so doubled vertices at the
        // seam and the poles move together and the rock stays closed. Coordinates lie between -64
        // and 64, so x + 256 * z differs for each pair.
        const IVec3 place(round(vertex.position * 64.0f));
        const auto draw = [&](std::uint32_t salt) { return hash({place.x + 256 * place.z, place.y}, 4 * seed + salt); };
        // A shift of at most 0.2 per axis cannot bring a point at distance 1 to the centre, so its
        // direction stays defined.
        const Vec3 shifted = vertex.position + 0.4f * (Vec3(draw(0), draw(1), draw(2)) - 0.5f);
        vertex.position = normalize(shifted) * lerp(0.78f, 1.0f, draw(3)) * radii;
    }
    return box_mapped(mesh, 2 * max_element(radii));
}

Mesh shard(float radius, float height) {
    return faceted(lathe({{0.6f * radius, 0}, {radius, 0.7f * height}, {0, height}}, 6));
}

Mesh faceted(const Mesh& mesh) {
    Mesh flat;
    for (std::size_t index = 0; index + 2 < mesh.indices.size(); index += 3) {
        const auto corner = [&](std::size_t offset) { return mesh.vertices[mesh.indices[index + offset]]; };
        flat.add_face(std::array{corner(0), corner(1), corner(2)});
    }
    return flat;
}

Mesh smoothed(Mesh mesh) {
    // Groups vertices on a grid of 1/4096, so that duplicates with different texture coordinates,
    // as at a seam, get the same normal.
    const auto place = [](const Vertex& vertex) {
        const IVec3 cell(round(vertex.position * 4096.0f));
        return std::array{cell.x, cell.y, cell.z};
    };
    std::map<std::array<int, 3>, Vec3> sums;
    for (std::size_t index = 0; index < mesh.indices.size(); ++index) {
        const std::size_t first = index - index % 3;
        const auto corner = [&](std::size_t offset) {
            return mesh.vertices[mesh.indices[first + (index + offset) % 3]];
        };
        const auto edge = [&](std::size_t offset) {
            return normalize_or_zero(corner(offset).position - corner(0).position);
        };
        // Weighting by the corner's angle keeps the way a quad was split out of the result.
        const float angle = std::acos(std::clamp(dot(edge(1), edge(2)), -1.0f, 1.0f));
        // A square's corner counts 90 degrees for its face, whether the diagonal misses it or
        // splits it into two of 45.
        sums[place(corner(0))] += angle * normalize_or_zero(area_of(mesh, first));
    }
    for (Vertex& vertex : mesh.vertices)
        vertex.normal = normalize_or(sums[place(vertex)], axis_z);
    return mesh;
}

Mesh box_mapped(const Mesh& mesh, float tile_size) {
    Mesh mapped = faceted(mesh);
    // Uses the position itself: on an upward face with a tile size of 2, a point at x = 3 gets u =
    // 1.5.
    for (Vertex& vertex : mapped.vertices)
        vertex.uv = box_projection(vertex.position, vertex.normal) / tile_size;
    return mapped;
}

Mesh uv_mapped(Mesh mesh, Rect region) {
    for (Vertex& vertex : mesh.vertices)
        vertex.uv = region.min + vertex.uv * region.size();
    return mesh;
}

} // namespace standin::art
