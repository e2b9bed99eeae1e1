#pragma once

#include "veldra-engine/gpu/images.hpp"

namespace veldra {
struct UiDrawList;
}

namespace veldra::gpu {

/// Paints an interface into a pass of `format` on `target` that has y pointing down and no multisampling; the pass's
/// depth, if it has one, is neither tested nor written.
void record_interface(Context& context, GpuImages& images, const UiDrawList& list, const Texture& target,
                      const PassFormat& format = {.color = target_format});

} // namespace veldra::gpu
