#include "veldra-engine/engine.hpp"

#include <future>
#include <latch>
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
        has_started.wait();
    }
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
    for (auto& sum : sums)
        EXPECT_EQ(sum.wait(), 4950u);
    gate->count_down();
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
    EXPECT_EQ(results, (std::vector{0, 0, 1, 2, 0, 0}));
}

} // namespace
} // namespace veldra
