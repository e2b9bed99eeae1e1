#include "veldra-engine/gpu/storage_buffers.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace veldra::gpu {
namespace {

TEST(FrameCopies, EachFrameReadsAllThatWasWrittenInACopyThatTheFramesStillInFlightDoNotShare) {
    constexpr std::size_t size = 64;
    constexpr VkDeviceSize stride = 80;
    std::vector<std::uint8_t> memory(stride * frames_in_flight, 0xee);
    std::vector<std::uint8_t> source(size, 0);
    FrameCopies copies(memory.data(), stride);
    copies.fill(source);
    EXPECT_TRUE(std::ranges::all_of(memory, [](std::uint8_t byte) { return byte == 0; })) << "zeros after the bytes";

    // Frames that write nothing, frames whose copy missed several writes of the others (a material that is drawn only
    // every other frame), and writes that meet.
    const struct {
        std::uint64_t frame;
        std::vector<DirtyRanges::Range> writes;
    } frames[] = {{1, {{0, 4}}}, {2, {}},        {3, {{10, 20}, {40, 64}}}, {5, {{12, 13}}}, {7, {}},
                  {8, {}},       {9, {{0, 64}}}, {10, {{5, 6}, {6, 9}}},    {11, {}},        {12, {}}};
    for (const auto& [frame, writes] : frames) {
        DirtyRanges changed(0);
        for (const auto& [begin, end] : writes) {
            std::fill(source.begin() + begin, source.begin() + end, static_cast<std::uint8_t>(frame));
            changed.add(begin, end);
        }
        const std::vector<std::uint8_t> before = memory;
        copies.write(frame, source, changed.ranges());

        const std::size_t own = FrameCopies::copy_of(frame);
        EXPECT_TRUE(std::ranges::equal(source, std::span(memory).subspan(own * stride, size))) << frame;
        EXPECT_FALSE(copies.lags(frame)) << frame;
        // The frames before it that may be in flight still read the other copies.
        for (std::uint64_t earlier = frame - frames_in_flight + 1; earlier < frame; ++earlier) {
            const std::size_t theirs = FrameCopies::copy_of(earlier);
            EXPECT_NE(theirs, own);
            EXPECT_TRUE(std::ranges::equal(std::span(before).subspan(theirs * stride, stride),
                                           std::span(memory).subspan(theirs * stride, stride)))
                << frame << " rewrote the copy of " << earlier;
        }
        if (!writes.empty()) {
            EXPECT_TRUE(copies.lags(frame + 1)) << frame;
        }
    }
}

} // namespace
} // namespace veldra::gpu
