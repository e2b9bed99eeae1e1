#include "veldra-engine/gpu/storage_buffers.hpp"

namespace veldra::gpu {
namespace {

/// No buffer is bound smaller than this, since Vulkan cannot bind an empty one.
constexpr std::size_t least_bytes = 256;

VkDeviceSize bound_size(const StorageBuffer& buffer) {
    return std::max(buffer.bytes().size(), least_bytes);
}

} // namespace

GpuStorageBuffers::GpuStorageBuffers(Context& context)
    : context_(context), assets_(context.world.resource<Assets<StorageBuffer>>()) {}

void GpuStorageBuffers::refresh() {
    if (!zeros_) zeros_ = create(StorageBuffer(0));
    residents_.sweep(assets_, [&](auto& entry) {
        const StorageBuffer& buffer = *assets_.get(entry.id);
        if (bound_size(buffer) != entry.copy->slice.size) {
            entry.copy = create(buffer);
            ++binding_epoch_;
        } else {
            const DirtyRanges unsent = buffer.take_unsent();
            for (const auto& [begin, end] : unsent.ranges()) {
                const BufferSlice staged = context_.frame->stage(buffer.bytes().subspan(begin, end - begin));
                context_.frame->upload(staged, entry.copy->slice.part(begin, staged.size));
            }
        }
    });
}

BufferSlice GpuStorageBuffers::find(AssetId id) {
    const StorageBuffer* buffer = assets_.get(id);
    if (!buffer) return zeros_->slice;
    auto& entry = residents_[id];
    if (!entry.copy) entry.copy = create(*buffer);
    return entry.copy->slice;
}

std::unique_ptr<BufferPool::Entry> GpuStorageBuffers::create(const StorageBuffer& buffer) {
    const VkPhysicalDeviceLimits& limits = context_.device.properties().limits;
    if (bound_size(buffer) > limits.maxStorageBufferRange) {
        throw DeviceFailure{{RenderErrorKind::OutOfMemory, "a storage buffer is larger than the device allows"}};
    }
    const BufferSlice staged = context_.frame->allocate(bound_size(buffer));
    std::fill(std::copy_n(buffer.bytes().data(), buffer.bytes().size(), staged.mapped), staged.mapped + staged.size, 0);
    buffer.take_unsent();

    auto entry = std::make_unique<BufferPool::Entry>(
        context_.buffers.allocate(staged.size, limits.minStorageBufferOffsetAlignment));
    context_.frame->upload(staged, entry->slice);
    return entry;
}

} // namespace veldra::gpu
