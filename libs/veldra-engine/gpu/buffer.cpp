/*
 * Makes Vulkan buffers with their memory, and shares large ones out as slices. A `Buffer` either
 * allocates memory of its own or, through `borrow`, imports the process's pages; both hold that
 * memory by a `Lease` and describe their bytes in `whole_`. `BufferPool` cuts entries from pages,
 * each a `Buffer` paired with a range allocator, and an entry's lease returns its range.
 * `SpareBytes` touches no buffer: it only works out from which byte on `Buffer::discard` could be
 * applied.
 */
#include "veldra-engine/gpu/buffer.hpp"

#include "veldra-base/os/system_info.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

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
    // The driver may ask for more bytes than `size`, for padding or alignment, so the allocation
    // follows `needs` while `whole_` keeps the size that was asked for.
    VkMemoryRequirements needs;
    vkGetBufferMemoryRequirements(device.handle(), buffer_, &needs);
    const auto allocation = device.memory().allocate(needs, use);
    // The lease refers to the device, which must therefore outlive it.
    memory_ = Lease(device, [&device, allocation] { device.memory().free(allocation); });
    check(vkBindBufferMemory(device.handle(), buffer_, allocation.memory, allocation.offset), "binding buffer memory");
    whole_ = {buffer_, 0, size, allocation.mapped, allocation.writable};
}

std::optional<Buffer> Buffer::borrow(Device& device, std::span<const std::uint8_t> bytes) {
    const VkDeviceSize alignment = device.host_memory_alignment();
    // The masks below need `alignment` to be a power of two; zero means that nothing can be
    // borrowed.
    if (alignment == 0 || bytes.empty()) return std::nullopt;
    // The pages that hold the bytes, whole: they belong to the process as the bytes do.
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    // With an alignment of 4096, 100 bytes at address 4090 give `first` 0 and `size` 8192: both
    // pages that the bytes touch.
    const std::uintptr_t first = start & ~(alignment - 1);
    const VkDeviceSize size = (start + bytes.size() - first + alignment - 1) & ~(alignment - 1);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the device is given memory by its address
    auto* const host = reinterpret_cast<void*>(first);
    VkMemoryHostPointerPropertiesEXT fitting{.sType = VK_STRUCTURE_TYPE_MEMORY_HOST_POINTER_PROPERTIES_EXT};
    if (vkGetMemoryHostPointerPropertiesEXT(device.handle(), VK_EXTERNAL_MEMORY_HANDLE_TYPE_HOST_ALLOCATION_BIT_EXT,
                                            host, &fitting) != VK_SUCCESS) {
        return std::nullopt;
    }
    const VkExternalMemoryBufferCreateInfo external{.sType = VK_STRUCTURE_TYPE_EXTERNAL_MEMORY_BUFFER_CREATE_INFO,
                                                    .handleTypes =
                                                        VK_EXTERNAL_MEMORY_HANDLE_TYPE_HOST_ALLOCATION_BIT_EXT};
    Buffer borrowed;
    borrowed.buffer_ = Owned<VkBuffer>(device, vkCreateBuffer, vkDestroyBuffer,
                                       VkBufferCreateInfo{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
                                                          .pNext = &external,
                                                          .size = size,
                                                          .usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT});
    VkMemoryRequirements needs;
    vkGetBufferMemoryRequirements(device.handle(), borrowed.buffer_, &needs);
    // A memory type must suit both the buffer and the imported pages; the lowest such type is
    // taken below.
    const std::uint32_t types = needs.memoryTypeBits & fitting.memoryTypeBits;
    // The import covers exactly `size` bytes, so a buffer that needs more cannot be bound to it.
    if (types == 0 || needs.size > size) return std::nullopt;
    const VkImportMemoryHostPointerInfoEXT import{.sType = VK_STRUCTURE_TYPE_IMPORT_MEMORY_HOST_POINTER_INFO_EXT,
                                                  .handleType = VK_EXTERNAL_MEMORY_HANDLE_TYPE_HOST_ALLOCATION_BIT_EXT,
                                                  .pHostPointer = host};
    const VkMemoryAllocateInfo info{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                    .pNext = &import,
                                    .allocationSize = size,
                                    .memoryTypeIndex = static_cast<std::uint32_t>(std::countr_zero(types))};
    VkDeviceMemory memory = VK_NULL_HANDLE;
    if (vkAllocateMemory(device.handle(), &info, nullptr, &memory) != VK_SUCCESS) return std::nullopt;
    borrowed.memory_ = Lease(device, [&device, memory] { vkFreeMemory(device.handle(), memory, nullptr); });
    check(vkBindBufferMemory(device.handle(), borrowed.buffer_, memory, 0), "binding borrowed memory");
    // The slice starts at the bytes themselves, past whatever shares their first page.
    borrowed.whole_ = {borrowed.buffer_, start - first, bytes.size()};
    return borrowed;
}

