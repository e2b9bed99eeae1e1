/*
 * Writes a building as one root file and one file for each group. write_building first joins the
 * meshes of each group in a GroupGeometry, which also collects the materials of all groups into
 * one list, and writes the group's file from it. Then it sorts the furnishings by set. The root
 * file comes last, since its counts, bounds and file ids are known only after the groups, yet it
 * stands first in the result.
 */
#include "standin/writers/building.hpp"

#include "standin/writers/model_block.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-formats/wmo/group.hpp"
#include "veldra-formats/wmo/version.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace standin {
namespace {

using namespace veldra;
using formats::WmoGroup;
using formats::WmoTriangleMaterial;

/// Vertex numbers, and the index count of one batch, have 16 bits.
constexpr std::size_t max_count = 0xFFFF;
constexpr std::uint32_t no_name = 0xFFFFFFFF;
constexpr std::uint16_t root_uses_liquid_type_ids = 0x4;

constexpr std::uint32_t group_exterior = 0x8;
constexpr std::uint32_t group_has_liquid = 0x1000;
constexpr std::uint32_t group_interior = 0x2000;

constexpr std::uint8_t triangle_detail = 0x04;
constexpr std::uint8_t triangle_collision = 0x08;
constexpr std::uint8_t triangle_drawn = 0x20;
// Marks collision triangles, so a real material must have a number below 255.
constexpr std::uint8_t no_material = 0xFF;

template <class Items>
std::uint32_t count_of(const Items& items) {
    return static_cast<std::uint32_t>(items.size());
}

std::uint32_t flags_of(const BuildingGroup& group) {
    // The group's own header and its entry in the root file both take their flags from here, so
    // the two agree. Baked light alone decides between interior and exterior.
    return (group.baked_light ? group_interior | WmoGroup::has_colors : group_exterior) |
           (group.first_layer_share ? WmoGroup::has_second_colors : 0) | (group.pool ? group_has_liquid : 0);
}

/// The four basic liquids are stored by their kind; their own ids would be misread.
std::uint32_t stored_liquid_type(const std::optional<Pool>& pool) {
    if (!pool) return 0;
    constexpr std::array<std::uint32_t, 4> basic{13, 14, 19, 20};
    if (pool->liquid_type > basic.back()) return pool->liquid_type;
    const auto kind = std::ranges::find(basic, pool->liquid_type);
    // Types 13, 14, 19 and 20 become 1, 2, 3 and 4, and those above 20 stay as they are. Any
    // other, such as 15, is refused; 0 is left to mean no pool.
    ensure(kind != basic.end(), "a pool cannot have this liquid type");
    return static_cast<std::uint32_t>(kind - basic.begin()) + 1;
}

Bytes encode_pool(const Pool& pool) {
    const UVec2 corners = pool.cells + 1u;
    RecordWriter out;
    out.put(corners.x, corners.y, pool.cells.x, pool.cells.y, pool.corner, std::uint16_t{0});
    // Corners number one more than cells each way: a pool of 3 by 2 cells has 4 by 3 corners, so
    // 12 records, all at the same height. One zero byte for each cell follows them.
    for (std::uint32_t corner = 0; corner < corners.x * corners.y; ++corner)
        out.put(0u, pool.corner.z);
    return out.zeros(std::size_t{pool.cells.x} * pool.cells.y).take();
}

Bytes encode_material(const BuildingMaterial& material) {
    const std::uint32_t flags = (material.unlit ? 0x1 : 0) | (material.two_sided ? 0x4 : 0);
    // Buildings know one way of adding.
    const Blend blend = material.blend == Blend::Add ? Blend::AddWithoutAlpha : material.blend;
    RecordWriter record;
    record.put(flags, material.shader, std::uint32_t{std::to_underlying(blend)}, material.texture);
    return record.pad_to(24).put(material.texture2).pad_to(36).put(material.texture3).pad_to(64).take();
}

/// A group's meshes joined into one.
struct GroupGeometry {
    Mesh mesh;
    std::vector<WmoTriangleMaterial> triangles;
    RecordWriter batches;

    GroupGeometry(const BuildingGroup& group, std::vector<BuildingMaterial>& materials) {
        for (const BuildingPart& part : group.parts)
            add(part, intern(materials, part.material));
        // Collision comes after the parts because the resize below fills in only triangles that
        // have no entry yet. These triangles get no batch, so they are not drawn.
        mesh.add(group.collision);
        triangles.resize(mesh.indices.size() / 3, {triangle_collision, no_material});
        // The 16-bit vertex numbers in the batches and in MOVI hold only within this limit, so it
        // is checked before a group can be written.
        ensure(mesh.vertices.size() <= max_count, "a building's group has more than 65535 vertices");
    }

