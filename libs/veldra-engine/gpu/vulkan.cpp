/*
 * Holds the shared error check and memory barrier for Vulkan calls, and the one compiled copy of
 * volk's function pointers. The define must come before the header that includes volk, and in no
 * other source file, or the linker finds duplicates.
 */
#define VOLK_IMPLEMENTATION
#include "veldra-engine/gpu/vulkan.hpp"

#include <fmt/format.h>

namespace veldra::gpu {
namespace {

RenderErrorKind kind_of(VkResult result) {
    switch (result) {
    case VK_ERROR_OUT_OF_HOST_MEMORY:
    case VK_ERROR_OUT_OF_DEVICE_MEMORY: return RenderErrorKind::OutOfMemory;
    case VK_ERROR_DEVICE_LOST: return RenderErrorKind::DeviceLost;
    default: return RenderErrorKind::Internal;
    }
}

} // namespace

void check(VkResult result, std::string_view action) {
    // Vulkan's errors are negative. Positive codes such as `VK_INCOMPLETE` or `VK_SUBOPTIMAL_KHR`
    // pass silently, so a caller that cares must look at the result itself.
    if (result >= VK_SUCCESS) return;
    throw DeviceFailure{
        {kind_of(result), fmt::format("{} failed with Vulkan error {}", action, static_cast<int>(result))}};
}

void memory_barrier(VkCommandBuffer commands, VkPipelineStageFlags2 after_stages, VkAccessFlags2 after_access,
                    VkPipelineStageFlags2 before_stages, VkAccessFlags2 before_access) {
    // A global barrier: it covers all memory but changes no image's layout.
    const VkMemoryBarrier2 barrier{.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER_2,
                                   .srcStageMask = after_stages,
                                   .srcAccessMask = after_access,
                                   .dstStageMask = before_stages,
                                   .dstAccessMask = before_access};
    const VkDependencyInfo dependency{
        .sType = VK_STRUCTURE_TYPE_DEPENDENCY_INFO, .memoryBarrierCount = 1, .pMemoryBarriers = &barrier};
    vkCmdPipelineBarrier2(commands, &dependency);
}

} // namespace veldra::gpu
