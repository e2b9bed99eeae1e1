/*
 * Turns one batch of a model's skin into a mesh of its own. `batch_mesh` first decides whether the
 * batch is drawn at all, then `gather_vertices` follows its indices through the skin's vertex
 * lookup to the file's vertices, converting and merging them on the way. A broken index gives no
 * mesh instead of a partial one. `bake_mesh` can afterwards apply a fixed pose to the result,
 * which then needs no bones.
 */
#include "veldra-render/models/batch_geometry.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/hash_map.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

namespace veldra::render {
namespace {

// The first number of a choice is one less than the group it speaks of: the choice {0, 2} shows
// variant 2 of group 1 and hides its other variants. A group without a choice shows variant 1, and
// group 0 is shown whatever the choices are.
bool creature_shows(const data::CreatureGeosets& choices, std::uint16_t code) {
    const int group = code / data::geoset_codes_per_group;
    if (group == 0) return true;
    const auto choice = std::ranges::find_if(choices, [&](const auto& pair) { return pair.first + 1 == group; });
    return code % data::geoset_codes_per_group == (choice == choices.end() ? 1 : choice->second);
}

// Only the batch's first texture is looked at. An index outside either table counts as not lacking
// a skin, so the batch stays visible.
bool lacks_its_skin(const M2Data& model, const formats::SkinBatch& batch) {
    const std::vector<std::uint16_t>& lookup = model.m2.texture_lookup;
    if (batch.texture_combo_index >= lookup.size()) return false;
    const std::uint16_t slot = lookup[batch.texture_combo_index];
    return slot < model.unfilled_skin_slots.size() && model.unfilled_skin_slots[slot];
}

void add_vertex(Mesh& mesh, const formats::M2Vertex& vertex, std::size_t bone_count) {
    mesh.positions.push_back(wow_to_engine(vertex.position));
    mesh.normals.push_back(normalize_or_zero(wow_to_engine(vertex.normal)));
    mesh.uv0.push_back(vertex.uv);
    mesh.uv1.push_back(vertex.uv2);

    auto& bones = mesh.bones.emplace_back();
    Vec4& weights = mesh.weights.emplace_back(0.0f);
    // Weights are divided by their sum so that they add up to 1: bytes 100 and 100 become 0.5 and
    // 0.5.
    const int total = std::accumulate(vertex.bone_weights.begin(), vertex.bone_weights.end(), 0);
    // A vertex without weights goes wholly to bone 0, the value its bone indices start with. With
    // no weight at all, a blend of matrices would collapse it to the origin.
    if (total == 0) weights.x = 1.0f;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (vertex.bone_weights[i] == 0) continue;
        // An index past the end is held to the last bone. This needs at least one bone, since
        // `bone_count - 1` would wrap at zero; `batch_mesh` turns away models without bones.
        bones[i] = static_cast<std::uint16_t>(std::min<std::size_t>(vertex.bone_indices[i], bone_count - 1));
        weights[i] = static_cast<float>(vertex.bone_weights[i]) / static_cast<float>(total);
    }
}

/// A vertex of the file as its bytes. Corners of alike bytes are one vertex of the mesh: they would be shaded alike,
/// and files that give each face its own corners would otherwise have each shaded once for every face.
using VertexBytes = std::array<std::uint32_t, 12>;

// Comparing bits and not floats keeps 0.0 and -0.0 apart and lets a NaN equal itself, so the key
// behaves the same in hashing and in comparison.
VertexBytes bytes_of(const formats::M2Vertex& vertex) {
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    return {bits(vertex.position.x),
            bits(vertex.position.y),
            bits(vertex.position.z),
            std::bit_cast<std::uint32_t>(vertex.bone_weights),
            std::bit_cast<std::uint32_t>(vertex.bone_indices),
            bits(vertex.normal.x),
            bits(vertex.normal.y),
            bits(vertex.normal.z),
            bits(vertex.uv.x),
            bits(vertex.uv.y),
            bits(vertex.uv2.x),
            bits(vertex.uv2.y)};
}

// Two maps do the merging: the first remembers indices already seen, the second finds different
// indices whose vertices are alike. If 4 and 5 name alike vertices, the indices 4, 5, 4 become 0,
// 0, 0 over a single vertex.
std::optional<Mesh> gather_vertices(const M2Data& model, std::span<const std::uint16_t> indices) {
    const std::vector<std::uint16_t>& lookup = model.skin.vertex_lookup;
    Mesh mesh;
    mesh.indices.reserve(indices.size());
    HashMap<std::uint16_t, std::uint32_t> mesh_index_of;
    HashMap<VertexBytes, std::uint32_t> mesh_index_of_bytes;
    for (const std::uint16_t index : indices) {
        const auto [entry, is_new] = mesh_index_of.try_emplace(index, 0);
        if (is_new) {
            if (index >= lookup.size() || lookup[index] >= model.m2.vertices.size()) return std::nullopt;
            const formats::M2Vertex& vertex = model.m2.vertices[lookup[index]];
            // The number offered is the one a new vertex would get, so it must be read before
            // `add_vertex` makes the list longer. For a known vertex it is ignored and the older
            // number is used.
            const auto [alike, is_first] =
                mesh_index_of_bytes.try_emplace(bytes_of(vertex), static_cast<std::uint32_t>(mesh.positions.size()));
            if (is_first) add_vertex(mesh, vertex, model.bones.size());
            entry->second = alike->second;
        }
        mesh.indices.push_back(entry->second);
    }
    return mesh;
}

} // namespace

