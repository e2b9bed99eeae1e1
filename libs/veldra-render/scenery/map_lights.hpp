#pragma once

#include "veldra-engine/app/app.hpp"

namespace veldra::render {

/// Component: one of a fixed pool of point lights. It is hidden while it stands for none of the map's lights.
struct WorldLight {};

/// Keeps the pool on those of the map's lamps and fires that are nearest to the lit orbit camera.
struct MapLightsPlugin {
    void build(App& app);
};

} // namespace veldra::render
