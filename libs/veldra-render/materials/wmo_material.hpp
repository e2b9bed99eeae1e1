#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/render/material.hpp"

#include <cstdint>

namespace veldra::formats {
struct WmoMaterial;
}

namespace veldra::render {

struct WmoParams {
    /// Chooses the texture coordinates.
    std::uint32_t vertex_shader = 0;
    /// Chooses how the layers combine.
    std::uint32_t pixel_shader = 0;
    /// As stored: 0 opaque, 1 alpha key, 2 alpha, 3 add.
    std::uint32_t blend_mode = 0;
    /// The cut-off of the alpha key.
    float alpha_test = 0.0f;
};

/// The material of a building's batch. The mesh's colours hold the baked light, and in their alpha the share of the
/// first layer. An unlit one shows that light plus the point lights' diffuse light.
struct WmoMaterial {
    StandardMaterial base{};
    WmoParams params{};
    /// An empty one is opaque white.
    Handle<Image> texture1{};
    Handle<Image> texture2{};
    Handle<Image> texture3{};
    /// Leave it empty: `SeeThrough` fills it in once there is something to keep in sight.
    Handle<StorageBuffer> see{};

    MaterialDescription describe() const;
};

/// The material for a record of a building's root file; a plain white one for null. `images` are by FileDataID.
WmoMaterial wmo_material(const formats::WmoMaterial* record, bool interior,
                         const HashMap<std::uint32_t, Handle<Image>>& images);

} // namespace veldra::render
