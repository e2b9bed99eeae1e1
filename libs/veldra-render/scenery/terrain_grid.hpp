#pragma once

// Where the lines of the map's grid of terrain cells lie, for every chunk that shares them.

namespace veldra::render {

/// The world x or y of the line `cells` cells beyond a chunk's corner coordinate `corner`, towards smaller
/// coordinates. Neighbouring chunks get the same bits for a line that they share, where stepping from each one's corner
/// in floats may differ in the last bit, and the gap between the two surfaces shows as a dotted line of pixels. A
/// corner that the file puts off the grid is stepped from as it stands.
float terrain_grid_line(float corner, float cells);

} // namespace veldra::render
