/*
 * Runs the priority calls on short-lived threads and compares niceness and scheduling policy there
 * with the main thread's. Both calls last for the rest of a thread, so making them on the test's
 * own thread would carry over into later tests.
 */
#include "veldra-base/os/process.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace veldra::os {
namespace {

// Takes a thread's number, since Linux keeps niceness for each thread; a higher result means a
// lower priority.
int niceness_of(pid_t thread) {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

TEST(ThreadPriority, AThreadGoesOneStepBelowTheMainThreadHoweverOftenItIsLowered) {
    const int main_niceness = niceness_of(getpid());
    const int main_policy = sched_getscheduler(0);
    std::atomic<pid_t> lowered = 0;
    std::atomic<bool> may_end = false;
    std::thread worker([&] {
        lower_thread_priority();
        const int once = niceness_of(gettid());
        lower_thread_priority();
        EXPECT_EQ(niceness_of(gettid()), once);
        EXPECT_GT(once, main_niceness);
        // Woken, it must not take the core of the thread that woke it.
        EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH);
        // A thread started by a lowered one is as low, and lowering it again takes it no lower.
        std::thread([&] {
            lower_thread_priority();
            EXPECT_EQ(niceness_of(gettid()), once);
            EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH);
        }).join();
        // Set only after the lowering and its checks, so that the main thread's values are read
        // while a lowered worker is still alive.
        lowered = gettid();
        while (!may_end)
            std::this_thread::yield();
    });
    while (lowered == 0)
        std::this_thread::yield();
    EXPECT_EQ(niceness_of(getpid()), main_niceness);
    EXPECT_EQ(sched_getscheduler(0), main_policy);
    may_end = true;
    worker.join();
}

TEST(ThreadPriority, AThreadThatWakesWithoutPreemptingKeepsItsShare) {
    const int main_policy = sched_getscheduler(0);
    std::thread([] {
        const int niceness = niceness_of(gettid());
        wake_without_preempting();
        EXPECT_EQ(sched_getscheduler(0), SCHED_BATCH);
        EXPECT_EQ(niceness_of(gettid()), niceness);
    }).join();
    // The policy changes for the calling thread alone, not for the one that started it.
    EXPECT_EQ(sched_getscheduler(0), main_policy);
}

} // namespace
} // namespace veldra::os