    void add(const BuildingPart& part, std::uint16_t material) {
        ensure(material < no_material, "a building has too many materials");
        const auto material_byte = static_cast<std::uint8_t>(material);
        const auto first_vertex = static_cast<std::uint16_t>(mesh.vertices.size());
        std::size_t first_index = mesh.indices.size();
        mesh.add(part.mesh);
        const std::uint8_t flags = triangle_drawn | (part.solid ? 0 : triangle_detail);
        // Only the triangles just added get these values; those of earlier parts keep theirs.
        triangles.resize(mesh.indices.size() / 3, {flags, material_byte});

        // 65535 is a multiple of 3, so no triangle is split between batches: 150000 indices give
        // batches of 65535, 65535 and 18930. Each of them names the vertex range of the whole
        // part.
        for (; first_index < mesh.indices.size(); first_index += max_count) {
            const auto count = static_cast<std::uint16_t>(std::min(mesh.indices.size() - first_index, max_count));
            batches.zeros(12);
            batches.put(static_cast<std::uint32_t>(first_index), count, first_vertex,
                        static_cast<std::uint16_t>(mesh.vertices.size() - 1), std::uint8_t{0}, material_byte);
        }
    }
};

Bytes write_group(const BuildingGroup& group, const GroupGeometry& geometry) {
    const Mesh& mesh = geometry.mesh;
    RecordWriter data;
    const auto vertex_chunk = [&](std::string_view id, auto value_of) {
        // Each vertex chunk holds one value for each vertex in mesh order, so the same index reads
        // all of them.
        data.world_chunk(id, packed(mesh.vertices | std::views::transform(value_of)));
    };

    data.pad_to(8).put(flags_of(group), or_origin(mesh.bounds()));
    data.pad_to(52).put(stored_liquid_type(group.pool)).pad_to(68);
    data.world_chunk("MOPY", raw_bytes(geometry.triangles));
    data.world_chunk("MOVI", packed(std::vector<std::uint16_t>(mesh.indices.begin(), mesh.indices.end())));
    vertex_chunk("MOVT", &Vertex::position);
    vertex_chunk("MONR", &Vertex::normal);
    vertex_chunk("MOTV", &Vertex::uv);
    if (std::ranges::any_of(mesh.vertices, [](const Vertex& vertex) { return vertex.uv2_offset != Vec2(0.0f); }))
        vertex_chunk("MOTV", [](const Vertex& vertex) { return vertex.uv + vertex.uv2_offset; });
    data.world_chunk("MOBA", geometry.batches.view());
    // Both colour chunks share an id too. They depend on the same conditions as the flags in
    // flags_of, and must change together with them.
    if (group.baked_light) vertex_chunk("MOCV", [&](const Vertex& vertex) { return bgra(group.baked_light(vertex)); });
    if (group.first_layer_share)
        vertex_chunk("MOCV", [&](const Vertex& vertex) { return bgra(Vec3(0.0f), group.first_layer_share(vertex)); });
    if (group.pool) data.world_chunk("MLIQ", encode_pool(*group.pool));
    // The header and all the chunks above are the content of the single MOGP chunk.
    return world_file(formats::wmo_version).world_chunk("MOGP", data.view()).take();
}

/// The furnishings in the order of their sets.
struct Doodads {
    std::uint32_t set_count = 1;
    RecordWriter sets;
    RecordWriter records;
    std::vector<std::uint32_t> models;

    explicit Doodads(const std::vector<Furnishing>& furnishings) {
        constexpr std::size_t set_name_size = 20;
        for (const Furnishing& furnishing : furnishings)
            set_count = std::max(set_count, furnishing.set + 1u);
        std::uint32_t count = 0;
        for (std::uint32_t set = 0; set < set_count; ++set) {
            // A set is stored as a first record and a count, so its records must lie together.
            // Furnishings of sets 1, 0, 1 are written second, first, third; set 1 then starts at 1
            // and counts 2.
            const std::uint32_t first = count;
            for (const Furnishing& item : furnishings) {
                if (item.set != set) continue;
                records.put(std::uint32_t{intern(models, item.model)}, item.position, item.rotation, item.scale,
                            bgra(Vec3(1.0f)));
                ++count;
            }
            std::string name = fmt::format("Set_{}", set);
            // Fills the name up with zero bytes to its fixed width.
            name.resize(set_name_size);
            sets.put(name, first, count - first, 0u);
        }
    }
};

} // namespace

std::vector<WrittenFile> write_building(const Building& building, std::uint32_t file_id, const AllocateId& allocate) {
    std::vector<WrittenFile> files{{file_id, ".wmo", {}}};
    std::vector<BuildingMaterial> materials;
    std::vector<std::uint32_t> group_ids;
    RecordWriter group_infos;
    Aabb bounds;
    for (const BuildingGroup& group : building.groups) {
        const GroupGeometry geometry(group, materials);
        // The number in the name is the count of groups before this one, so the first file ends in
        // "_000.wmo".
        files.push_back({allocate(), fmt::format("_{:03}.wmo", group_ids.size()), write_group(group, geometry)});
        group_ids.push_back(files.back().file_id);
        // Group infos and file ids are added in the same order, so entry n of MOGI and of GFID
        // mean the same group.
        group_infos.put(flags_of(group), or_origin(geometry.mesh.bounds()), no_name);
        bounds.extend(geometry.mesh.bounds());
    }

    const Doodads doodads(building.furnishings);
    RecordWriter header;
    header.put(count_of(materials), count_of(group_ids)).pad_to(16);
    // The furnishing count matches the records in MODD, as each furnishing belongs to exactly one
    // set below set_count.
    header.put(count_of(doodads.models), count_of(building.furnishings), doodads.set_count, bgra(building.ambient));
    header.pad_to(36).put(or_origin(bounds), root_uses_liquid_type_ids).pad_to(64);

    RecordWriter root = world_file(formats::wmo_version);
    root.world_chunk("MOHD", header.view());
    root.world_chunk("MOMT", packed(materials | std::views::transform(encode_material)));
    root.world_chunk("MOGI", group_infos.view()).world_chunk("GFID", packed(group_ids));
    root.world_chunk("MODS", doodads.sets.view()).world_chunk("MODI", packed(doodads.models));
    // The root's entry is looked up again here because adding the group files may have moved the
    // vector's elements.
    files.front().bytes = root.world_chunk("MODD", doodads.records.view()).take();
    return files;
}

} // namespace standin
