/*
 * Serves descriptor sets from a stock that is filled 128 at a time, so that most calls of make_set
 * allocate nothing from Vulkan. make_set takes a set from the stock, writes all its bindings anew
 * and hands it out with a lease; when the lease ends and the device runs what was retired, the set
 * goes back to the stock. Pools are neither reset nor freed one by one, but stay with the layout,
 * which gains another whenever the stock runs dry.
 */
#include "veldra-engine/gpu/descriptors.hpp"

namespace veldra::gpu {
namespace {

constexpr std::uint32_t sets_per_pool = 128;

} // namespace

DescriptorLayout::DescriptorLayout(Device& device, std::vector<Binding> bindings)
    : device_(device), bindings_(std::move(bindings)) {
    std::vector<VkDescriptorSetLayoutBinding> entries;
    entries.reserve(bindings_.size());
    for (const Binding& binding : bindings_) {
        // The count is read before the entry is added, so the first binding gets number 0, the
        // second 1.
        entries.push_back({count_of(entries), binding.type, binding.count, binding.stages});
    }
    layout_ = {device, vkCreateDescriptorSetLayout, vkDestroyDescriptorSetLayout,
               VkDescriptorSetLayoutCreateInfo{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
                                               .bindingCount = count_of(entries),
                                               .pBindings = entries.data()}};
}

// Needs as many descriptors as the counts of the bindings add up to, each of the kind its binding
// has; neither is checked here.
DescriptorSet DescriptorLayout::make_set(std::span<const Descriptor> descriptors) {
    if (stock_->empty()) restock();
    const VkDescriptorSet set = stock_->back();
    stock_->pop_back();

    // Both arrays are as long as the descriptors, so one index serves either kind. The slot of the
    // other kind stays zeroed, and Vulkan reads only the array that suits the binding's type.
    std::vector<VkDescriptorBufferInfo> buffers(descriptors.size());
    std::vector<VkDescriptorImageInfo> images(descriptors.size());
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        if (const auto* slice = std::get_if<BufferSlice>(&descriptors[i])) {
            buffers[i] = {slice->buffer, slice->offset, slice->size};
        } else {
            const auto& texture = std::get<TextureBinding>(descriptors[i]);
            images[i] = {texture.sampler, texture.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
        }
    }
    std::vector<VkWriteDescriptorSet> writes;
    // With counts of 1, 4 and 1, the bindings 0, 1 and 2 start at descriptors 0, 1 and 5.
    for (std::size_t first = 0; const Binding& binding : bindings_) {
        writes.push_back({.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                          .dstSet = set,
                          .dstBinding = count_of(writes),
                          .descriptorCount = binding.count,
                          .descriptorType = binding.type,
                          .pImageInfo = &images[first],
                          .pBufferInfo = &buffers[first]});
        first += binding.count;
    }
    vkUpdateDescriptorSets(device_.handle(), count_of(writes), writes.data(), 0, nullptr);
    // Only the lease brings the set back, so it is not written again while a frame in flight may
    // read it, which Vulkan forbids.
    return {set, Lease(device_, [stock = stock_, set] { stock->push_back(set); })};
}

void DescriptorLayout::restock() {
    std::vector<VkDescriptorPoolSize> sizes;
    sizes.reserve(bindings_.size());
    // A binding of 4 textures asks for 512 descriptors, enough for all 128 sets. Bindings of the
    // same type get an entry each, and Vulkan adds these up.
    for (const Binding& binding : bindings_)
        sizes.push_back({binding.type, binding.count * sets_per_pool});
    pools_.emplace_back(device_, vkCreateDescriptorPool, vkDestroyDescriptorPool,
                        VkDescriptorPoolCreateInfo{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO,
                                                   .maxSets = sets_per_pool,
                                                   .poolSizeCount = count_of(sizes),
                                                   .pPoolSizes = sizes.data()});
    // Vulkan wants one layout for each set allocated, hence the same one 128 times.
    const std::vector<VkDescriptorSetLayout> layouts(sets_per_pool, layout_);
    const VkDescriptorSetAllocateInfo info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                           .descriptorPool = pools_.back(),
                                           .descriptorSetCount = sets_per_pool,
                                           .pSetLayouts = layouts.data()};
    // Replacing the stock loses no set, since make_set restocks only when it is empty.
    std::vector<VkDescriptorSet> sets(sets_per_pool);
    check(vkAllocateDescriptorSets(device_.handle(), &info, sets.data()), "allocating descriptor sets");
    *stock_ = std::move(sets);
}

} // namespace veldra::gpu
