/*
 * Turns a skeleton's animated bones into the skinning matrices of one palette block.
 */
#include "veldra-render/materials/bone_palette.hpp"

#include <algorithm>

namespace veldra::render {

void fill_palette_slot(const PaletteSlot& slot, std::span<const Mat4> bones, std::span<Mat4> elements) {
    const std::vector<Mat4>& inverse_binds = *slot.inverse_binds;
    for (std::size_t i = 0; i < std::min(inverse_binds.size(), elements.size()); ++i) {
        // Elements past the end of `bone_map` use their own index: the map {4} gives bones 4, 1,
        // 2.
        const std::size_t bone = i < slot.bone_map.size() ? slot.bone_map[i] : i;
        if (bone < bones.size()) elements[i] = bones[bone] * inverse_binds[i];
    }
}

} // namespace veldra::render
