#include "veldra-base/os/linux/main_thread_heap.hpp"

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace veldra::os {
namespace {

// `new char[]` of these sizes, then each filled whole: a block too small for its request shows as a size below it, or
// as a fault of the heap when the next block's header is overwritten.
constexpr std::array<std::size_t, 14> sizes{
    1, 24, 100, 127, 128, 129, 1000, 1032, 4097, 70000, 131072, 1 << 20, (15 << 17) + 1, 5 << 20};

TEST(MainThreadHeap, ABlockFreedHereIsTakenAgainWhicheverThreadAllocatedIt) {
    if (!keep_main_thread_frees()) GTEST_SKIP() << "the sanitizers keep the heap";
    for (const std::size_t size : {40, 200, 70000}) {
        auto* mine = new char[size];
        delete[] mine;
        auto* again = new char[size];
        EXPECT_EQ(again, mine) << size;
        delete[] again;
    }

    char* theirs = nullptr;
    std::thread([&] { theirs = new char[5000]; }).join();
    delete[] theirs;
    auto* taken = new char[4500];
    EXPECT_EQ(taken, theirs);
    delete[] taken;
}

TEST(MainThreadHeap, EveryRequestGetsABlockAtLeastItsSize) {
    if (!keep_main_thread_frees()) GTEST_SKIP() << "the sanitizers keep the heap";
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (const std::size_t size : sizes) {
            for (const std::size_t nearby : {size, size + 7, size * 3 / 2}) {
                auto block = std::make_unique_for_overwrite<char[]>(nearby);
                EXPECT_GE(malloc_usable_size(block.get()), nearby);
                std::memset(block.get(), round, nearby);
                blocks.push_back(std::move(block));
            }
        }
        // Freed here, every other one on another thread.
        std::thread([&] {
            for (std::size_t index = 0; index < blocks.size(); index += 2)
                blocks[index].reset();
        }).join();
    }
}

TEST(MainThreadHeap, ABurstOfOneSizeGetsBlocksOfItsOwnWhileTheyAreMadeAhead) {
    if (!keep_main_thread_frees()) GTEST_SKIP() << "the sanitizers keep the heap";
    // More blocks than are ever made ahead of a class, taken faster than they are made: two requests handed the same
    // block show as a block whose bytes another one overwrote.
    constexpr std::size_t count = 3000;
    constexpr std::size_t size = 48;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (std::size_t index = 0; index < count; ++index) {
            blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            std::memset(blocks.back().get(), static_cast<int>(index % 251), size);
        }
        for (std::size_t index = 0; index < count; ++index) {
            EXPECT_EQ(blocks[index][0], static_cast<char>(index % 251)) << index;
            EXPECT_EQ(blocks[index][size - 1], static_cast<char>(index % 251)) << index;
        }
    }
}

/// Whether the freeing thread has made a block ahead for a request of `size` within a deadline that only a lost
/// request for supplies misses: on a loaded machine that thread waits for a free core once woken, for long at times.
bool block_made_ahead_soon(std::size_t size) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (main_thread_blocks_made_ahead(size) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(MainThreadHeap, ALargeSizeInSteadyDemandIsMadeAheadToo) {
    if (!keep_main_thread_frees()) GTEST_SKIP() << "the sanitizers keep the heap";
    // Each block is freed on another thread, as the device's releasing thread frees the pixels of a title clip's frame
    // once uploaded, so that none is kept: with what earlier tests kept given back, every request after the first of a
    // size takes a block made ahead after the one before, and none a lock of a shared heap.
    give_back_kept_blocks();
    constexpr int requests = 20;
    for (const std::size_t size : {std::size_t{40000}, std::size_t{319488}, std::size_t{1} << 20}) {
        for (int request = 0; request < requests; ++request) {
            if (request > 0) {
                ASSERT_TRUE(block_made_ahead_soon(size)) << size << " request " << request;
            }
            const std::uint64_t before = main_thread_shared_heap_requests();
            auto* block = new char[size];
            if (request > 0) {
                EXPECT_EQ(main_thread_shared_heap_requests(), before) << size << " request " << request;
            }
            std::memset(block, 1, size);
            std::thread([block] { delete[] block; }).join();
        }
    }
}

} // namespace
} // namespace veldra::os
