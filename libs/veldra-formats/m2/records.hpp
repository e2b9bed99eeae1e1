#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The plain records that models and skeleton files share. Positions are in the file's axes: x forward, y left, z up.

namespace veldra::formats {

/// One animation of a model or skeleton. Times are milliseconds.
struct M2Sequence {
    /// Flag: the keys lie in the file itself, not in an .anim file.
    static constexpr std::uint32_t keys_in_file = 0x20;
    /// Flag: the entry stands for the one at `alias_next`.
    static constexpr std::uint32_t alias = 0x40;

    std::uint16_t id = 0;
    std::uint16_t variation_index = 0;
    std::uint32_t duration = 0;
    float move_speed = 0;
    std::uint32_t flags = 0;
    std::int16_t frequency = 0;
    std::uint32_t replay_min = 0;
    std::uint32_t replay_max = 0;
    std::uint16_t blend_time_in = 0;
    std::uint16_t blend_time_out = 0;
    glm::vec3 bounds_min{0};
    glm::vec3 bounds_max{0};
    float bounds_radius = 0;
    /// -1 for none.
    std::int16_t variation_next = -1;
    std::uint16_t alias_next = 0;
};

struct M2Vertex {
    glm::vec3 position{0};
    std::array<std::uint8_t, 4> bone_weights{};
    std::array<std::uint8_t, 4> bone_indices{};
    glm::vec3 normal{0};
    glm::vec2 uv{0};
    glm::vec2 uv2{0};
};

struct M2Texture {
    static constexpr std::uint32_t wrap_u = 0x1;
    static constexpr std::uint32_t wrap_v = 0x2;

    /// 0 for a texture that the model names itself; any other kind is a slot that the model's user fills.
    std::uint32_t kind = 0;
    std::uint32_t flags = 0;
    /// 0 when the file names none.
    std::uint32_t file_data_id = 0;
};

struct M2Material {
    std::uint16_t flags = 0;
    std::uint16_t blend_mode = 0;
};

/// A point on a bone where items, riders and effects hang.
struct M2Attachment {
    std::uint32_t id = 0;
    std::uint16_t bone = 0;
    glm::vec3 position{0};
};

/// Names the .anim file that holds the keys of one sequence.
struct AnimFileId {
    std::uint16_t animation_id = 0;
    std::uint16_t variation_index = 0;
    std::uint32_t file_data_id = 0;
};

/// Factors on the colour and the opacity of one emitter's particles.
struct ExtendedParticle {
    float color_multiplier = 1;
    float alpha_multiplier = 1;
};

} // namespace veldra::formats
