/*
 * Runs the task calls on real threads: cancelling by drop, loops beside blocked work, posting from
 * many threads, a map that returns without a stuck worker, and results polled frame by frame.
 * Latches and promises bring about the moment under test. Detached or held-back work shares
 * ownership of what it touches, since it may outlive the test body.
 */
#include "veldra-engine/engine.hpp"

#include <algorithm>
#include <future>
#include <latch>
#include <numeric>
#include <thread>

#include <gtest/gtest.h>

namespace veldra {
namespace {

TEST(Task, DroppingItCancelsTheWorkWithoutWaiting) {
    std::promise<void> started;
    std::promise<void> ended;
    auto has_started = started.get_future();
    auto has_ended = ended.get_future();
    {
        const auto task =
            spawn_task([started = std::move(started), ended = std::move(ended)](const CancelFlag& cancelled) mutable {
                started.set_value();
                while (!cancelled)
                    std::this_thread::yield();
                ended.set_value();
            });
        // Without this wait the drop could come before the loop has begun.
        has_started.wait();
    }
    // Throws a broken promise if the closure was destroyed before `set_value`, and hangs if the
    // flag is never set.
    has_ended.get();
}

TEST(Task, BlockingWorkNeverStarvesLoadingAndLoopsNestInTasks) {
    const auto gate = std::make_shared<std::latch>(1);
    for (int waiter = 0; waiter < 64; ++waiter)
        spawn_blocking([gate] { gate->wait(); }).detach();

    std::vector<Task<std::size_t>> sums;
    sums.reserve(32);
    for (int count = 0; count < 32; ++count) {
        sums.push_back(spawn_task([] {
            std::atomic<std::size_t> sum = 0;
            parallel_for(100, [&](std::size_t index) { sum += index; });
            return sum.load();
        }));
    }
    // The gate is still shut, so these waits would hang if the 64 waiters held up the loops. Each
    // sum is 0 + 1 + ... + 99 = 4950.
    for (auto& sum : sums)
        EXPECT_EQ(sum.wait(), 4950u);
    gate->count_down();
}

TEST(Task, WorkPostedFromManyThreadsAtOnceRunsEachOnce) {
    constexpr int posters = 8;
    constexpr int posts = 400;
    // One slot for each post, 8 * 400 = 3200: post 5 of poster 2 counts in slot 2 * 400 + 5 = 805.
    std::vector<std::atomic<int>> runs(posters * posts);
    std::latch go(posters);
    std::vector<std::jthread> threads;
    threads.reserve(posters);
    for (int poster = 0; poster < posters; ++poster) {
        threads.emplace_back([&, poster] {
            go.arrive_and_wait();
            std::vector<Task<>> tasks;
            tasks.reserve(posts);
            for (int post = 0; post < posts; ++post)
                tasks.push_back(spawn_task([&runs, at = poster * posts + post] { ++runs[at]; }));
            for (auto& task : tasks)
                task.wait();
        });
    }
    // Joins the posters, each of which has waited for its own tasks, so the counts are final.
    threads.clear();
    EXPECT_TRUE(std::ranges::all_of(runs, [](const std::atomic<int>& count) { return count == 1; }));
}

TEST(Task, AMapMakesWhatAHeldBackWorkerTookAndReturnsWithoutIt) {
    // Each worker that takes an input is held until the map has returned; the first input waits for one to be held.
    const auto held = std::make_shared<std::latch>(1);
    const auto taken = std::make_shared<std::atomic<int>>(0);
    std::vector<int> inputs(64);
    std::iota(inputs.begin(), inputs.end(), 0);
    auto mapped = std::async(std::launch::async, [&] {
        const auto caller = std::this_thread::get_id();
        return parallel_map_unwaited(
            inputs,
            [caller, held, taken](int value) {
                if (std::this_thread::get_id() != caller) {
                    ++*taken;
                    held->wait();
                } else if (value == 0) {
                    // Gives up after some ten seconds, so that a missing worker fails the test
                    // instead of hanging it.
                    for (int tries = 0; *taken == 0 && tries < 10'000; ++tries)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return value * value;
            },
            inputs.size());
    });
    const bool returned = mapped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // Must precede the assertion, which may leave the test: the future of `std::async` joins when
    // destroyed, and would wait forever for a map stuck on the latch.
    held->count_down();
    ASSERT_TRUE(returned);
    EXPECT_GT(taken->load(), 0);
    std::vector<int> squares(inputs.size());
    std::ranges::transform(inputs, squares.begin(), [](int value) { return value * value; });
    EXPECT_EQ(mapped.get(), squares);
}

TEST(Task, WithAFixedStepShowsExactlyOneFrameLaterHoweverLongItTakes) {
    App app;
    Task<int> quick;
    Task<int> slow;
    std::vector<int> results;
    app.add(Startup, [&] {
        quick = spawn_task([] { return 1; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        slow = spawn_task([] { return std::this_thread::sleep_for(std::chrono::milliseconds(20)), 2; });
    });
    app.add(Update, [&] {
        results.push_back(quick.poll().value_or(0));
        results.push_back(slow.poll().value_or(0));
    });
    app.update(3);
    // Pairs of quick and slow, one per frame: nothing in the first, though quick had 20 ms to
    // finish, both in the second, then nothing, as each result is handed over once.
    EXPECT_EQ(results, (std::vector{0, 0, 1, 2, 0, 0}));
}

} // namespace
} // namespace veldra
