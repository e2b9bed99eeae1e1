#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

/// A model or building placed on a terrain tile.
struct AdtPlacement {
    /// A FileDataID, or a path in the listfile's spelling that the caller has to look up.
    std::variant<std::uint32_t, std::string> file;
    /// As stored: y up, counted from the map's corner.
    glm::vec3 position{0};
    /// Degrees, as stored.
    glm::vec3 rotation{0};
    float scale = 1;
    /// Always 0 for a model.
    std::uint16_t doodad_set = 0;
};

/// The "_obj0" file of a terrain tile. Placements keep the file's order; one whose name cannot be found is left out.
struct AdtObjects {
    std::vector<AdtPlacement> doodads;
    std::vector<AdtPlacement> wmos;

    static Parsed<AdtObjects> parse(ByteView bytes);
};

} // namespace veldra::formats
