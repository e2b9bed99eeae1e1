#pragma once

#include "veldra-render/scenery/scenery_assets.hpp"
#include "veldra-render/scenery/wmo_geometry.hpp"

namespace veldra::render {

/// A building with all its costly work done, so that the main thread has only to hand the pieces over.
struct PreparedWmo {
    WmoData data;
    /// Its listfile path, or "WMO" and its FileDataID.
    std::string display_name;
    TextureImagesByFile textures;
    std::vector<WmoSurface> surfaces;
    std::vector<LiquidSurface> liquids;
    std::vector<Triangle> collision;
};

/// Fails only without the root file. Groups, textures and liquid types that are missing are logged and left out.
/// Safe from any thread.
Loaded<PreparedWmo> load_wmo(const Install& install, std::uint32_t fdid);

} // namespace veldra::render
