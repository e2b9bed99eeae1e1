#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

struct LgtPointLight {
    /// Index into the file's `mlta`.
    std::optional<std::uint16_t> mlta_index;
    std::uint32_t id = 0;
    /// Red, green and blue from 0 to 1.
    glm::vec3 color{0};
    /// World coordinates, z up.
    glm::vec3 position{0};
    float attenuation_start = 0;
    float attenuation_end = 0;
    float intensity = 0;
    std::int16_t tile_x = 0;
    std::int16_t tile_y = 0;
};

struct LgtSpotLight : LgtPointLight {
    /// The cone, as stored.
    std::array<float, 6> spot_values{};
};

/// The lights placed on a map: its "_lgt.wdt" file.
struct LgtFile {
    std::vector<LgtPointLight> point_lights;
    std::vector<LgtSpotLight> spot_lights;
    /// As stored.
    std::vector<std::array<std::uint32_t, 3>> mlta;
    std::vector<std::uint32_t> mtex;

    static Parsed<LgtFile> parse(ByteView bytes);
};

} // namespace veldra::formats
