#include "veldra-engine/gpu/memory.hpp"

#include "veldra-base/os/system_info.hpp"

#include <algorithm>

namespace veldra::gpu {
namespace {

/// Drivers allow about 4,000 allocations, so the blocks of images and buffers must be large; each partly used one
/// wastes up to this much.
constexpr VkDeviceSize block_bytes = 32 << 20;

/// Images and buffers this large or larger are each an allocation of their own, a few dozen at most: the title's
/// pictures and the cameras' targets. Freed, the memory goes back to the driver at once, where in a shared block it
/// would stay held (on a software device, the process's) until something of a fitting size came to take its place.
constexpr VkDeviceSize own_allocation_bytes = 2 << 20;

bool is_mapped(MemoryUse use) {
    return use == MemoryUse::Upload || use == MemoryUse::Download;
}

} // namespace

MemoryAllocator::MemoryAllocator(VkPhysicalDevice adapter, VkDevice device, Releaser& releaser, bool stages_buffers)
    : device_(device), releaser_(releaser), stages_buffers_(stages_buffers) {
    vkGetPhysicalDeviceMemoryProperties(adapter, &properties_);
    VkPhysicalDeviceProperties adapter_properties;
    vkGetPhysicalDeviceProperties(adapter, &adapter_properties);
    software_ = adapter_properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
}

MemoryAllocator::Allocation MemoryAllocator::allocate(const VkMemoryRequirements& needs, MemoryUse use) {
    const auto part_of = [&](const Block& block, VkDeviceSize offset) {
        return Allocation{block.memory, offset, needs.size, block.mapped ? block.mapped + offset : nullptr,
                          block.writable ? block.writable + offset : nullptr};
    };
    const std::uint32_t type = choose_type(needs.memoryTypeBits, use);
    // The few staging and read-back buffers are each an allocation of their own: one that a loading frame asks for
    // is given back with it, where a shared block would stay as large as the largest burst. On a software device
    // these bytes are the process's own.
    const bool shared = !is_mapped(use) && needs.size < own_allocation_bytes;
    for (Block& block : blocks_) {
        if (!shared) break;
        if (!block.shared || block.type != type || block.use != use) continue;
        if (const auto offset = block.ranges.allocate(needs.size, needs.alignment)) return part_of(block, *offset);
    }
    Block& block = add_block(type, use, shared ? block_bytes : needs.size);
    block.shared = shared;
    return part_of(block, *block.ranges.allocate(needs.size, needs.alignment));
}

void MemoryAllocator::free(const Allocation& allocation) {
    const auto block = std::ranges::find(blocks_, allocation.memory, &Block::memory);
    if (block == blocks_.end()) return;
    const auto [gap, gap_size] = block->ranges.free(allocation.offset, allocation.size);
    if (block->ranges.used() > 0) {
        // On a software device, what the title or a site let go stayed resident until something of a fitting size
        // took its place.
        if (block->host) os::discard_pages(block->host + gap, gap_size);
        return;
    }
    releaser_.release([device = device_, memory = block->memory] { vkFreeMemory(device, memory, nullptr); });
    blocks_.erase(block);
}

VkDeviceSize MemoryAllocator::used() const {
    VkDeviceSize sum = 0;
    for (const Block& block : blocks_)
        sum += block.ranges.used();
    return sum;
}

VkDeviceSize MemoryAllocator::reserved() const {
    VkDeviceSize sum = 0;
    for (const Block& block : blocks_)
        sum += block.ranges.capacity();
    return sum;
}

bool MemoryAllocator::is_writable(std::uint32_t allowed_types, MemoryUse use) const {
    return is_writable_type(choose_type(allowed_types, use), use);
}

bool MemoryAllocator::is_writable_type(std::uint32_t type, MemoryUse use) const {
    // Long-lived buffers that the processor may write without a copy or a flush.
    constexpr VkMemoryPropertyFlags coherent =
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    return use == MemoryUse::Buffer && !stages_buffers_ &&
           (properties_.memoryTypes[type].propertyFlags & coherent) == coherent;
}

std::uint32_t MemoryAllocator::choose_type(std::uint32_t allowed_types, MemoryUse use) const {
    constexpr VkMemoryPropertyFlags mappable =
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    const VkMemoryPropertyFlags required = is_mapped(use) ? mappable : 0;
    VkMemoryPropertyFlags preferred = required;
    if (use == MemoryUse::Download) preferred |= VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
    if (!is_mapped(use)) preferred |= VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;

    for (const VkMemoryPropertyFlags wanted : {preferred, required}) {
        for (std::uint32_t type = 0; type < properties_.memoryTypeCount; ++type) {
            if ((allowed_types >> type & 1) && (properties_.memoryTypes[type].propertyFlags & wanted) == wanted)
                return type;
        }
    }
    throw DeviceFailure{{RenderErrorKind::Internal, "the device has no suitable kind of memory"}};
}

MemoryAllocator::Block& MemoryAllocator::add_block(std::uint32_t type, MemoryUse use, VkDeviceSize size) {
    const VkMemoryAllocateInfo info{
        .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, .allocationSize = size, .memoryTypeIndex = type};
    VkDeviceMemory memory = VK_NULL_HANDLE;
    check(vkAllocateMemory(device_, &info, nullptr, &memory), "allocating graphics memory");
    void* mapped = nullptr;
    const VkMemoryPropertyFlags flags = properties_.memoryTypes[type].propertyFlags;
    const bool host_visible = flags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
    const bool writable = is_writable_type(type, use);
    if (is_mapped(use) || (software_ && host_visible) || writable)
        check(vkMapMemory(device_, memory, 0, size, 0, &mapped), "mapping graphics memory");
    auto* const bytes = static_cast<std::uint8_t*>(mapped);
    return blocks_.emplace_back(Block{memory, type, use, is_mapped(use) ? bytes : nullptr, software_ ? bytes : nullptr,
                                      writable ? bytes : nullptr, RangeAllocator(size)});
}

} // namespace veldra::gpu
