#include "veldra-render/scenery/terrain_grid.hpp"

#include "veldra-formats/adt/grid.hpp"

#include <cmath>

namespace veldra::render {
namespace {

/// A terrain cell's true width, of which `terrain_cell_size` is the nearest float. The map's centre is a corner of
/// the grid of cells.
constexpr double exact_cell_size = 25.0 / 6.0;
/// A chunk's corner this close to a corner of the grid lies on it; farther, the file placed it elsewhere.
constexpr double grid_tolerance = 0.01;

} // namespace

float terrain_grid_line(float corner, float cells) {
    const double from_centre = -static_cast<double>(corner) / exact_cell_size;
    const double nearest = std::round(from_centre);
    if (std::abs(from_centre - nearest) * exact_cell_size > grid_tolerance)
        return corner - cells * formats::terrain_cell_size;
    return static_cast<float>(-(nearest + cells) * exact_cell_size);
}

} // namespace veldra::render
