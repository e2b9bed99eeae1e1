/*
 * Checks how discard_pages and clear_pages treat a range whose ends fall inside pages. The fixture
 * maps four pages afresh for each test and writes every byte, so each page starts resident and a
 * zero read later comes from the call under test. Residency is checked before the bytes are read,
 * since reading a discarded page maps it again.
 */
#include "veldra-base/os/system_info.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace veldra::os {
namespace {

constexpr std::uint8_t written = 0xab;

/// Four pages of private memory, every byte written.
class Pages : public testing::Test {
protected:
    void SetUp() override {
        mapped = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        bytes = std::span(static_cast<std::uint8_t*>(mapped), pages * page);
        std::ranges::fill(bytes, written);
    }
    void TearDown() override {
        // Runs even when the mapping failed in SetUp, and then there is nothing to unmap.
        if (mapped != MAP_FAILED) munmap(mapped, pages * page);
    }

    /// Whether each page is resident.
    std::vector<unsigned char> resident() const {
        std::vector<unsigned char> flags(pages);
        EXPECT_EQ(mincore(mapped, pages * page, flags.data()), 0);
        // Only the lowest bit tells of residency; the others are reserved, and one that was set
        // would upset the comparison with 0 and 1.
        for (unsigned char& flag : flags)
            flag &= 1;
        return flags;
    }

    static constexpr std::size_t pages = 4;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = MAP_FAILED;
    std::span<std::uint8_t> bytes;
};

TEST_F(Pages, DiscardGivesBackOnlyThePagesWhollyWithinTheRangeAndTheyReadAsZeros) {
    const auto page_bytes = [&](std::size_t index) { return bytes.subspan(index * page, page); };

    // From inside the first page to inside the last: the two between go, the ends are kept whole.
    discard_pages(bytes.data() + 100, 3 * page - 50);
    // With pages of 4096 bytes the range is [100, 12338), which rounds inwards to [4096, 12288):
    // pages 1 and 2.
    EXPECT_EQ(resident(), (std::vector<unsigned char>{1, 0, 0, 1}));
    EXPECT_TRUE(std::ranges::all_of(page_bytes(0), [](std::uint8_t byte) { return byte == written; }));
    EXPECT_TRUE(std::ranges::all_of(page_bytes(1), [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_TRUE(std::ranges::all_of(page_bytes(2), [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_TRUE(std::ranges::all_of(page_bytes(3), [](std::uint8_t byte) { return byte == written; }));

    // Within one page, or empty, nothing goes.
    discard_pages(bytes.data() + 3 * page + 1, page - 2);
    discard_pages(bytes.data(), 0);
    EXPECT_TRUE(std::ranges::all_of(page_bytes(3), [](std::uint8_t byte) { return byte == written; }));
}

TEST_F(Pages, ClearZerosTheWholeRangeAndGivesBackThePagesWhollyWithinIt) {
    const std::size_t from = 100;
    const std::size_t to = 3 * page + 50;
    // The partly covered pages are written instead: with pages of 4096 bytes, bytes 100 to 4095
    // and 12288 to 12337.
    clear_pages(bytes.data() + from, to - from);
    EXPECT_EQ(resident(), (std::vector<unsigned char>{1, 0, 0, 1}));
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        ASSERT_EQ(bytes[at], at >= from && at < to ? 0 : written) << at;
    }

    // Within one page it is written as zeros.
    clear_pages(bytes.data() + 3 * page + 60, 10);
    EXPECT_TRUE(std::ranges::all_of(bytes.subspan(3 * page + 60, 10), [](std::uint8_t byte) { return byte == 0; }));
    // The byte just past the ten must keep its value.
    EXPECT_EQ(bytes[3 * page + 70], written);
}

} // namespace
} // namespace veldra::os
