#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

/// A run of the profile's triangles.
struct SkinSubmesh {
    /// The geoset code: group times 100 plus variant.
    std::uint16_t id = 0;
    std::uint32_t vertex_start = 0;
    std::uint32_t vertex_count = 0;
    std::uint32_t index_start = 0;
    std::uint32_t index_count = 0;
    std::uint16_t bone_count = 0;
    std::uint16_t bone_influences = 0;
    std::uint16_t center_bone = 0;
    glm::vec3 center{0};
    glm::vec3 sort_center{0};
    float sort_radius = 0;
};

/// One draw: a submesh with a material and textures. The combo indices point into the model's lookup tables.
struct SkinBatch {
    std::uint8_t flags = 0;
    std::int8_t priority_plane = 0;
    std::uint16_t shader_id = 0;
    std::uint16_t submesh_index = 0;
    std::uint16_t geoset_index = 0;
    /// -1 for none.
    std::int16_t color_index = -1;
    std::uint16_t material_index = 0;
    std::uint16_t material_layer = 0;
    std::uint16_t texture_count = 0;
    std::uint16_t texture_combo_index = 0;
    std::uint16_t texture_coord_combo_index = 0;
    std::uint16_t texture_weight_combo_index = 0;
    std::uint16_t texture_transform_combo_index = 0;
};

/// A .skin file: how a model is drawn at one level of detail. No index in it has been checked against its target.
struct SkinProfile {
    /// The model vertex for which each profile vertex stands.
    std::vector<std::uint16_t> vertex_lookup;
    /// A triangle list over `vertex_lookup`.
    std::vector<std::uint16_t> indices;
    std::vector<SkinSubmesh> submeshes;
    std::vector<SkinBatch> batches;
    std::uint32_t bone_count_max = 0;

    static Parsed<SkinProfile> parse(ByteView bytes);
};

} // namespace veldra::formats
