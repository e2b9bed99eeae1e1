#pragma once

#include "veldra-engine/gpu/vulkan.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace veldra::gpu {

/// Host memory for what a driver records into one command pool: a driver that keeps each command in an allocation of
/// its own would otherwise call the system's allocator for every command, and again for every command at each reset.
///
/// Allocations are cut from large chunks one after the other; a chunk is used again from its start once all that was
/// cut from it is freed, as resetting the pool does with the commands recorded into it. What lives on across resets,
/// such as the command buffers themselves, only keeps its own chunk from being used again.
///
/// The driver calls it only from the thread that uses the pool, so it needs no lock.
class CommandMemory {
public:
    CommandMemory();
    CommandMemory(const CommandMemory&) = delete;
    CommandMemory& operator=(const CommandMemory&) = delete;
    ~CommandMemory();

    /// What the pool is made and destroyed with. They point at this.
    const VkAllocationCallbacks& callbacks() const { return callbacks_; }

    /// Bytes held from the system, spare chunks included.
    std::size_t reserved_bytes() const;
    /// Allocations handed out and not freed yet.
    std::size_t live_count() const;

    /// Memory of its own also for a size of 0: a driver may take null for a failure even then. `alignment` is a power
    /// of two.
    void* allocate(std::size_t size, std::size_t alignment);
    /// As Vulkan's reallocation: keeps the bytes that both sizes hold, and frees for a size of 0. Null for memory that
    /// does not come from here.
    void* reallocate(void* original, std::size_t size, std::size_t alignment);
    /// Leaves alone what does not come from here.
    void free(void* memory);

private:
    struct Chunk;

    /// Reads the bytes before `memory`, which are those of a header if it comes from here.
    bool owns(void* memory) const;
    Chunk& chunk_for(std::size_t size, std::size_t alignment);
    void recycle(Chunk& chunk);

    VkAllocationCallbacks callbacks_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    /// Empty chunks of the usual size, to be cut from again.
    std::vector<Chunk*> spare_;
    /// The chunk that allocations are cut from.
    Chunk* current_ = nullptr;
};

} // namespace veldra::gpu
