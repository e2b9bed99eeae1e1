#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-render/materials/gpu_arena.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace veldra::render {

struct M2Material;

/// Resource: the figures to keep in sight. Models and buildings are cut away in a cone from the camera to each.
///
/// The cut is compiled into their shaders only from the first frame with a target on, so it costs nothing until then.
struct SeeThrough {
    /// A place in the world, and in w the radius kept clear around it. Only the first 15 count.
    std::vector<Vec4> targets;
    /// The cones' apex; without one, the active camera of the lowest order.
    std::optional<Entity> camera;
};

/// Component of a figure's root: no batch below it is ever cut away.
struct KeepWhole {};

/// Resource: for a material, its copy that is never cut. The copy follows its source, and goes with it.
struct WholeMaterials {
    HashMap<AssetId, Handle<M2Material>> copies;
};

/// The first holds the apex and the number of targets; the targets follow.
struct SeeItem {
    Vec4 value;
};

inline constexpr std::uint32_t see_item_count = 16;

using SeeArena = GpuArena<SeeItem>;

/// Adds the resources above and their systems. Part of `MaterialsPlugin`.
void see_through_setup(App& app);

} // namespace veldra::render
