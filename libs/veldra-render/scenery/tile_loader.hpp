#pragma once

#include "veldra-data/liquid.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-formats/adt/objects.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"
#include "veldra-render/scenery/terrain.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"
#include "veldra-render/scenery/terrain_textures.hpp"

// Everything here is safe from any thread.

namespace veldra::render {

/// A model or building that a tile names.
struct Placement {
    std::uint32_t file = 0;
    /// In world space.
    Transform transform;
    std::uint16_t doodad_set = 0;
};

/// All that the files and tables say of one terrain tile.
struct TileData {
    formats::AdtRoot root;
    formats::AdtTextures textures;
    std::vector<Placement> doodads;
    std::vector<Placement> wmos;
    /// By FileDataID: those that could be read, but not those that serve only in `layer_textures`.
    HashMap<std::uint32_t, DecodedTexture> images;
    /// Layers whose colour and height could be joined, on a map with height textures.
    LayerTextures layer_textures;
    AverageColours colours;
    /// By `LiquidInstance::liquid_type`; nothing for a type that the tables lack.
    HashMap<std::uint16_t, std::optional<data::LiquidTypeInfo>> liquid_types;
    /// By `LiquidInstance::liquid_object`.
    HashMap<std::uint16_t, std::uint8_t> liquid_formats;
    bool height_textured = false;
};

/// "world/maps/x/x", with which the paths of all the map's files begin.
std::string map_path_stem(std::string_view map);

/// Fails without the map's table, the ground or its texture layers. Objects, textures and liquid types that are missing
/// are logged and left out.
Loaded<TileData> load_tile(const Install& install, const TerrainRequest& request);

/// Estimated from a small mip level, without decompressing it. Nothing for a texture without texels.
std::optional<Rgb8> average_colour(const DecodedTexture& texture);

/// Where a tile's placement stands in the world.
Transform placement_transform(const formats::AdtPlacement& placement);

} // namespace veldra::render
