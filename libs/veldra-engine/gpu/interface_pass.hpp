#pragma once

#include "veldra-engine/gpu/images.hpp"

namespace veldra {
struct UiDrawList;
}

namespace veldra::gpu {

/// Paints an interface into a pass on `target` that has y pointing down and neither depth nor multisampling.
void record_interface(Context& context, GpuImages& images, const UiDrawList& list, const Texture& target);

} // namespace veldra::gpu
