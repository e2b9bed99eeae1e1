/*
 * Feeds SpareBytes sequences of use sizes and checks after each use whether it offers bytes to
 * give back, and from which offset. Each case is a history replayed in order on one object, since
 * an answer depends on the uses before it.
 */
#include "veldra-engine/gpu/buffer.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace veldra::gpu {
namespace {

constexpr VkDeviceSize kib = 1024;
// 1 MiB: after a use of 3000 KiB, one of 2500 KiB still counts as busy, being only 500 KiB less,
// while one of 300 KiB is quiet.
constexpr VkDeviceSize kept_spare = 1024 * kib;
// Quiet uses must come in a row, and the fourth itself gives back: 4096, 300, 500, 200, 300 KiB
// yields 500 KiB, the most of the four. A busy use between them starts the count again.
constexpr std::uint32_t quiet_uses = 4;

/// What each use wrote, and where the bytes that may go back begin after it.
struct Use {
    VkDeviceSize used;
    // Empty where nothing may go back, which differs from an offset of 0.
    std::optional<VkDeviceSize> given_back_from;
};

TEST(SpareBytes, KeepsWhatABurstWroteUntilTheUsesAfterItHaveLongNeededLess) {
    const struct {
        const char* name;
        std::vector<Use> uses;
    } cases[] = {
        {"uses alike keep all",
         {{300 * kib, {}}, {200 * kib, {}}, {300 * kib, {}}, {250 * kib, {}}, {300 * kib, {}}, {280 * kib, {}}}},
        {"after a burst, the most of the quiet uses is kept",
         {{4096 * kib, {}},
          {300 * kib, {}},
          {500 * kib, {}},
          {200 * kib, {}},
          {300 * kib, 500 * kib},
          {300 * kib, {}},
          {300 * kib, {}}}},
        {"bursts a few uses apart keep their pages",
         {{4096 * kib, {}},
          {300 * kib, {}},
          {300 * kib, {}},
          {300 * kib, {}},
          {3500 * kib, {}},
          {300 * kib, {}},
          {300 * kib, {}},
          {300 * kib, {}},
          {4096 * kib, {}}}},
        {"a use within the kept spare of the burst counts as busy",
         {{3000 * kib, {}},
          {300 * kib, {}},
          {300 * kib, {}},
          {2500 * kib, {}},
          {300 * kib, {}},
          {300 * kib, {}},
          {300 * kib, {}},
          {300 * kib, 300 * kib}}},
        {"a burst after pages went back is kept again",
         {{2048 * kib, {}},
          {100 * kib, {}},
          {100 * kib, {}},
          {100 * kib, {}},
          {100 * kib, 100 * kib},
          {2048 * kib, {}},
          {100 * kib, {}},
          {100 * kib, {}},
          {100 * kib, {}},
          {100 * kib, 100 * kib}}},
    };
    for (const auto& [name, uses] : cases) {
        // Built anew for each case, so that no burst carries over into the next.
        SpareBytes spare(kept_spare, quiet_uses);
        for (std::size_t index = 0; index < uses.size(); ++index)
            EXPECT_EQ(spare.after_use(uses[index].used), uses[index].given_back_from) << name << ", use " << index;
    }
}

} // namespace
} // namespace veldra::gpu
