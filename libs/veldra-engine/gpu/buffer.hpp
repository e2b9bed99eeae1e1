#pragma once

#include "veldra-engine/gpu/device.hpp"

#include <list>
#include <memory>
#include <optional>
#include <span>

namespace veldra::gpu {

/// A run of bytes in some buffer.
struct BufferSlice {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceSize offset = 0;
    VkDeviceSize size = 0;
    /// The bytes themselves, where the processor can reach them.
    std::uint8_t* mapped = nullptr;
    /// Of long-lived memory that is host-visible and coherent: the bytes that the device reads, for the processor to
    /// write in place of an upload. Null where they are the device's own.
    std::uint8_t* writable = nullptr;

    BufferSlice part(VkDeviceSize start, VkDeviceSize length) const {
        return {buffer, offset + start, length, mapped ? mapped + start : nullptr,
                writable ? writable + start : nullptr};
    }

    bool operator==(const BufferSlice&) const = default;
};

/// A buffer with its memory, fit for any use.
class Buffer {
public:
    Buffer() = default;
    Buffer(Device& device, VkDeviceSize size, MemoryUse use);

    /// The process's own bytes, for the device to read in place, where it can: see `Device::host_memory_alignment`.
    /// `whole` is those bytes, without `mapped`. They must stay until no frame that reads them is in flight.
    static std::optional<Buffer> borrow(Device& device, std::span<const std::uint8_t> bytes);

    const BufferSlice& whole() const { return whole_; }

    /// Destroys the buffer and gives its memory back at once, for one that no frame in flight can use any longer.
    void free_now();

    /// On a software device, gives the whole pages of a mapped buffer's bytes from `from` up to `to` back to the
    /// system: their contents are lost, and they hold no memory until written again. For bytes that no frame in flight
    /// reads.
    void discard(const Device& device, VkDeviceSize from, VkDeviceSize to);

private:
    Lease memory_;
    Owned<VkBuffer> buffer_;
    BufferSlice whole_;
};

/// Which written bytes of a buffer that is filled afresh for each use are worth keeping in memory: all that a use
/// wrote until `quiet_uses` uses in a row have each needed less than that, less `kept_spare`. Then only the most that
/// those uses wrote is kept, and the pages above it may go back to the system.
class SpareBytes {
public:
    SpareBytes(VkDeviceSize kept_spare, std::uint32_t quiet_uses) : kept_spare_(kept_spare), quiet_uses_(quiet_uses) {}

    /// After a use that wrote the first `used` bytes: where the bytes that may be given back begin, if it is time.
    std::optional<VkDeviceSize> after_use(VkDeviceSize used);

private:
    VkDeviceSize kept_spare_;
    std::uint32_t quiet_uses_;
    /// Written since their pages last went back.
    VkDeviceSize touched_ = 0;
    std::uint32_t quiet_ = 0;
    VkDeviceSize quiet_most_ = 0;
};

/// Packs many small, long-lived slices into a few buffers, so that draws of different meshes need no new binding.
class BufferPool {
public:
    /// Its bytes return to the pool once no frame in flight can read them.
    struct Entry {
        BufferSlice slice;
        Lease lease;
    };

    explicit BufferPool(Device& device) : device_(device) {}

    Entry allocate(VkDeviceSize size, VkDeviceSize alignment);

    /// Whether its slices come with `BufferSlice::writable`.
    bool is_writable();

    /// Gives back the buffers that hold nothing.
    void trim();

    /// Bytes that the pool holds but has not handed out.
    VkDeviceSize spare() const;

private:
    struct Page {
        Buffer buffer;
        /// Shared with retired entries, which may outlast the pool.
        std::shared_ptr<RangeAllocator> ranges;
    };

    Device& device_;
    std::list<Page> pages_;
    std::optional<bool> is_writable_;
};

} // namespace veldra::gpu
