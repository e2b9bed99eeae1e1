#pragma once

#include "veldra-base/math.hpp"
#include "veldra-render/materials/gpu_arena.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace veldra::render {

/// Resource: the skinning matrices of all models, from the bind pose to the posed place in model space.
/// A fresh block holds identities, and so draws the bind pose.
using BonePalette = GpuArena<Mat4>;

/// The block of the palette with which one model, or one piece on its skeleton, is drawn.
struct PaletteSlot {
    /// One per element of the block.
    std::shared_ptr<const std::vector<Mat4>> inverse_binds;
    /// For each element, the bone of the animated skeleton that drives it. Empty is one to one.
    std::vector<std::uint16_t> bone_map{};
    /// The block's start, which is the `MeshTag` of the batches.
    std::uint32_t offset = 0;

    std::uint32_t size() const { return static_cast<std::uint32_t>(inverse_binds->size()); }
};

/// Works out the slot's elements. One whose bone is missing keeps its value.
void fill_palette_slot(const PaletteSlot& slot, std::span<const Mat4> bones, std::span<Mat4> elements);

} // namespace veldra::render
