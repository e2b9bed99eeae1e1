#include "veldra-base/os/linux/main_thread_heap.hpp"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "veldra-base/os/process.hpp"
#include "veldra-base/os/waiting.hpp"
#include "veldra-base/thread.hpp"

// glibc's heaps each have one lock. The few of them that keep the drawn race's memory down are shared by the loading
// threads and the software device's, which give way to the main thread and a busy machine keeps from a core: one of
// them pre-empted inside `malloc` or `free` held the main thread up for many milliseconds, whether it allocated from
// that heap or gave a block back to it. So what the main thread frees through `delete` is kept for its next `new` of
// that size, whichever thread allocated it; what it cannot keep is freed by a thread of its own, which also makes
// blocks ahead in the sizes that the main thread ran out of.
//
// The sanitizers bring their own `new` and `delete`, and look for faults in what they hand out.

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELDRA_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELDRA_SANITIZED_HEAP 1
#endif

#if VELDRA_SANITIZED_HEAP

namespace veldra::os {

bool keep_main_thread_frees() {
    return false;
}

void give_back_kept_blocks() {}

std::uint64_t main_thread_shared_heap_requests() {
    return 0;
}

std::size_t main_thread_blocks_made_ahead(std::size_t) {
    return 0;
}

} // namespace veldra::os

#else

