#pragma once

#include "veldra-data/liquid.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"

#include <cstdint>
#include <optional>

namespace veldra::formats {
struct LiquidInstance;
struct McnkChunk;
struct WmoLiquid;
} // namespace veldra::formats

namespace veldra::render {

/// A piece of a lake, a sea or a lava stream, ready to be spawned. The mesh's colours tell the depth below it. It has
/// no normals: the liquid's shaders read none, and each vertex would carry one to the device for nothing.
struct LiquidSurface {
    Mesh mesh;
    data::LiquidTypeInfo type;
    /// A terrain's liquid has a piece for each chunk, in world space; a building's has none and is culled whole.
    MeshPieces pieces{.pieces = {}, .culls_beyond_far_plane = false};
};

/// One liquid layer of a terrain chunk, in world space. Nothing if none of its cells is wet.
std::optional<Mesh> liquid_instance_mesh(const formats::LiquidInstance& liquid, const formats::McnkChunk& chunk,
                                         std::uint32_t vertex_format);

/// The liquid of a building's group, in the building's space. Nothing if none of its tiles is wet.
std::optional<Mesh> wmo_liquid_mesh(const formats::WmoLiquid& liquid);

/// A corner of the tiles of a building's liquid, in the building's space.
Vec3 wmo_liquid_vertex(const formats::WmoLiquid& liquid, std::size_t column, std::size_t row);

} // namespace veldra::render
