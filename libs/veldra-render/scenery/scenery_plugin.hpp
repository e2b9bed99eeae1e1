#pragma once

#include "veldra-engine/app/app.hpp"

namespace veldra::render {

/// The world around a course: terrain, buildings, liquids, sky, light and weather. See docs/scenery.md.
struct SceneryPlugin {
    void build(App& app);
};

} // namespace veldra::render
