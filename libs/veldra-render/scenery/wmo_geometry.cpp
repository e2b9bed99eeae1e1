/*
 * Turns the parsed groups of a building into meshes to draw and triangles to collide with, both in
 * engine axes. For drawing, the batches of all groups are merged by material, lighting and place,
 * with vertices renumbered as they are copied. Collision goes through the groups' whole index
 * lists instead and picks triangles by their flags. Both leave out groups that could not be read,
 * and indices are checked before they reach a vertex.
 */
#include "veldra-render/scenery/wmo_geometry.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-engine/render/color.hpp"

#include <map>

namespace veldra::render {
namespace {

using formats::WmoGroup;

// Flags of a group.
constexpr std::uint32_t group_exterior = 0x8;
constexpr std::uint32_t group_interior = 0x2000;
// Flags of a triangle.
constexpr std::uint8_t triangle_detail = 0x04;
constexpr std::uint8_t triangle_collides = 0x08;
constexpr std::uint8_t triangle_drawn = 0x20;

/// World units. Larger cells mean fewer draws, but less of a building is culled.
constexpr float merge_cell_size = 64.0f;
constexpr WmoGroup::Color unbaked_light{127, 127, 127, 255};

// Batches share a mesh only if all of this agrees. The ordering is what std::map needs, and it
// also makes the order of the surfaces the same on each run.
struct BatchKey {
    std::uint16_t material = 0;
    bool interior = false;
    std::array<int, 3> cell{};

