/*
 * Exercises `CommandMemory` first by direct calls and then as the allocator behind a real Vulkan
 * command pool. The direct tests fill blocks with known bytes, so that an overlap or a lost byte
 * shows up as a wrong value. `live_count` shows whether blocks are given back, and
 * `reserved_bytes` whether repeated work makes the memory grow.
 */
#include "veldra-engine/gpu/command_memory.hpp"

#include "veldra-engine/gpu/device.hpp"

#include <array>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

namespace veldra::gpu {
namespace {

// A live allocation and the value that all its bytes must keep. Another block written over it
// shows as a different byte.
struct Held {
    std::uint8_t* bytes;
    std::size_t size;
    std::uint8_t fill;
};

bool is_intact(const Held& held) {
    return std::all_of(held.bytes, held.bytes + held.size, [&](std::uint8_t byte) { return byte == held.fill; });
}

// Six rounds make the same pseudo-random mix of allocations, reallocations and frees while one
// small block outlives them all. Contents and alignment are checked along the way; the reserve is
// compared between rounds.
TEST(CommandMemory, KeepsEveryAllocationApartAlignedAndIntactAndUsesItsChunksAgain) {
    CommandMemory memory;
    // What lives on across the rounds, as command buffers live on across their pool's resets.
    auto* const lasting = static_cast<std::uint8_t*>(memory.allocate(40, 8));
    std::memset(lasting, 0x5a, 40);

    std::size_t steady_reserve = 0;
    for (int round = 0; round < 6; ++round) {
        // Each round asks for the same, as frame after frame records much the same commands.
        std::mt19937 random(3);
        std::vector<Held> held;
        for (int step = 0; step < 4000; ++step) {
            // `%` binds tighter than `<<`, so this is a power of two from 1 to 256: a remainder of
            // 5 gives 32.
            const std::size_t alignment = std::size_t{1} << random() % 9;
            // Now and then one larger than a shared chunk takes.
            const std::size_t size = step % 500 == 0 ? 300'000 : 1 + random() % 700;
            // The low byte of the step: step 300 gives 44. Blocks made in nearby steps therefore
            // differ, and a value comes back only after 256 steps.
            const auto fill = static_cast<std::uint8_t>(step);
            if (!held.empty() && random() % 4 == 0) {
                // Lists that the driver appends to grow by reallocation, keeping what they hold.
                Held& grown = held[random() % held.size()];
                // Checked before the call, since the old block may be gone after it.
                ASSERT_TRUE(is_intact(grown));
                grown.bytes = static_cast<std::uint8_t*>(memory.reallocate(grown.bytes, size, alignment));
                // Only the bytes gained are filled. Growing from 100 to 250 sets bytes 100 to 249,
                // so the first 100 pass later checks only if the reallocation carried them over.
                // Shrinking sets nothing.
                std::memset(grown.bytes + std::min(size, grown.size), grown.fill, size - std::min(size, grown.size));
                grown.size = size;
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(grown.bytes) % alignment, 0u);
                continue;
            }
            auto* bytes = static_cast<std::uint8_t*>(memory.allocate(size, alignment));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignment, 0u);
            std::memset(bytes, fill, size);
            held.push_back({bytes, size, fill});
            if (random() % 3 == 0) {
                // Moves a random block to the end, where it can be popped cheaply, so that blocks
                // are freed in no particular order.
                std::swap(held[random() % held.size()], held.back());
                ASSERT_TRUE(is_intact(held.back()));
                memory.free(held.back().bytes);
                held.pop_back();
            }
        }
        for (const Held& each : held) {
            ASSERT_TRUE(is_intact(each));
            memory.free(each.bytes);
        }
        // The one left is `lasting`.
        EXPECT_EQ(memory.live_count(), 1u);
        // The chunk that the lasting allocation keeps counts from the second round on.
        if (round == 1) steady_reserve = memory.reserved_bytes();
        // Rounds 2 to 5 may reserve no more than round 1 did; a chunk that was not used again
        // would raise the figure.
        if (round > 1) {
            EXPECT_LE(memory.reserved_bytes(), steady_reserve) << round;
        }
    }
    EXPECT_TRUE(std::all_of(lasting, lasting + 40, [](std::uint8_t byte) { return byte == 0x5a; }));
    memory.free(lasting);
    EXPECT_EQ(memory.live_count(), 0u);
    // Reallocating to size 0 must free the block and return null, as Vulkan asks of its
    // reallocation callback. The count after it shows that the 16 bytes were given back.
    EXPECT_EQ(memory.reallocate(memory.allocate(16, 8), 0, 8), nullptr);
    EXPECT_EQ(memory.live_count(), 0u);
}

