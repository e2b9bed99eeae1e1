#pragma once

#include "veldra-engine/gpu/context.hpp"
#include "veldra-engine/gpu/residents.hpp"
#include "veldra-engine/render/storage_buffer.hpp"

namespace veldra::gpu {

/// The storage buffers on the device, following their assets.
class GpuStorageBuffers {
public:
    explicit GpuStorageBuffers(Context& context);

    /// Once a frame, before any lookup: uploads what was written and drops freed buffers.
    void refresh();

    /// Uploads the buffer if need be. Where there is no such buffer, or it is empty, this is a small one of zeros.
    BufferSlice find(AssetId id);

    /// Rises when a slice that was handed out is no longer the buffer's.
    std::uint64_t binding_epoch() const { return binding_epoch_; }

private:
    std::unique_ptr<BufferPool::Entry> create(const StorageBuffer& buffer);

    Context& context_;
    const Assets<StorageBuffer>& assets_;
    Residents<BufferPool::Entry> residents_;
    std::unique_ptr<BufferPool::Entry> zeros_;
    std::uint64_t binding_epoch_ = 0;
};

} // namespace veldra::gpu
