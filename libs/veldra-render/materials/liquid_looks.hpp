#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-render/materials/liquid_material.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace veldra::data {
struct LiquidTypeInfo;
}

namespace veldra::render {

struct Install;

/// `LiquidTypeInfo::sound_bank`. Any other value looks like water.
enum class LiquidKind : std::uint8_t { Water, Ocean, Magma, Slime };

/// The material of one type of liquid, and the frames that it plays.
struct LiquidLook {
    Handle<LiquidMaterial> material;
    LiquidKind kind = LiquidKind::Water;
    std::optional<Task<std::vector<Image>>> loading{};
    std::vector<Handle<Image>> frames{};
    std::optional<std::size_t> shown{};
};

/// Resource: how water looks now, and the materials of all liquids met so far.
struct LiquidLooks {
    WaterLook water;
    WaterLook ocean;
    /// By the id of the liquid's type.
    HashMap<std::uint32_t, LiquidLook> materials;
};

/// The material that all surfaces of this type share. The first call starts loading its frames.
Handle<LiquidMaterial> liquid_material(LiquidLooks& looks, const data::LiquidTypeInfo& type,
                                       Assets<LiquidMaterial>& materials, const Install& install);

/// Repaints water and ocean, unless they look like this already.
void refresh_water_looks(LiquidLooks& looks, Assets<LiquidMaterial>& materials, const WaterLook& water,
                         const WaterLook& ocean);

/// System: takes in the frames that have loaded, and plays them.
void animate_liquids(const GameClock& clock, LiquidLooks& looks, Mut<Assets<Image>> images,
                     Assets<LiquidMaterial>& materials);

} // namespace veldra::render
