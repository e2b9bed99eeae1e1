/*
 * Runs the device's memory bookkeeping against a real Vulkan device without a window, and the
 * releasing thread on its own. Allocations are judged by how much the allocator holds from the
 * driver before and after, so no block size is assumed. Destruction follows one path: an object is
 * retired into the open frame, close_frame() ends that frame and returns its number, and
 * frame_finished() with that number lets the object go, on the calling thread or on the releasing
 * one. The Releaser tests cover that thread's order, its finish and calls that queue further
 * calls.
 */
#include "veldra-engine/gpu/buffer.hpp"
#include "veldra-engine/gpu/device.hpp"
#include "veldra-engine/gpu/instance.hpp"
#include "veldra-engine/gpu/releaser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

namespace veldra::gpu {
namespace {

constexpr VkDeviceSize mebibyte = 1 << 20;

TEST(MemoryAllocator, SmallAllocationsShareABlockAndALargeOneGoesBackToTheDriverAsItIsFreed) {
    const Instance instance({}, false);
    Device device(instance, VK_NULL_HANDLE);
    MemoryAllocator& memory = device.memory();
    const VkDeviceSize reserved_before = memory.reserved();
    // All memory type bits are set, so the requirements rule out no type and the choice is left to
    // the MemoryUse.
    const auto needs = [](VkDeviceSize size) {
        return VkMemoryRequirements{.size = size, .alignment = 256, .memoryTypeBits = ~0u};
    };

    const auto small = memory.allocate(needs(mebibyte / 4), MemoryUse::Image);
    const auto other = memory.allocate(needs(mebibyte / 4), MemoryUse::Image);
    EXPECT_EQ(small.memory, other.memory);
    // Read with both small allocations in place, so that the later checks hold whatever size the
    // shared block has.
    const VkDeviceSize shared_reserve = memory.reserved();

    // A picture of 1920 x 1080, in a gap of the shared block or not.
    const VkDeviceSize picture = 1920 * 1080 * 4;
    // 1920 * 1080 * 4 is 8,294,400 bytes, a multiple of the alignment of 256, so the reserve can
    // grow by exactly that much with no rounding.
    const auto large = memory.allocate(needs(picture), MemoryUse::Image);
    EXPECT_NE(large.memory, small.memory);
    EXPECT_EQ(memory.reserved(), shared_reserve + picture);
    memory.free(large);
    EXPECT_EQ(memory.reserved(), shared_reserve) << "the picture's memory is held no longer";

    memory.free(small);
    EXPECT_EQ(memory.reserved(), shared_reserve) << "the block serves the other";
    memory.free(other);
    EXPECT_EQ(memory.reserved(), reserved_before);
}

TEST(MemoryAllocator, ABufferFreedAtOnceIsGivenBackBeforeAnyFrameEndsAndOnlyOnce) {
    const Instance instance({}, false);
    Device device(instance, VK_NULL_HANDLE);
    const VkDeviceSize reserved_before = device.memory().reserved();
    {
        Buffer picture(device, 8 * mebibyte, MemoryUse::Download);
        Buffer other(device, 8 * mebibyte, MemoryUse::Download);
        EXPECT_EQ(device.memory().reserved(), reserved_before + 16 * mebibyte);
        // Gives the memory back without waiting for a frame and clears the handle. The destructor
        // at the end of the scope still runs on this buffer and must not free it again, or the
        // reserve would fall below the 8 MiB expected after it.
        picture.free_now();
        EXPECT_EQ(device.memory().reserved(), reserved_before + 8 * mebibyte);
        EXPECT_EQ(picture.whole().buffer, VK_NULL_HANDLE);
    }
    EXPECT_EQ(device.memory().reserved(), reserved_before + 8 * mebibyte) << "the other waits for its frame";
    device.frame_finished(device.close_frame());
    EXPECT_EQ(device.memory().reserved(), reserved_before);
}

TEST(Device, AFrameGivenATimeLeavesWhatOutlastsItToTheNextCallInOrder) {
    // Declared before the device and so destroyed after it: one retired call that refers to it is
    // still pending when the test ends.
    int destroyed = 0;
    const Instance instance({}, false);
    Device device(instance, VK_NULL_HANDLE);
    for (int object = 0; object < 3; ++object) {
        // Each call sleeps for at least 1 ms, twice the 500 microseconds given below, so one call
        // uses up the whole time and the count per frame_finished() is exact.
        device.retire([&destroyed] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++destroyed;
        });
    }
    const std::uint64_t frame = device.close_frame();
    // Retired after close_frame(), so it belongs to the next frame. Adding 100 makes a call that
    // came too early stand out from the three others.
    device.retire([&destroyed] { destroyed += 100; });
    device.frame_finished(frame, std::chrono::microseconds(500));
    EXPECT_EQ(destroyed, 1);
    device.frame_finished(frame, std::chrono::microseconds(500));
    EXPECT_EQ(destroyed, 2);
    device.frame_finished(frame);
    EXPECT_EQ(destroyed, 3) << "the next frame's object waits for its frame";
}

TEST(Device, WhatMayBeDestroyedAnywhereWaitsForItsFrameAndGoesOnTheReleasingThread) {
    const Instance instance({}, false);
    Device device(instance, VK_NULL_HANDLE);
    std::promise<std::thread::id> destroyed_on;
    std::future<std::thread::id> destroyed = destroyed_on.get_future();
    // The second argument marks the call as one that may run on any thread, which hands it to the
    // releasing thread.
    device.retire([&destroyed_on] { destroyed_on.set_value(std::this_thread::get_id()); }, true);
    const std::uint64_t frame = device.close_frame();
    device.frame_finished(frame - 1);
    EXPECT_EQ(destroyed.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "its frame is in flight";
    device.frame_finished(frame);
    // get() blocks until the call has run, so the test needs no sleep to wait for the other
    // thread.
    EXPECT_NE(destroyed.get(), std::this_thread::get_id());
}

TEST(Releaser, RunsWhatItIsHandedInOrderOnAThreadOfItsOwnAndAllOfItBeforeItFinishes) {
    constexpr int calls = 50;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    int on_the_caller = 0;
    // The calls write to the vector and the counter without a lock. That holds because they run
    // one after another on the releaser's thread, and the test reads the results only once
    // finish() has returned.
    Releaser releaser;
    for (int call = 0; call < calls; ++call) {
        releaser.release([&, call] {
            // The first is slow, so that the others queue behind it.
            if (call == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            order.push_back(call);
            on_the_caller += std::this_thread::get_id() == caller ? 1 : 0;
        });
    }
    releaser.finish();
    std::vector<int> expected(calls);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(on_the_caller, 0);

    releaser.release([&] { order.push_back(calls); });
    EXPECT_EQ(order.back(), calls) << "once finished, a call runs at once";
}

TEST(Releaser, WhatACallHandsOverInItsTurnIsDoneBeforeItFinishes) {
    // Freeing a buffer gives its memory back through the same releaser.
    std::vector<int> order;
    Releaser releaser;
    for (int call = 0; call < 20; ++call) {
        releaser.release([&, call] {
            order.push_back(call);
            // Queued from the releaser's own thread, possibly while finish() is already waiting.
            // Adding 100 keeps these entries apart from the outer 0 to 19; other calls may come
            // between a pair, so only the order within each pair is checked.
            releaser.release([&, call] { order.push_back(100 + call); });
        });
    }
    releaser.finish();
    ASSERT_EQ(order.size(), 40u);
    for (int call = 0; call < 20; ++call) {
        const auto first = std::ranges::find(order, call);
        const auto second = std::ranges::find(order, 100 + call);
        EXPECT_LT(first, second) << call;
    }
}

TEST(MemoryAllocator, BuffersThatAreStagedComeWithoutBytesToWriteInPlace) {
    const Instance instance({}, false);
    for (const bool stages : {false, true}) {
        SCOPED_TRACE(stages);
        // The third argument forces staging even where the processor could write the buffers
        // directly.
        Device device(instance, VK_NULL_HANDLE, stages);
        BufferPool pool(device);
        const BufferPool::Entry entry = pool.allocate(256, 256);
        EXPECT_EQ(pool.is_writable(), entry.slice.writable != nullptr);
        // Where the device's buffers are the processor's to write, as on a software device, only the tests' choice
        // stages them.
        if (device.is_software()) {
            EXPECT_EQ(pool.is_writable(), !stages);
        }
    }
}

} // namespace
} // namespace veldra::gpu
