#pragma once

#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/scene/visibility.hpp"
#include "veldra-formats/wmo/group.hpp"
#include "veldra-formats/wmo/root.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veldra {
class App;
}

namespace veldra::render {

/// Component: asks for a building (world map object) below this entity. It is answered with `WmoSpawned`, or with
/// `ModelFailed` and another attempt.
struct WmoRequest {
    using Requires = Required<Transform, Visibility>;

    /// The FileDataID of the root file.
    std::uint32_t fdid = 0;
    /// The sets of decoration to spawn besides set 0.
    std::vector<std::size_t> doodad_sets{};
};

/// A building as its files describe it, in their axes.
struct WmoData {
    formats::WmoRoot root;
    /// One per group of the root; nothing for one that could not be read.
    std::vector<std::optional<formats::WmoGroup>> groups;
    /// From the listfile.
    std::optional<std::string> name;
    std::uint32_t fdid = 0;
};

/// Component of a requester whose building stands.
struct WmoSpawned {
    /// Its child, which has the `Collider` and carries the meshes, liquids and decoration.
    Entity root;
    std::shared_ptr<const WmoData> data;
};

/// Serves `WmoRequest`.
struct WmoPlugin {
    void build(App& app);
};

} // namespace veldra::render
