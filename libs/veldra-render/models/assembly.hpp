#pragma once

#include "veldra-render/models/install.hpp"
#include "veldra-render/models/model_data.hpp"

#include <cstdint>

// From files and table rows to `M2Data`. These block, touch no world, and are safe from any thread.
// A texture or an .anim file that is lost costs only a warning.

namespace veldra::render {

Loaded<M2Data> assemble_m2(const casc::CascStorage& storage, const TextureCacheFolder& cache, std::uint32_t file,
                           const M2Options& options = {});

/// The model of a `CreatureDisplayInfo` row, in its skins, geosets and scale.
Loaded<M2Data> assemble_creature_display(const Install& install, std::uint32_t display_id);

/// The first model of an `ItemDisplayInfo` row.
Loaded<M2Data> assemble_item_display(const Install& install, std::uint32_t display_id);

} // namespace veldra::render