void Buffer::discard(const Device& device, VkDeviceSize from, VkDeviceSize to) {
    to = std::min(to, whole_.size);
    // The test of `from < to` also keeps the unsigned `to - from` from wrapping when `from` lies
    // past the end.
    if (device.is_software() && whole_.mapped && from < to) os::discard_pages(whole_.mapped + from, to - from);
}

std::optional<VkDeviceSize> SpareBytes::after_use(VkDeviceSize used) {
    // Adding to `used`, rather than subtracting from `touched_`, avoids wrapping while `touched_`
    // is below the spare. With a spare of 10, three quiet uses and `touched_` at 100, uses of 40,
    // 60 and 50 return 60 at the third; a use of 90 among them would start the count again.
    if (used + kept_spare_ >= touched_) {
        touched_ = std::max(touched_, used);
        quiet_ = 0;
        quiet_most_ = 0;
        return std::nullopt;
    }
    quiet_most_ = std::max(quiet_most_, used);
    if (++quiet_ < quiet_uses_) return std::nullopt;
    touched_ = std::exchange(quiet_most_, 0);
    quiet_ = 0;
    return touched_;
}

void Buffer::free_now() {
    // The buffer goes before the memory it is bound to.
    buffer_.destroy_now();
    memory_.end_now();
    whole_ = {};
}

BufferPool::Entry BufferPool::allocate(VkDeviceSize size, VkDeviceSize alignment) {
    // The lease shares ownership of the range allocator, so it can still free its range after the
    // page or the pool is gone.
    const auto entry_at = [&](const Page& page, VkDeviceSize offset) {
        return Entry{page.buffer.whole().part(offset, size),
                     Lease(device_, [ranges = page.ranges, offset, size] { ranges->free(offset, size); })};
    };
    for (const Page& page : pages_) {
        if (const auto offset = page.ranges->allocate(size, alignment)) return entry_at(page, *offset);
    }
    // A request above `page_bytes` gets a page of exactly its own size; a smaller one leaves room
    // for later entries.
    const VkDeviceSize capacity = std::max(size, page_bytes);
    pages_.push_back({Buffer(device_, capacity, MemoryUse::Buffer), std::make_shared<RangeAllocator>(capacity)});
    return entry_at(pages_.back(), *pages_.back().ranges->allocate(size, alignment));
}

bool BufferPool::is_writable() {
    if (!is_writable_) {
        // A buffer without memory tells the kinds of memory that a page may have.
        const Owned<VkBuffer> probe(
            device_, vkCreateBuffer, vkDestroyBuffer,
            VkBufferCreateInfo{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, .size = page_bytes, .usage = any_use});
        VkMemoryRequirements needs;
        vkGetBufferMemoryRequirements(device_.handle(), probe, &needs);
        // Vulkan reports the same memory types for buffers of equal flags and usage whatever their
        // size, so this holds for larger pages too. `any_use` must match what `Buffer` is created
        // with.
        is_writable_ = device_.memory().is_writable(needs.memoryTypeBits, MemoryUse::Buffer);
    }
    return *is_writable_;
}

void BufferPool::trim() {
    // A retired entry counts as used until its lease frees the range, so its page stays until a
    // later trim.
    pages_.remove_if([](const Page& page) { return page.ranges->used() == 0; });
}

// The sum runs over separate gaps and pages, so an allocation smaller than it may still need a new
// page.
VkDeviceSize BufferPool::spare() const {
    VkDeviceSize sum = 0;
    for (const Page& page : pages_)
        sum += page.ranges->capacity() - page.ranges->used();
    return sum;
}

} // namespace veldra::gpu
