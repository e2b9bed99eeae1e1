#pragma once

#include "veldra-engine/render/color.hpp"
#include "veldra-engine/render/material.hpp"

namespace veldra {
class App;
}

namespace veldra::render {

/// Component: every M2 batch below the entity, now or later, turns into a translucent, glowing spirit. There is no
/// way back.
struct SpiritLook {
    Color tint;
};

/// The standard material on a mesh that stays skinned.
struct SpiritMaterial {
    StandardMaterial base;
    /// `BonePalette::buffer`.
    Handle<StorageBuffer> bones;

    MaterialDescription describe() const;
};

struct SpiritLookPlugin {
    void build(App& app);
};

} // namespace veldra::render