namespace veldra::os {
namespace {

/// Set on the one thread that keeps what it frees.
thread_local bool on_main_thread = false;

/// Sizes kept apart: below 128 bytes every size that glibc hands out (24, 40, ... 120), then eight to each doubling up
/// to 1.875 MiB. A block belongs to the largest class that it can hold, and a request takes a block of the smallest
/// class that holds it; the main thread's own requests are made in class sizes, so that a block comes back to the class
/// it was taken from.
constexpr std::size_t smallest_block = 24;
constexpr std::size_t small_step = 16;
constexpr std::size_t small_classes = 7;
/// The first size of the doublings, and the largest that glibc gives back without a lock when its cache of the thread
/// is full.
constexpr std::size_t large_sizes = 128;
constexpr std::size_t class_count = small_classes + 112;
/// Blocks kept of each class. Most frames free about as much as they allocate, in some dozens of sizes.
constexpr std::size_t kept_per_class = 64;
/// A request that finds its class empty may take a block of up to this many classes larger: at most 32 bytes more
/// below 128 bytes, and at most a quarter more above.
constexpr std::size_t larger_classes_taken = 2;
/// Bytes kept in all, so that the memory held beside what the heaps already keep stays small.
constexpr std::size_t most_kept_bytes = 4 << 20;
/// Blocks handed to the freeing thread at a time, and the bytes after which a batch goes even if it is not full.
constexpr std::size_t batch_blocks = 1024;
constexpr std::size_t batch_bytes = 1 << 20;
/// Batches that may be on their way at once; with none left, the main thread frees a block itself.
constexpr std::size_t batch_count = 8;
/// A class in which the main thread found nothing to take gets this many bytes of blocks made ahead by the freeing
/// thread, but at least `fewest_supplied` and at most `supply_slots` blocks. With at most 16 made ahead, a site
/// streaming in still had the main thread allocate from a shared heap itself and wait in its lock, for up to tens of
/// milliseconds in a frame, for loading threads that a busy machine had pre-empted in it. With at most 256, the
/// smallest sizes still ran dry in the frames that hand over a tile's objects, which ask for hundreds of blocks of one
/// small size at once. Classes above 32 KiB were allocated when asked for, and then made most of the remaining waits: a
/// title clip's frame of 312 KiB some fifteen times a second, the chunks of the entities' components and the triangles
/// of the colliders of a tile. Blocks of 128 KiB and more are mapped one by one, so those made ahead hold hardly any
/// memory until they are written.
constexpr std::size_t supply_bytes = 32 << 10;
constexpr std::size_t fewest_supplied = 2;
constexpr std::size_t supply_slots = 2048;

/// Of a size of 24 bytes or more: the largest class no larger, which may be past the last.
std::size_t class_at_most(std::size_t size) {
    if (size < large_sizes) return (size - smallest_block) / small_step;
    const int high_bit = std::bit_width(size) - 1;
    return small_classes + static_cast<std::size_t>(high_bit - 7) * 8 + ((size >> (high_bit - 3)) & 7);
}

std::size_t class_size(std::size_t index) {
    if (index < small_classes) return smallest_block + index * small_step;
    const std::size_t large = index - small_classes;
    return (8 + (large & 7)) << (large / 8 + 4);
}

/// The smallest class no smaller, which may be past the last.
std::size_t class_at_least(std::size_t size) {
    if (size <= smallest_block) return 0;
    const std::size_t index = class_at_most(size);
    return class_size(index) < size ? index + 1 : index;
}

struct Batch {
    std::array<void*, batch_blocks> blocks{};
    std::size_t count = 0;
    std::size_t bytes = 0;
    /// Set by the main thread when it hands the batch over, cleared by the freeing thread once the blocks are free.
    std::atomic<bool> handed = false;
};

/// Blocks of one class that the freeing thread makes and the main thread takes, in turn round a ring.
struct Supply {
    /// Left as the system hands it over, so that only the slots of the classes in demand take up memory; a slot is read
    /// only once it is made.
    std::array<void*, supply_slots> blocks;
    /// Only the freeing thread raises it, once the block is in place.
    std::atomic<std::size_t> made = 0;
    /// Only the main thread raises it, once it has the block.
    std::atomic<std::size_t> taken = 0;
    /// Set by the main thread when it found the class empty.
    std::atomic<bool> wanted = false;
};

struct Kept {
    std::array<std::array<void*, kept_per_class>, class_count> blocks{};
    std::array<std::size_t, class_count> counts{};
    std::size_t bytes = 0;
    std::array<Batch, batch_count> batches;
    std::size_t filling = 0;
    std::array<Supply, class_count> supplies;
    /// Set by the main thread with the first class found empty since the freeing thread last made blocks.
    std::atomic<bool> supplies_wanted = false;
    /// Rises with every batch handed over and every call for supplies.
    std::atomic<std::uint32_t> handed = 0;
};

std::size_t supplied_blocks(std::size_t index) {
    return std::clamp<std::size_t>(supply_bytes / class_size(index), fewest_supplied, supply_slots);
}

/// Fills the supplies of the classes that the main thread found empty.
bool make_supplies(Kept& state) {
    if (!state.supplies_wanted.exchange(false, std::memory_order_acquire)) return false;
    for (std::size_t index = 0; index < class_count; ++index) {
        Supply& supply = state.supplies[index];
        if (!supply.wanted.exchange(false, std::memory_order_relaxed)) continue;
        std::size_t made = supply.made.load(std::memory_order_relaxed);
        while (made - supply.taken.load(std::memory_order_acquire) < supplied_blocks(index)) {
            void* block = std::malloc(class_size(index));
            if (!block) break;
            supply.blocks[made % supply_slots] = block;
            supply.made.store(++made, std::memory_order_release);
        }
    }
    return true;
}

/// Asks the freeing thread to fill the class's supply.
void want_supplies(Kept& state, Supply& supply) {
    supply.wanted.store(true, std::memory_order_relaxed);
    if (!state.supplies_wanted.exchange(true, std::memory_order_release)) {
        ++state.handed;
        wake_one(state.handed);
    }
}

/// A block that the freeing thread made ahead for the class, or null, in which case it is asked to make some. It is
/// asked again once half of a supply is taken, so that a class in steady demand is refilled before it runs out.
void* take_supplied(Kept& state, std::size_t index) {
    Supply& supply = state.supplies[index];
    const std::size_t taken = supply.taken.load(std::memory_order_relaxed);
    const std::size_t made = supply.made.load(std::memory_order_acquire);
    if (taken != made) {
        void* block = supply.blocks[taken % supply_slots];
        supply.taken.store(taken + 1, std::memory_order_release);
        if ((made - taken - 1) * 2 <= supplied_blocks(index) && !supply.wanted.load(std::memory_order_relaxed))
            want_supplies(state, supply);
        return block;
    }
    want_supplies(state, supply);
    return nullptr;
}

/// Never destroyed: blocks are freed until the very end of the process.
Kept& kept() {
    static auto* const state = new (std::malloc(sizeof(Kept))) Kept;
    return *state;
}

std::atomic<bool> keeping = false;

[[noreturn]] void free_and_supply(Kept& state) {
    // The main thread wakes it several hundred times a second while a site streams in; as a thread of normal
    // scheduling it took the main thread's core at each wake-up when no other core was free, which was the commonest
    // pre-emption of the main thread in a site walk on a busy machine.
    wake_without_preempting();
    std::size_t next = 0;
    for (;;) {
        const std::uint32_t seen = state.handed;
        bool freed = false;
        for (std::size_t looked = 0; looked < batch_count; ++looked, next = (next + 1) % batch_count) {
            Batch& batch = state.batches[next];
            if (!batch.handed.load(std::memory_order_acquire)) continue;
            for (std::size_t index = 0; index < batch.count; ++index)
                std::free(batch.blocks[index]);
            batch.count = 0;
            batch.bytes = 0;
            batch.handed.store(false, std::memory_order_release);
            freed = true;
        }
        if (make_supplies(state)) freed = true;
        if (!freed) wait_while_equal(state.handed, seen);
    }
}

void hand_over(Kept& state) {
    Batch& batch = state.batches[state.filling];
    batch.handed.store(true, std::memory_order_release);
    ++state.handed;
    wake_one(state.handed);
    state.filling = (state.filling + 1) % batch_count;
}

/// Hands a block that is not kept to the freeing thread, or frees it here when every batch is still on its way.
void free_elsewhere(Kept& state, void* block, std::size_t usable) {
    Batch& batch = state.batches[state.filling];
    if (batch.handed.load(std::memory_order_acquire)) {
        std::free(block);
        return;
    }
    batch.blocks[batch.count++] = block;
    batch.bytes += usable;
    if (batch.count == batch_blocks || batch.bytes >= batch_bytes) hand_over(state);
}

void keep(void* block) {
    const std::size_t usable = malloc_usable_size(block);
    Kept& state = kept();
    if (usable >= smallest_block && class_at_most(usable) < class_count) {
        const std::size_t index = class_at_most(usable);
        const std::size_t size = class_size(index);
        if (state.counts[index] < kept_per_class && state.bytes + size <= most_kept_bytes) {
            state.blocks[index][state.counts[index]++] = block;
            state.bytes += size;
            return;
        }
    }
    if (usable < large_sizes) return std::free(block);
    free_elsewhere(state, block, usable);
}

/// Of the main thread's requests, those that its kept and made-ahead blocks could not serve.
std::uint64_t shared_heap_requests = 0;

void* allocate(std::size_t size) {
    if (!on_main_thread) return std::malloc(size == 0 ? 1 : size);
    const std::size_t wanted = class_at_least(size);
    if (wanted >= class_count) {
        ++shared_heap_requests;
        return std::malloc(size);
    }
    Kept& state = kept();
    const std::size_t last = std::min(wanted + larger_classes_taken, class_count - 1);
    for (std::size_t index = wanted; index <= last; ++index) {
        if (state.counts[index] == 0) continue;
        state.bytes -= class_size(index);
        return state.blocks[index][--state.counts[index]];
    }
    if (void* block = take_supplied(state, wanted)) return block;
    ++shared_heap_requests;
    return std::malloc(class_size(wanted));
}

void* allocate_or_throw(std::size_t size) {
    for (;;) {
        if (void* block = allocate(size)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void release(void* block) noexcept {
    if (!block) return;
    if (on_main_thread) return keep(block);
    std::free(block);
}

} // namespace

bool keep_main_thread_frees() {
    if (keeping.exchange(true)) return on_main_thread;
    Kept& state = kept();
    start_thread("veldra-free", [&state] { free_and_supply(state); }).detach();
    on_main_thread = true;
    return true;
}

std::uint64_t main_thread_shared_heap_requests() {
    return shared_heap_requests;
}

std::size_t main_thread_blocks_made_ahead(std::size_t size) {
    const std::size_t wanted = class_at_least(size);
    if (!on_main_thread || wanted >= class_count) return 0;
    const Supply& supply = kept().supplies[wanted];
    return supply.made.load(std::memory_order_acquire) - supply.taken.load(std::memory_order_relaxed);
}

void give_back_kept_blocks() {
    if (!on_main_thread) return;
    Kept& state = kept();
    for (std::size_t index = 0; index < class_count; ++index) {
        for (; state.counts[index] > 0; --state.counts[index])
            std::free(state.blocks[index][state.counts[index] - 1]);
    }
    state.bytes = 0;
    for (std::size_t index = 0; index < class_count; ++index) {
        Supply& supply = state.supplies[index];
        for (std::size_t taken = supply.taken; taken != supply.made.load(std::memory_order_acquire); ++taken) {
            std::free(supply.blocks[taken % supply_slots]);
            supply.taken.store(taken + 1, std::memory_order_release);
        }
    }
    if (state.batches[state.filling].count > 0 && !state.batches[state.filling].handed) hand_over(state);
}

} // namespace veldra::os

// The replaceable allocation functions without an alignment of their own; those with one stay the library's, which
// never hands their blocks to these.

void* operator new(std::size_t size) {
    return veldra::os::allocate_or_throw(size);
}

void* operator new[](std::size_t size) {
    return veldra::os::allocate_or_throw(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return veldra::os::allocate_or_throw(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return veldra::os::allocate_or_throw(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept {
    veldra::os::release(block);
}

void operator delete[](void* block) noexcept {
    veldra::os::release(block);
}

void operator delete(void* block, std::size_t) noexcept {
    veldra::os::release(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    veldra::os::release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    veldra::os::release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    veldra::os::release(block);
}

#endif
