#pragma once

#include "veldra-engine/gpu/buffer.hpp"

#include <memory>
#include <span>
#include <variant>

namespace veldra::gpu {

struct TextureBinding {
    VkImageView view = VK_NULL_HANDLE;
    VkSampler sampler = VK_NULL_HANDLE;

    bool operator==(const TextureBinding&) const = default;
};

using Descriptor = std::variant<BufferSlice, TextureBinding>;

/// Returns to its layout's stock once no frame in flight uses it, so one may be dropped right after it is bound.
struct DescriptorSet {
    VkDescriptorSet handle = VK_NULL_HANDLE;
    Lease lease;

    /// `offsets` are those of the set's dynamic buffers, in the order of their bindings.
    void bind(VkCommandBuffer commands, VkPipelineLayout layout, std::uint32_t index,
              std::span<const std::uint32_t> offsets = {}) const {
        vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, layout, index, 1, &handle, count_of(offsets),
                                offsets.data());
    }
};

/// A layout of descriptor sets, and the stock of sets that have it.
class DescriptorLayout {
public:
    struct Binding {
        VkDescriptorType type;
        std::uint32_t count = 1;
        VkShaderStageFlags stages = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT;
    };

    /// The bindings are numbered from 0.
    DescriptorLayout(Device& device, std::vector<Binding> bindings);

    VkDescriptorSetLayout handle() const { return layout_; }

    /// A set that holds `descriptors`: one for each array element of each binding, in order.
    DescriptorSet make_set(std::span<const Descriptor> descriptors);

private:
    void restock();

    Device& device_;
    std::vector<Binding> bindings_;
    Owned<VkDescriptorSetLayout> layout_;
    std::vector<Owned<VkDescriptorPool>> pools_;
    /// Shared with retired sets, which may outlast the layout.
    std::shared_ptr<std::vector<VkDescriptorSet>> stock_ = std::make_shared<std::vector<VkDescriptorSet>>();
};

} // namespace veldra::gpu
