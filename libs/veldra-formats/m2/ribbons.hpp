#pragma once

#include <cstdint>
#include <vector>

#include "veldra-formats/m2/array.hpp"
#include "veldra-formats/m2/track.hpp"

namespace veldra::formats {

/// A trail behind a point that follows a bone.
struct RibbonEmitter {
    static constexpr std::size_t stored_size = 176;

    std::uint32_t id = 0;
    std::uint16_t bone = 0;
    glm::vec3 position{0};
    std::vector<std::uint16_t> texture_indices;
    std::vector<std::uint16_t> material_indices;
    /// Channels run from 0 to 1.
    M2Track<glm::vec3> color;
    M2Track<float> alpha;
    M2Track<float> height_above;
    M2Track<float> height_below;
    float edges_per_second = 0;
    /// Seconds.
    float edge_lifetime = 0;
    float gravity = 0;
    /// The texture's grid of cells; never 0.
    std::uint16_t tile_rows = 1;
    std::uint16_t tile_columns = 1;
    M2Track<std::int16_t> texture_slot;
    M2Track<std::uint8_t> visibility;
};

/// Decodes `records`, an array inside the context's data. `M2File::ribbon_emitters` locates it first.
Parsed<std::vector<RibbonEmitter>> read_ribbon_emitters(const TrackContext& context, const M2Array& records);

} // namespace veldra::formats
