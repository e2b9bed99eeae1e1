#include "veldra-engine/gpu/releaser.hpp"

#include "veldra-base/os/process.hpp"
#include "veldra-base/os/waiting.hpp"
#include "veldra-base/thread.hpp"

#include <memory>
#include <utility>

namespace veldra::gpu {

Releaser::Releaser() : thread_(start_thread("veldra-release", [this] { serve(); })) {}

void Releaser::release(std::function<void()> call) {
    if (finished_.load(std::memory_order_acquire)) {
        call();
        return;
    }
    auto* handed = new Handed{std::move(call), handed_.load(std::memory_order_relaxed)};
    while (!handed_.compare_exchange_weak(handed->next, handed, std::memory_order_release, std::memory_order_relaxed)) {
    }
    ++handings_;
    os::wake_one(handings_);
}

void Releaser::finish() {
    if (!finishing_.exchange(true)) {
        ++handings_;
        os::wake_one(handings_);
    }
    if (thread_.joinable()) thread_.join();
    finished_.store(true, std::memory_order_release);
    // Whatever came in after the thread last looked.
    run_in_order(handed_.exchange(nullptr, std::memory_order_acquire));
}

void Releaser::run_in_order(Handed* newest) {
    Handed* oldest = nullptr;
    while (newest) {
        Handed* older = newest->next;
        newest->next = oldest;
        oldest = newest;
        newest = older;
    }
    while (oldest) {
        const std::unique_ptr<Handed> taken(std::exchange(oldest, oldest->next));
        taken->call();
    }
}

void Releaser::serve() {
    // Woken for what a frame lets go of, several times in most frames while a site streams in; what it destroys is
    // never waited for.
    os::wake_without_preempting();
    for (;;) {
        // Read before looking, so that a hand-over after the look ends the wait.
        const std::uint32_t seen = handings_;
        if (Handed* taken = handed_.exchange(nullptr, std::memory_order_acquire)) {
            run_in_order(taken);
        } else if (finishing_) {
            return;
        } else {
            os::wait_while_equal(handings_, seen);
        }
    }
}

} // namespace veldra::gpu
