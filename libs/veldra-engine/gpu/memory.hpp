#pragma once

#include "veldra-engine/gpu/range_allocator.hpp"
#include "veldra-engine/gpu/releaser.hpp"
#include "veldra-engine/gpu/vulkan.hpp"

#include <list>

namespace veldra::gpu {

/// What memory is for. Buffers and images never share a block, which spares padding between them.
enum class MemoryUse : std::uint8_t { Image, Buffer, Upload, Download };

/// Shares a few large driver allocations out among all images and buffers.
class MemoryAllocator {
    struct Block {
        VkDeviceMemory memory;
        std::uint32_t type;
        MemoryUse use;
        std::uint8_t* mapped;
        /// On a software device, the block's bytes whatever its use, so that the pages of what is freed in it can go
        /// back to the system: they are the process's own memory, and stay held until something takes their place.
        std::uint8_t* host;
        /// Where the memory of a block of buffers is host-visible and coherent: its bytes, which the device reads as
        /// the processor leaves them.
        std::uint8_t* writable;
        RangeAllocator ranges;
        /// Holds the allocations of many; else it is one allocation's own.
        bool shared = false;
    };

public:
    struct Allocation {
        VkDeviceMemory memory = VK_NULL_HANDLE;
        VkDeviceSize offset = 0;
        VkDeviceSize size = 0;
        /// The bytes themselves, for uploads and downloads.
        std::uint8_t* mapped = nullptr;
        /// Of a buffer in memory that is host-visible and coherent: the bytes, for the processor to write in place of
        /// an upload. Null where the device's buffers are its own.
        std::uint8_t* writable = nullptr;
    };

    /// The driver's allocations are given back through `releaser`, which must outlive them. With `stages_buffers`, for
    /// tests, no allocation comes with `Allocation::writable`, as on a device whose buffers are its own.
    MemoryAllocator(VkPhysicalDevice adapter, VkDevice device, Releaser& releaser, bool stages_buffers = false);

    Allocation allocate(const VkMemoryRequirements& needs, MemoryUse use);
    /// Whether what is allocated for `use` from one of `allowed_types` comes with `Allocation::writable`.
    bool is_writable(std::uint32_t allowed_types, MemoryUse use) const;
    /// A block goes back to the driver with its last allocation.
    void free(const Allocation& allocation);

    VkDeviceSize used() const;
    VkDeviceSize reserved() const;

private:
    std::uint32_t choose_type(std::uint32_t allowed_types, MemoryUse use) const;
    bool is_writable_type(std::uint32_t type, MemoryUse use) const;
    Block& add_block(std::uint32_t type, MemoryUse use, VkDeviceSize size);

    VkDevice device_;
    Releaser& releaser_;
    VkPhysicalDeviceMemoryProperties properties_{};
    bool software_ = false;
    bool stages_buffers_;
    std::list<Block> blocks_;
};

} // namespace veldra::gpu
