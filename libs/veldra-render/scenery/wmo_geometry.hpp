#pragma once

#include "veldra-engine/render/mesh.hpp"
#include "veldra-render/actors/collision/triangle.hpp"
#include "veldra-render/scenery/wmo.hpp"

// All results are in engine axes, relative to the building. Safe from any thread.

namespace veldra::render {

/// The batches of one material in one corner of a building, whichever groups they come from.
struct WmoSurface {
    /// Its colours hold the baked light, and in their alpha the share of the first texture layer.
    Mesh mesh;
    /// Into the root's materials; it may lie beyond them.
    std::uint16_t material = 0;
    bool interior = false;
};

/// Leaves out the batches that point beyond their group's lists.
std::vector<WmoSurface> wmo_surfaces(const WmoData& wmo);

/// The triangles that stop units and cameras.
std::vector<Triangle> wmo_collision_triangles(const WmoData& wmo);

} // namespace veldra::render
