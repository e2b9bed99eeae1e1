#pragma once

#include <cstdint>
#include <vector>

#include "veldra-formats/m2/array.hpp"
#include "veldra-formats/m2/track.hpp"

namespace veldra::formats {

struct M2Bone {
    static constexpr std::size_t stored_size = 88;

    /// Flags: the bone faces the camera, freely or by turning about one of its axes.
    static constexpr std::uint32_t billboard_spherical = 0x8;
    static constexpr std::uint32_t billboard_about_x = 0x10;
    static constexpr std::uint32_t billboard_about_y = 0x20;
    static constexpr std::uint32_t billboard_about_z = 0x40;

    /// -1 when the bone is no key bone.
    std::int32_t key_bone_id = -1;
    std::uint32_t flags = 0;
    /// -1 for a root bone.
    std::int16_t parent = -1;
    std::uint16_t submesh_id = 0;
    std::uint32_t name_hash = 0;
    M2Track<glm::vec3> translation;
    M2Track<glm::quat> rotation;
    M2Track<glm::vec3> scale;
    glm::vec3 pivot{0};
};

struct M2Color {
    static constexpr std::size_t stored_size = 40;

    M2Track<glm::vec3> color;
    M2Track<float> alpha;
};

struct M2TextureWeight {
    static constexpr std::size_t stored_size = 20;

    M2Track<float> weight;
};

struct M2TextureTransform {
    static constexpr std::size_t stored_size = 60;

    M2Track<glm::vec3> translation;
    M2Track<glm::quat> rotation;
    M2Track<glm::vec3> scaling;
};

/// The tracks that drive a model's materials.
struct M2MaterialTracks {
    std::vector<M2Color> colors;
    std::vector<M2TextureWeight> texture_weights;
    std::vector<M2TextureTransform> texture_transforms;
};

/// Each decodes `records`, an array inside the context's data, and stops at the first track that fails.
Parsed<std::vector<M2Bone>> read_bone_list(const TrackContext& context, const M2Array& records);
Parsed<std::vector<M2Color>> read_color_list(const TrackContext& context, const M2Array& records);
Parsed<std::vector<M2TextureWeight>> read_texture_weight_list(const TrackContext& context, const M2Array& records);
Parsed<std::vector<M2TextureTransform>> read_texture_transform_list(const TrackContext& context,
                                                                    const M2Array& records);

} // namespace veldra::formats
