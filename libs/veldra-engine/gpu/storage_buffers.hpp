#pragma once

#include "veldra-engine/gpu/context.hpp"
#include "veldra-engine/gpu/residents.hpp"
#include "veldra-engine/gpu/swapchain.hpp"
#include "veldra-engine/render/storage_buffer.hpp"

namespace veldra::gpu {

/// Long-lived bytes that the processor rewrites in place of uploading them, where the device reads buffers from memory
/// that the processor writes coherently: one copy for each frame in flight, `stride` apart. The frame numbered N reads
/// and writes copy N % `frames_in_flight` alone, which is the copy of the `Frame` that records it, since the renderer
/// takes its frames in turn by number; that `Frame` has waited for its last commands, the copy's last readers, before
/// it records again. So no copy changes while a frame that reads it may be in flight, and a frame neither waits for
/// the one before it nor copies anything. A copy catches up at its next frame on what the others were given meanwhile.
class FrameCopies {
public:
    /// With `clears_pages`, the bytes are the process's own memory, as a software device's are: the zeros that `fill`
    /// would write are cleared a page at a time instead, so that pages that no write has reached hold no memory.
    FrameCopies(std::uint8_t* bytes, VkDeviceSize stride, bool clears_pages = false)
        : bytes_(bytes), stride_(stride), clears_pages_(clears_pages) {}

    static std::size_t copy_of(std::uint64_t frame) { return frame % frames_in_flight; }
    /// Bytes from one copy to the next: the dynamic offset of the frame numbered N is N % `frames_in_flight` times it.
    VkDeviceSize stride() const { return stride_; }

    /// Writes `source` into every copy, and zeros after it, for memory that no frame reads yet.
    void fill(ByteView source);
    /// Brings the copy of `frame` up to `source`, which differs from the bytes last given in the `changed` ranges
    /// alone.
    void write(std::uint64_t frame, ByteView source, std::span<const DirtyRanges::Range> changed);
    /// Whether the copy of `frame` lacks something of the bytes last given.
    bool lags(std::uint64_t frame) const { return !owed_[copy_of(frame)].empty(); }

private:
    std::uint8_t* bytes_;
    VkDeviceSize stride_;
    bool clears_pages_;
    /// What each copy lacks of the bytes last given.
    std::vector<DirtyRanges> owed_ = std::vector(frames_in_flight, DirtyRanges(0));
};

/// A storage buffer as a material binds it.
struct BoundStorage {
    BufferSlice slice;
    /// Between the copies of frames in flight; 0 where all frames read the same bytes.
    std::uint32_t stride = 0;
};

/// The storage buffers on the device, following their assets.
class GpuStorageBuffers {
public:
    explicit GpuStorageBuffers(Context& context);

    /// Once a frame, before any lookup: uploads what was written and drops freed buffers.
    void refresh();

    /// Uploads the buffer if need be. Where there is no such buffer, or it is empty, this is a small one of zeros.
    BoundStorage find(AssetId id);

    /// Rises when a slice that was handed out is no longer the buffer's.
    std::uint64_t binding_epoch() const { return binding_epoch_; }

private:
    struct Copy {
        BufferPool::Entry memory;
        /// What is bound: the first copy, where there is one for each frame in flight.
        BoundStorage bound;
        std::optional<FrameCopies> copies;
    };

    std::unique_ptr<Copy> create(const StorageBuffer& buffer, bool changes);

    Context& context_;
    const Assets<StorageBuffer>& assets_;
    Residents<Copy> residents_;
    std::unique_ptr<Copy> zeros_;
    std::uint64_t binding_epoch_ = 0;
};

} // namespace veldra::gpu
