#include "veldra-engine/gpu/storage_buffers.hpp"

#include "veldra-base/os/system_info.hpp"

#include <algorithm>
#include <cstring>

namespace veldra::gpu {
namespace {

/// No buffer is bound smaller than this, since Vulkan cannot bind an empty one.
constexpr std::size_t least_bytes = 256;

/// Runs of zeros are told apart by pages of this size, the smallest that systems have.
constexpr std::size_t page_bytes = 4096;

VkDeviceSize bound_size(const StorageBuffer& buffer) {
    return std::max(buffer.bytes().size(), least_bytes);
}

/// Writes `source` at `target` and zeros after it up to `size`, into memory that no frame reads yet. With
/// `clears_pages`, runs of zeros go through `os::clear_pages`: a large buffer that is filled as it is used, as the bone
/// and quad arenas are, then holds memory only for the pages that have been written.
void write_fresh(std::uint8_t* target, std::size_t size, ByteView source, bool clears_pages) {
    if (!clears_pages) {
        std::fill(std::copy(source.begin(), source.end(), target), target + size, 0);
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(target);
    // Where the run of zeros that is not written yet begins.
    std::size_t zeros = 0;
    for (std::size_t at = 0; at < size;) {
        // Up to the next page boundary of the target, so that a run of zeros covers its pages whole.
        const std::size_t end = std::min<std::size_t>(size, ((address + at) / page_bytes + 1) * page_bytes - address);
        const std::size_t written_end = std::min(end, source.size());
        const ByteView part = at < written_end ? source.subspan(at, written_end - at) : ByteView{};
        if (std::ranges::any_of(part, [](std::uint8_t byte) { return byte != 0; })) {
            os::clear_pages(target + zeros, at - zeros);
            std::fill(std::copy(part.begin(), part.end(), target + at), target + end, 0);
            zeros = end;
        }
        at = end;
    }
    os::clear_pages(target + zeros, size - zeros);
}

} // namespace

void FrameCopies::fill(ByteView source) {
    for (std::size_t copy = 0; copy < frames_in_flight; ++copy)
        write_fresh(bytes_ + copy * stride_, stride_, source, clears_pages_);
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
    // A software device's memory is the process's own private memory (lavapipe takes it from the heap unless it is
    // to be shared, which these buffers never are), where pages handed back read as zeros. Memory mapped from a
    // shared object would keep its old bytes, so no other device clears pages.
    const bool clears_pages = context_.device.is_software();
    if (has_copies) {
        copy->bound.stride = static_cast<std::uint32_t>(stride);
        copy->copies.emplace(memory.writable, stride, clears_pages).fill(buffer.bytes());
    } else if (memory.writable) {
        write_fresh(memory.writable, size, buffer.bytes(), clears_pages);
    } else {
        const BufferSlice staged = context_.frame->allocate(size);
        std::fill(std::copy(buffer.bytes().begin(), buffer.bytes().end(), staged.mapped), staged.mapped + size, 0);
        context_.frame->upload(staged, copy->bound.slice);
    }
    return copy;
}

} // namespace veldra::gpu