    auto operator<=>(const BatchKey&) const = default;
};

// A group with both flags counts as exterior: 0x2000 is interior, 0x2008 is not.
bool is_interior(const WmoGroup& group) {
    return (group.flags & (group_interior | group_exterior)) == group_interior;
}

// Goes by the centre of the group's box, so a group is never split between cells, even if it is
// larger than one. Flooring keeps cells equal in size on both sides of zero: a centre at 70 falls
// in cell 1 and one at -10 in cell -1.
std::array<int, 3> merge_cell(const WmoGroup& group) {
    if (group.vertices.empty()) return {};
    Aabb box;
    for (const Vec3& vertex : group.vertices)
        box.extend(vertex);
    const Vec3 place = box.center() / merge_cell_size;
    return {floor_to<int>(place.x), floor_to<int>(place.y), floor_to<int>(place.z)};
}

bool all_in_range(const WmoGroup& group, std::span<const std::uint16_t> indices) {
    return std::ranges::all_of(indices, [&](std::uint16_t index) { return index < group.vertices.size(); });
}

/// Empty for a damaged batch.
std::span<const std::uint16_t> batch_indices(const WmoGroup& group, const formats::WmoBatch& batch) {
    if (std::size_t{batch.first_index} + batch.index_count > group.indices.size()) return {};
    // A stray index or two would shift the corners of every triangle merged in after them.
    const auto indices = std::span(group.indices).subspan(batch.first_index, batch.index_count / 3 * 3);
    // A single index out of range drops the whole batch, so append_vertex can read positions
    // without a check.
    return all_in_range(group, indices) ? indices : std::span<const std::uint16_t>();
}

/// In linear light. `ambient` is 0xAARRGGBB.
Vec3 baked_light(const WmoGroup& group, std::size_t vertex, std::uint32_t ambient) {
    const WmoGroup::Color stored = vertex < group.colors.size() ? group.colors[vertex] : unbaked_light;
    const auto channel = [&](unsigned byte) {
        // Stored colour and ambient are added as encoded bytes and only then made linear. The sum
        // can pass 255, as 100 + 200 does, and is then held at full brightness.
        return srgb_to_linear(clamp01(static_cast<float>(stored[byte] + (ambient >> 8 * byte & 0xFF)) / 255.0f));
    };
    // Byte 0 is blue and byte 2 is red, in the stored colour as in the ambient one, so they are
    // read in reverse.
    return {channel(2), channel(1), channel(0)};
}

// Adds exactly one entry to each of the mesh's vertex lists, since an index has to mean the same
// vertex in all of them. Where a group's list is too short a default fills the gap, and the second
// texture coordinates fall back to the first. `vertex` must lie within the group's positions.
void append_vertex(Mesh& mesh, const WmoGroup& group, std::size_t vertex, std::uint32_t ambient) {
    const Vec2 uv = vertex < group.uvs.size() ? group.uvs[vertex] : Vec2(0.0f);
    mesh.positions.push_back(wow_to_engine(group.vertices[vertex]));
    mesh.normals.push_back(vertex < group.normals.size() ? normalize_or_zero(wow_to_engine(group.normals[vertex]))
                                                         : axis_y);
    mesh.uv0.push_back(uv);
    mesh.uv1.push_back(vertex < group.uvs2.size() ? group.uvs2[vertex] : uv);
    mesh.colors.emplace_back(is_interior(group) ? baked_light(group, vertex, ambient) : Vec3(1.0f),
                             vertex < group.colors2.size() ? group.colors2[vertex][3] / 255.0f : 1.0f);
}

// The map holds for one batch, as the same number means another vertex in another group. With 100
// vertices already in the mesh, the indices 7, 8, 7 become 100, 101, 100.
void append_batch(Mesh& mesh, const WmoGroup& group, std::span<const std::uint16_t> indices, std::uint32_t ambient) {
    HashMap<std::uint16_t, std::uint32_t> merged;
    for (const std::uint16_t vertex : indices) {
        const auto [entry, is_new] = merged.try_emplace(vertex, static_cast<std::uint32_t>(mesh.positions.size()));
        if (is_new) append_vertex(mesh, group, vertex, ambient);
        mesh.indices.push_back(entry->second);
    }
}

// A triangle without a record is solid. Otherwise the collision flag decides, or being drawn
// without being detail: 0x20 and 0x2C collide, 0x24 and 0x04 do not.
bool collides(const WmoGroup& group, std::size_t triangle) {
    if (triangle >= group.triangle_materials.size()) return true;
    const std::uint8_t flags = group.triangle_materials[triangle].flags;
    return (flags & triangle_collides) != 0 || (flags & (triangle_drawn | triangle_detail)) == triangle_drawn;
}

} // namespace

std::vector<WmoSurface> wmo_surfaces(const WmoData& wmo) {
    std::map<BatchKey, Mesh> meshes;
    for (const std::optional<WmoGroup>& group : wmo.groups) {
        if (!group) continue;
        const std::array<int, 3> cell = merge_cell(*group);
        for (const formats::WmoBatch& batch : group->batches) {
            const auto indices = batch_indices(*group, batch);
            // Skipped before the map is touched, so that no empty mesh comes into being.
            if (indices.empty()) continue;
            append_batch(meshes[{batch.material, is_interior(*group), cell}], *group, indices, wmo.root.ambient_color);
        }
    }
    std::vector<WmoSurface> surfaces;
    surfaces.reserve(meshes.size());
    for (auto& [key, mesh] : meshes)
        surfaces.push_back({std::move(mesh), key.material, key.interior});
    return surfaces;
}

std::vector<Triangle> wmo_collision_triangles(const WmoData& wmo) {
    std::vector<Triangle> triangles;
    for (const std::optional<WmoGroup>& group : wmo.groups) {
        if (!group) continue;
        for (std::size_t triangle = 0; triangle < group->indices.size() / 3; ++triangle) {
            const auto indices = std::span(group->indices).subspan(triangle * 3, 3);
            // The number of a triangle is also its place in the flag list, so bad triangles are
            // skipped and not removed. Unlike in a batch, a bad index costs only its own triangle.
            if (!collides(*group, triangle) || !all_in_range(*group, indices)) continue;
            const auto corner = [&](std::size_t number) { return wow_to_engine(group->vertices[indices[number]]); };
            triangles.push_back({corner(0), corner(1), corner(2)});
        }
    }
    return triangles;
}

} // namespace veldra::render
