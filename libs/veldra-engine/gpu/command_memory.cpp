#include "veldra-engine/gpu/command_memory.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace veldra::gpu {
namespace {

/// A frame's commands take a few of these; a larger allocation gets a chunk of its own.
constexpr std::size_t chunk_bytes = std::size_t{256} << 10;
constexpr std::size_t largest_shared_allocation = chunk_bytes / 4;
/// Empty chunks kept beyond those in use, after a frame that recorded more than most.
constexpr std::size_t spare_chunk_limit = 16;

/// What precedes each allocation. Its size keeps the allocation aligned for any type.
struct alignas(alignof(std::max_align_t)) Header {
    /// Tells an allocation of this memory from one that is not.
    const void* owner;
    void* chunk;
    std::size_t size;
};

Header& header_of(void* memory) {
    return *(static_cast<Header*>(memory) - 1);
}

} // namespace

struct CommandMemory::Chunk {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size;
    /// Bytes cut from the start.
    std::size_t used = 0;
    std::size_t live = 0;

    explicit Chunk(std::size_t size) : bytes(new std::byte[size]), size(size) {}

    std::uintptr_t start() const { return reinterpret_cast<std::uintptr_t>(bytes.get()); }

    /// Where an allocation would begin, or 0 if it does not fit.
    std::uintptr_t place_for(std::size_t wanted, std::size_t alignment) const {
        const auto at = static_cast<std::uintptr_t>(align_up(start() + used + sizeof(Header), alignment));
        return at + wanted <= start() + size ? at : 0;
    }
};

CommandMemory::CommandMemory()
    : callbacks_{
          .pUserData = this,
          .pfnAllocation = [](void* self, std::size_t size, std::size_t alignment, VkSystemAllocationScope) -> void* {
              return static_cast<CommandMemory*>(self)->allocate(size, alignment);
          },
          .pfnReallocation = [](void* self, void* original, std::size_t size, std::size_t alignment,
                                VkSystemAllocationScope) -> void* {
              return static_cast<CommandMemory*>(self)->reallocate(original, size, alignment);
          },
          .pfnFree = [](void* self, void* memory) { static_cast<CommandMemory*>(self)->free(memory); }} {}

CommandMemory::~CommandMemory() = default;

std::size_t CommandMemory::reserved_bytes() const {
    std::size_t sum = 0;
    for (const auto& chunk : chunks_)
        sum += chunk->size;
    return sum;
}

std::size_t CommandMemory::live_count() const {
    std::size_t sum = 0;
    for (const auto& chunk : chunks_)
        sum += chunk->live;
    return sum;
}

void* CommandMemory::allocate(std::size_t size, std::size_t alignment) {
    alignment = std::max(alignment, alignof(Header));
    Chunk& chunk = chunk_for(size, alignment);
    const std::size_t offset = chunk.place_for(size, alignment) - chunk.start();
    chunk.used = offset + size;
    ++chunk.live;
    void* memory = chunk.bytes.get() + offset;
    header_of(memory) = {this, &chunk, size};
    return memory;
}

void* CommandMemory::reallocate(void* original, std::size_t size, std::size_t alignment) {
    if (!original) return allocate(size, alignment);
    if (size == 0) {
        free(original);
        return nullptr;
    }
    // Not cut from here, so its size is unknown: the driver reports that as a lack of memory.
    if (!owns(original)) return nullptr;
    Header& header = header_of(original);
    auto& chunk = *static_cast<Chunk*>(header.chunk);
    const auto at = reinterpret_cast<std::uintptr_t>(original);
    // The last allocation of a chunk grows or shrinks where it is, as a list that is appended to does.
    const bool is_last = at + header.size == chunk.start() + chunk.used;
    if (is_last && at % std::max(alignment, alignof(Header)) == 0 && at + size <= chunk.start() + chunk.size) {
        chunk.used = at + size - chunk.start();
        header.size = size;
        return original;
    }
    void* moved = allocate(size, alignment);
    std::memcpy(moved, original, std::min(size, header.size));
    free(original);
    return moved;
}

void CommandMemory::free(void* memory) {
    if (!memory || !owns(memory)) return;
    auto& chunk = *static_cast<Chunk*>(header_of(memory).chunk);
    if (--chunk.live == 0) recycle(chunk);
}

bool CommandMemory::owns(void* memory) const {
    return header_of(memory).owner == this;
}

CommandMemory::Chunk& CommandMemory::chunk_for(std::size_t size, std::size_t alignment) {
    if (current_ && current_->place_for(size, alignment)) return *current_;
    if (size + sizeof(Header) + alignment > largest_shared_allocation) {
        return *chunks_.emplace_back(std::make_unique<Chunk>(size + sizeof(Header) + alignment));
    }
    if (spare_.empty()) {
        current_ = chunks_.emplace_back(std::make_unique<Chunk>(chunk_bytes)).get();
    } else {
        current_ = spare_.back();
        spare_.pop_back();
    }
    return *current_;
}

void CommandMemory::recycle(Chunk& chunk) {
    chunk.used = 0;
    if (&chunk == current_) return;
    if (chunk.size == chunk_bytes && spare_.size() < spare_chunk_limit) {
        spare_.push_back(&chunk);
        return;
    }
    std::erase_if(chunks_, [&](const auto& held) { return held.get() == &chunk; });
}

} // namespace veldra::gpu
