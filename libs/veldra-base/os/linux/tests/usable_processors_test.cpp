/*
 * Compares usable_processors with the calling thread's affinity mask, first as the test finds it
 * and then narrowed to one processor.
 */
#include "veldra-base/os/system_info.hpp"

#include <gtest/gtest.h>

#include <sched.h>
#include <thread>

namespace veldra::os {
namespace {

TEST(UsableProcessors, CountTheAffinityRatherThanTheMachine) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(usable_processors(), static_cast<unsigned>(CPU_COUNT(&all)));
    // The first processor that the process may use, alone.
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    unsigned narrowed = 0;
    // The narrowing is made on a thread of its own and ends with it, so later tests keep the full
    // mask.
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        narrowed = usable_processors();
    }).join();
    EXPECT_EQ(narrowed, 1u);
}

} // namespace
} // namespace veldra::os