// Two edge cases: blocks of size 0 need distinct addresses that are not null and count as live
// until freed, and pointers that this memory never gave out must change nothing.
TEST(CommandMemory, AnEmptyAllocationIsMemoryOfItsOwnAndWhatComesFromElsewhereIsLeftAlone) {
    CommandMemory memory;
    // A driver may take null for a failure and clean up after it, freeing what it has not copied yet.
    void* const empty = memory.allocate(0, 8);
    void* const other = memory.allocate(0, 8);
    EXPECT_NE(empty, nullptr);
    EXPECT_NE(empty, other);
    EXPECT_EQ(memory.live_count(), 2u);

    // Such as the caller's own array, which the driver was about to copy.
    std::array<std::uint64_t, 8> callers{};
    // An address inside the array, so the bytes in front of it are the caller's data too.
    memory.free(&callers[4]);
    EXPECT_EQ(memory.reallocate(&callers[4], 64, 8), nullptr);
    EXPECT_EQ(memory.live_count(), 2u);
    memory.free(empty);
    memory.free(other);
    EXPECT_EQ(memory.live_count(), 0u);
}

// Records the same commands for twenty frames into one pool, resetting it before each. The live
// count after a reset and the reserve after recording must both settle.
TEST(CommandMemory, APoolRecordsIntoItAndResettingThePoolFreesWhatWasRecorded) {
    const Instance instance({}, false);
    Device device(instance, VK_NULL_HANDLE);
    const auto memory = std::make_shared<CommandMemory>();
    // The shared pointer points at the callbacks but shares ownership of `memory`, so holding it
    // keeps the allocator alive. Destroying the pool still calls them.
    const Owned<VkCommandPool> pool(device, vkCreateCommandPool, vkDestroyCommandPool,
                                    VkCommandPoolCreateInfo{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                                                            .flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT,
                                                            .queueFamilyIndex = device.queue_family()},
                                    std::shared_ptr<const VkAllocationCallbacks>(memory, &memory->callbacks()));
    const VkCommandBufferAllocateInfo allocation{
        .sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO, .commandPool = pool, .commandBufferCount = 1};
    VkCommandBuffer commands = VK_NULL_HANDLE;
    ASSERT_EQ(vkAllocateCommandBuffers(device.handle(), &allocation, &commands), VK_SUCCESS);

    std::size_t idle_count = 0;
    std::size_t reserved = 0;
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_EQ(vkResetCommandPool(device.handle(), pool, 0), VK_SUCCESS);
        // Frame 0 resets a pool that has recorded nothing, so the count to compare with is taken
        // at frame 1, after the first reset that follows a recording.
        if (frame == 1) idle_count = memory->live_count();
        if (frame > 1) {
            EXPECT_EQ(memory->live_count(), idle_count) << frame;
        }
        const VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO,
                                             .flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT};
        ASSERT_EQ(vkBeginCommandBuffer(commands, &begin), VK_SUCCESS);
        for (int command = 0; command < 3000; ++command)
            vkCmdSetCullMode(commands, command % 2 == 0 ? VK_CULL_MODE_BACK_BIT : VK_CULL_MODE_NONE);
        ASSERT_EQ(vkEndCommandBuffer(commands), VK_SUCCESS);
        // Taken with the frame's commands still held, once two earlier frames have been recorded.
        // Frames 3 to 19 must fit in the same reserve.
        if (frame == 2) reserved = memory->reserved_bytes();
        if (frame > 2) {
            EXPECT_LE(memory->reserved_bytes(), reserved) << frame;
        }
    }
}

} // namespace
} // namespace veldra::gpu
