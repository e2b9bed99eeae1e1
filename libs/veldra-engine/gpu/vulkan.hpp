#pragma once

#include "veldra-engine/render/status.hpp"

#include <string_view>
#include <vector>

#include <volk.h>

namespace veldra::gpu {

/// Thrown by a failed Vulkan call. No frame can be finished after one, so it unwinds to the renderer's entry points,
/// which return it as a value.
struct DeviceFailure {
    RenderError error;
};

/// Throws `DeviceFailure` when `result` is an error; `action` says what was being done.
void check(VkResult result, std::string_view action);

/// The whole answer of a Vulkan query that is first asked for its count.
template <class Element, class Query, class... Arguments>
std::vector<Element> enumerate(Query query, Arguments... arguments) {
    std::uint32_t count = 0;
    query(arguments..., &count, nullptr);
    std::vector<Element> elements(count);
    query(arguments..., &count, elements.data());
    elements.resize(count);
    return elements;
}

/// The length of a list in the type that Vulkan counts in.
constexpr std::uint32_t count_of(const auto& list) {
    return static_cast<std::uint32_t>(std::size(list));
}

constexpr VkDeviceSize align_up(VkDeviceSize value, VkDeviceSize alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

/// Makes the accesses of earlier commands, in this or an earlier frame, complete before those of later ones.
void memory_barrier(VkCommandBuffer commands, VkPipelineStageFlags2 after_stages, VkAccessFlags2 after_access,
                    VkPipelineStageFlags2 before_stages, VkAccessFlags2 before_access);

} // namespace veldra::gpu
