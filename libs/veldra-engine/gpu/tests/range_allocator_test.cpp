#include "veldra-engine/gpu/range_allocator.hpp"

#include <random>

#include <gtest/gtest.h>

namespace veldra::gpu {
namespace {

TEST(RangeAllocator, NeverOverlapsAndIsWholeAgainWhenAllIsFreedAndTellsTheFreeGapOfEachFree) {
    constexpr std::uint64_t capacity = 4096;
    RangeAllocator ranges(capacity);
    std::vector<bool> taken(capacity);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> held;
    std::mt19937 random(7);
    const auto free_one = [&] {
        std::swap(held[random() % held.size()], held.back());
        const auto [start, size] = held.back();
        held.pop_back();
        const auto [gap, gap_size] = ranges.free(start, size);
        std::fill_n(taken.begin() + start, size, false);
        // The gap holds the freed range and reaches from one taken unit, or an end, to the next: its whole pages may
        // be given back, and none that another range uses.
        ASSERT_LE(gap, start);
        ASSERT_GE(gap + gap_size, start + size);
        ASSERT_EQ(std::count(taken.begin() + gap, taken.begin() + gap + gap_size, true), 0);
        ASSERT_TRUE(gap == 0 || taken[gap - 1]);
        ASSERT_TRUE(gap + gap_size == capacity || taken[gap + gap_size]);
    };

    for (int step = 0; step < 3000; ++step) {
        const std::uint64_t size = 1 + random() % 200;
        const std::uint64_t alignment = 1 + random() % 44;
        const auto start = ranges.allocate(size, alignment);
        if (!start) {
            free_one();
            continue;
        }
        ASSERT_EQ(*start % alignment, 0u);
        ASSERT_LE(*start + size, capacity);
        ASSERT_EQ(std::count(taken.begin() + *start, taken.begin() + *start + size, true), 0);
        std::fill_n(taken.begin() + *start, size, true);
        held.emplace_back(*start, size);
    }
    while (!held.empty())
        free_one();
    EXPECT_EQ(ranges.allocate(capacity, 1), 0u);
}

} // namespace
} // namespace veldra::gpu
