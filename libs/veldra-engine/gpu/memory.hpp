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
    };

    /// The driver's allocations are given back through `releaser`, which must outlive them.
    MemoryAllocator(VkPhysicalDevice adapter, VkDevice device, Releaser& releaser);

    Allocation allocate(const VkMemoryRequirements& needs, MemoryUse use);
    /// A block goes back to the driver with its last allocation.
    void free(const Allocation& allocation);

    VkDeviceSize used() const;
    VkDeviceSize reserved() const;

private:
    std::uint32_t choose_type(std::uint32_t allowed_types, MemoryUse use) const;
    Block& add_block(std::uint32_t type, MemoryUse use, VkDeviceSize size);

    VkDevice device_;
    Releaser& releaser_;
    VkPhysicalDeviceMemoryProperties properties_{};
    bool software_ = false;
    std::list<Block> blocks_;
};

} // namespace veldra::gpu
