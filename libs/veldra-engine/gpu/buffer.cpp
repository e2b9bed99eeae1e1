#include "veldra-engine/gpu/buffer.hpp"

#include <algorithm>

namespace veldra::gpu {
namespace {

constexpr VkDeviceSize page_bytes = 16 << 20;

constexpr VkBufferUsageFlags any_use = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT |
                                       VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT |
                                       VK_BUFFER_USAGE_INDEX_BUFFER_BIT | VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;

} // namespace

Buffer::Buffer(Device& device, VkDeviceSize size, MemoryUse use)
    : buffer_(device, vkCreateBuffer, vkDestroyBuffer,
              VkBufferCreateInfo{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, .size = size, .usage = any_use}) {
    VkMemoryRequirements needs;
    vkGetBufferMemoryRequirements(device.handle(), buffer_, &needs);
    const auto allocation = device.memory().allocate(needs, use);
    memory_ = Lease(device, [&device, allocation] { device.memory().free(allocation); });
    check(vkBindBufferMemory(device.handle(), buffer_, allocation.memory, allocation.offset), "binding buffer memory");
    whole_ = {buffer_, 0, size, allocation.mapped};
}

void Buffer::free_now() {
    buffer_.destroy_now();
    memory_.end_now();
    whole_ = {};
}

BufferPool::Entry BufferPool::allocate(VkDeviceSize size, VkDeviceSize alignment) {
    const auto entry_at = [&](const Page& page, VkDeviceSize offset) {
        return Entry{page.buffer.whole().part(offset, size),
                     Lease(device_, [ranges = page.ranges, offset, size] { ranges->free(offset, size); })};
    };
    for (const Page& page : pages_) {
        if (const auto offset = page.ranges->allocate(size, alignment)) return entry_at(page, *offset);
    }
    const VkDeviceSize capacity = std::max(size, page_bytes);
    pages_.push_back({Buffer(device_, capacity, MemoryUse::Buffer), std::make_shared<RangeAllocator>(capacity)});
    return entry_at(pages_.back(), *pages_.back().ranges->allocate(size, alignment));
}

void BufferPool::trim() {
    pages_.remove_if([](const Page& page) { return page.ranges->used() == 0; });
}

VkDeviceSize BufferPool::spare() const {
    VkDeviceSize sum = 0;
    for (const Page& page : pages_)
        sum += page.ranges->capacity() - page.ranges->used();
    return sum;
}

} // namespace veldra::gpu
