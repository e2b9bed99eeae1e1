#pragma once

#include "veldra-engine/gpu/texture.hpp"

#include <optional>

namespace veldra::gpu {

struct PassTargets {
    Texture* color = nullptr;
    /// Receives the mean of `color`'s samples when the pass ends.
    Texture* resolve = nullptr;
    Texture* depth = nullptr;
    /// The one layer of an array `depth` that is drawn.
    std::optional<std::uint32_t> depth_layer;
    /// In linear light, premultiplied. Without one, the colour attachment keeps its pixels.
    std::optional<Vec4> clear_color;
    bool clears_depth = true;
    /// Clip space has y up, as the world has; the interface counts downwards.
    bool y_is_up = true;
};

/// Puts the whole of a pass's targets of `size` in view, with no culling, as a pass starts.
void view_whole_target(VkCommandBuffer commands, UVec2 size, bool y_is_up);

/// A rendering pass, from its start to the end of the scope. It starts with the whole target in view and no culling,
/// and, where `device` lets a command buffer set it ahead of any pipeline (`Device::sets_samples`), with its targets'
/// sample count.
class Pass {
public:
    Pass(const Device& device, VkCommandBuffer commands, const PassTargets& targets);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass() { vkCmdEndRendering(commands_); }

private:
    VkCommandBuffer commands_;
};

} // namespace veldra::gpu
