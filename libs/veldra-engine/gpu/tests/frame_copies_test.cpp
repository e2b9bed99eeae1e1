/*
 * Runs `FrameCopies` over plain vectors, so no device is needed. Memory starts as 0xee, which
 * tells bytes that were written from bytes left alone. One test follows the copies through a
 * series of frames; the other checks that clearing by pages gives the same bytes as writing zeros.
 */
#include "veldra-engine/gpu/storage_buffers.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace veldra::gpu {
namespace {

// After each write the frame's own copy must equal `source`, and the copy of the frame before it
// must be unchanged.
TEST(FrameCopies, EachFrameReadsAllThatWasWrittenInACopyThatTheFramesStillInFlightDoNotShare) {
    constexpr std::size_t size = 64;
    // The stride is 16 bytes longer than the contents, so there is a gap after each copy to check:
    // copy 0 fills bytes 0 to 63, and copy 1 begins at 80.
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
    // Copy 0 serves frames 2, 8, 10 and 12. At frame 8 it must therefore catch up on the writes of
    // both 3 and 5, with byte 12 ending as 5 and its neighbours 11 and 13 as 3.
    for (const auto& [frame, writes] : frames) {
        DirtyRanges changed(0);
        for (const auto& [begin, end] : writes) {
            // The frame's number is the value written, so a stale byte tells which write was
            // missed. Ranges leave out their end: {5, 6} and {6, 9} meet without overlapping.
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
            // With two frames in flight the loop runs once, for `frame - 1`. The whole stride is
            // compared, gap included.
            const std::size_t theirs = FrameCopies::copy_of(earlier);
            EXPECT_NE(theirs, own);
            EXPECT_TRUE(std::ranges::equal(std::span(before).subspan(theirs * stride, stride),
                                           std::span(memory).subspan(theirs * stride, stride)))
                << frame << " rewrote the copy of " << earlier;
        }
        // A write leaves the next frame's copy behind. Nothing is asserted after a frame without
        // writes, since that copy may still lack older ones, as frame 8's does after frame 7.
        if (!writes.empty()) {
            EXPECT_TRUE(copies.lags(frame + 1)) << frame;
        }
    }
}

TEST(FrameCopies, CopiesThatClearPagesHoldTheSameBytes) {
    // Bytes set at the edges of the target's pages, wherever the memory happens to begin.
    constexpr std::size_t page = 4096;
    // Five whole pages and a part of a sixth, so that the contents end inside a page and 3996
    // bytes of zeros must follow in each copy.
    constexpr std::size_t size = 5 * page + 100;
    constexpr VkDeviceSize stride = 6 * page;
    const struct {
        const char* name;
        std::size_t offset;
        std::vector<std::size_t> set;
    } cases[] = {
        {"all zeros", 0, {}},
        {"at the start and the end", 0, {0, size - 1}},
        {"on both sides of a page boundary", 0, {page - 1, page, 3 * page + 7}},
        {"in memory that begins inside a page", 100, {page - 101, page - 100, 4 * page}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Room is left after the copies, and before them where there is an offset, so that
        // clearing whole pages too far would overwrite 0xee.
        std::vector<std::uint8_t> memory(c.offset + stride * frames_in_flight + page, 0xee);
        std::vector<std::uint8_t> source(size, 0);
        // The values run from 1 to 250, never 0, so a byte that was cleared by mistake cannot
        // pass: position 4095 gets 96.
        for (const std::size_t at : c.set)
            source[at] = static_cast<std::uint8_t>(1 + at % 250);
        FrameCopies copies(memory.data() + c.offset, stride, true);
        copies.fill(source);
        for (std::size_t copy = 0; copy < frames_in_flight; ++copy) {
            const auto own = std::span(memory).subspan(c.offset + copy * stride, stride);
            EXPECT_TRUE(std::ranges::equal(source, own.first(size))) << copy;
            EXPECT_TRUE(std::ranges::all_of(own.subspan(size), [](std::uint8_t byte) { return byte == 0; })) << copy;
        }
        EXPECT_EQ(memory[c.offset + stride * frames_in_flight], 0xee) << "nothing after the copies";
        if (c.offset > 0) {
            EXPECT_EQ(memory[c.offset - 1], 0xee) << "nothing before them";
        }
    }
}

} // namespace
} // namespace veldra::gpu
