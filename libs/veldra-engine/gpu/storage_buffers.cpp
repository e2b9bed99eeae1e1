#include "veldra-engine/gpu/storage_buffers.hpp"

#include <cstring>

namespace veldra::gpu {
namespace {

/// No buffer is bound smaller than this, since Vulkan cannot bind an empty one.
constexpr std::size_t least_bytes = 256;

VkDeviceSize bound_size(const StorageBuffer& buffer) {
    return std::max(buffer.bytes().size(), least_bytes);
}

} // namespace

void FrameCopies::fill(ByteView source) {
    for (std::size_t copy = 0; copy < frames_in_flight; ++copy) {
        std::uint8_t* const start = bytes_ + copy * stride_;
        std::fill(std::copy(source.begin(), source.end(), start), start + stride_, 0);
    }
    for (DirtyRanges& owed : owed_)
        owed.clear();
}

void FrameCopies::write(std::uint64_t frame, ByteView source, std::span<const DirtyRanges::Range> changed) {
    for (DirtyRanges& owed : owed_) {
        for (const auto& [begin, end] : changed)
            owed.add(begin, end);
    }
    DirtyRanges& owed = owed_[copy_of(frame)];
    std::uint8_t* const copy = bytes_ + copy_of(frame) * stride_;
    for (const auto& [begin, end] : owed.ranges())
        std::memcpy(copy + begin, source.data() + begin, end - begin);
    owed.clear();
}

GpuStorageBuffers::GpuStorageBuffers(Context& context)
    : context_(context), assets_(context.world.resource<Assets<StorageBuffer>>()) {}

void GpuStorageBuffers::refresh() {
    if (!zeros_) zeros_ = create(StorageBuffer(0), false);
    const std::uint64_t frame = context_.frame->number();
    residents_.sweep(assets_, [&](auto& entry) {
        const StorageBuffer& buffer = *assets_.get(entry.id);
        if (bound_size(buffer) != entry.copy->bound.slice.size) {
            entry.copy = create(buffer, true);
            ++binding_epoch_;
        } else if (entry.copy->copies) {
            // Also when nothing was written: the copy of this frame may lack what the last one wrote.
            const DirtyRanges unsent = buffer.take_unsent();
            entry.copy->copies->write(frame, buffer.bytes(), unsent.ranges());
            for (const auto& [begin, end] : unsent.ranges())
                context_.frame->count_staged(end - begin);
        } else {
            const DirtyRanges unsent = buffer.take_unsent();
            const BufferSlice& target = entry.copy->bound.slice;
            for (const auto& [begin, end] : unsent.ranges()) {
                const BufferSlice staged = context_.frame->stage(buffer.bytes().subspan(begin, end - begin));
                context_.frame->upload(staged, target.part(begin, staged.size));
            }
        }
    });
}

BoundStorage GpuStorageBuffers::find(AssetId id) {
    const StorageBuffer* buffer = assets_.get(id);
    if (!buffer) return zeros_->bound;
    auto& entry = residents_[id];
    if (!entry.copy) entry.copy = create(*buffer, true);
    return entry.copy->bound;
}

std::unique_ptr<GpuStorageBuffers::Copy> GpuStorageBuffers::create(const StorageBuffer& buffer, bool changes) {
    const VkPhysicalDeviceLimits& limits = context_.device.properties().limits;
    const VkDeviceSize size = bound_size(buffer);
    if (size > limits.maxStorageBufferRange) {
        throw DeviceFailure{{RenderErrorKind::OutOfMemory, "a storage buffer is larger than the device allows"}};
    }
    buffer.take_unsent();
    const VkDeviceSize alignment = limits.minStorageBufferOffsetAlignment;
    const VkDeviceSize stride = align_up(size, alignment);
    const bool has_copies = changes && context_.buffers.is_writable();
    auto copy = std::make_unique<Copy>(
        Copy{.memory = context_.buffers.allocate(has_copies ? stride * frames_in_flight : size, alignment)});
    const BufferSlice& memory = copy->memory.slice;
    copy->bound = {memory.part(0, size)};
    // Bytes written in place count as staged, as their upload would, so that a frame takes on as much else as before.
    if (memory.writable) context_.frame->count_staged(size);
    if (has_copies) {
        copy->bound.stride = static_cast<std::uint32_t>(stride);
        copy->copies.emplace(memory.writable, stride).fill(buffer.bytes());
    } else if (memory.writable) {
        std::fill(std::copy(buffer.bytes().begin(), buffer.bytes().end(), memory.writable), memory.writable + size, 0);
    } else {
        const BufferSlice staged = context_.frame->allocate(size);
        std::fill(std::copy(buffer.bytes().begin(), buffer.bytes().end(), staged.mapped), staged.mapped + size, 0);
        context_.frame->upload(staged, copy->bound.slice);
    }
    return copy;
}

} // namespace veldra::gpu
