#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

struct WmoMaterial {
    std::uint32_t flags = 0;
    std::uint32_t shader = 0;
    std::uint32_t blend_mode = 0;
    /// FileDataIDs, 0 for none.
    std::uint32_t texture1 = 0;
    std::uint32_t texture2 = 0;
    std::uint32_t texture3 = 0;
    std::uint32_t color = 0;
};

struct WmoGroupInfo {
    std::uint32_t flags = 0;
    glm::vec3 bbox_min{0};
    glm::vec3 bbox_max{0};
};

/// A run of the root's doodads; the range has not been checked.
struct WmoDoodadSet {
    std::string name;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// A model placed inside a building.
struct WmoDoodad {
    /// Of unit length.
    glm::quat rotation{1, 0, 0, 0};
    /// 0 when the file names no model.
    std::uint32_t file_id = 0;
    glm::vec3 position{0};
    float scale = 1;
};

/// The root file of a building (world map object). Its geometry lies in one file per group.
struct WmoRoot {
    std::vector<WmoMaterial> materials;
    std::vector<WmoGroupInfo> group_infos;
    /// The most detailed level only, in the order of `group_infos`.
    std::vector<std::uint32_t> group_file_ids;
    std::vector<WmoDoodadSet> doodad_sets;
    std::vector<WmoDoodad> doodads;
    std::uint32_t flags = 0;
    /// 0xAARRGGBB.
    std::uint32_t ambient_color = 0;
    glm::vec3 bbox_min{0};
    glm::vec3 bbox_max{0};

    static Parsed<WmoRoot> parse(ByteView bytes);
};

} // namespace veldra::formats