// Each of the three lists is optional. One that is absent hides nothing, and a geoset must pass
// all that are present.
bool shows_geoset(const M2Data& model, std::uint16_t code) {
    if (model.creature_geosets && !creature_shows(*model.creature_geosets, code)) return false;
    if (model.geosets && !data::geoset_visible(*model.geosets, code)) return false;
    return !model.geoset_codes || std::ranges::count(*model.geoset_codes, code) > 0;
}

std::optional<Mesh> batch_mesh(const M2Data& model, const formats::SkinBatch& batch) {
    const formats::SkinProfile& skin = model.skin;
    if (model.bones.empty() || batch.submesh_index >= skin.submeshes.size()) return std::nullopt;
    const formats::SkinSubmesh& section = skin.submeshes[batch.submesh_index];
    if (lacks_its_skin(model, batch) || !shows_geoset(model, section.id)) return std::nullopt;
    // The sum is widened first so that it cannot wrap in a narrower type. With 100 indices, a
    // start of 90 and a count of 20 reach 110 and the batch is refused.
    if (section.index_count == 0 || std::size_t{section.index_start} + section.index_count > skin.indices.size()) {
        return std::nullopt;
    }
    return gather_vertices(model, std::span(skin.indices).subspan(section.index_start, section.index_count));
}

void bake_mesh(Mesh& mesh, std::span<const Mat4> skinning) {
    // Taking the lists out of the mesh leaves it without bones, so it is not skinned a second time
    // when drawn.
    const auto bones = std::exchange(mesh.bones, {});
    const auto weights = std::exchange(mesh.weights, {});
    for (std::size_t vertex = 0; vertex < mesh.positions.size(); ++vertex) {
        Mat4 blended(0.0f);
        for (std::uint8_t i = 0; i < 4; ++i) {
            // Unused influences are skipped, so their bone indices are not looked up. The used
            // ones must lie within `skinning`.
            if (weights[vertex][i] > 0.0f) blended += skinning[bones[vertex][i]] * weights[vertex][i];
        }
        mesh.positions[vertex] = transform_point(blended, mesh.positions[vertex]);
        // Blending and scaling change a normal's length, so it is made a unit vector again.
        mesh.normals[vertex] = normalize_or_zero(transform_vector(blended, mesh.normals[vertex]));
    }
}

} // namespace veldra::render
