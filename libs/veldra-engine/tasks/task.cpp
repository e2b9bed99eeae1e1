#include "veldra-engine/tasks/task.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "veldra-base/os/process.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/os/waiting.hpp"
#include "veldra-base/thread.hpp"

namespace veldra::tasks {
namespace {

/// Fewer, and a few slow downloads or an open dialog hold up the next request.
constexpr std::size_t blocking_threads = 16;

std::size_t loading_threads() {
    // One core is the main thread's. Counted from the process's affinity: with one for each core of the machine, a
    // process held to a few cores had more threads ready to run than cores, and the main thread took turns with them.
    static const std::size_t count = std::max(os::usable_processors(), 3u) - 1;
    return count;
}

/// Threads that run what is posted to them for the rest of the process, for work that waits for long.
class BlockingPool {
public:
    explicit BlockingPool(std::size_t threads) : io_(static_cast<int>(threads)) {
        for (std::size_t i = 0; i < threads; ++i)
            start_thread("veldra-blocking", [this] { io_.run(); }).detach();
    }

    void post(std::function<void()> work) { boost::asio::post(io_, std::move(work)); }

private:
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> open_{io_.get_executor()};
};

/// The loading threads. Handing them work never blocks: a condition variable's signal may wait for a thread that an
/// earlier signal woke to get a core, and on a busy machine the main thread stood still in it for up to 24 ms; nor
/// does it take a lock that they take, which one of them pre-empted while holding it held the main thread up by 30 ms.
/// Work is pushed onto a list that the loading threads empty whole, in turn, into the order it came in. They give way
/// to the main thread, which they would otherwise take turns with on its core.
class LoadingPool {
public:
    explicit LoadingPool(std::size_t threads) {
        for (std::size_t i = 0; i < threads; ++i)
            start_thread("veldra-loading", [this] { serve(); }).detach();
    }

    void post(std::function<void()> work) {
        auto* posted = new Posted{std::move(work), posted_list_.load(std::memory_order_relaxed)};
        while (!posted_list_.compare_exchange_weak(posted->next, posted, std::memory_order_release,
                                                   std::memory_order_relaxed)) {
        }
        ++posted_;
        os::wake_one(posted_);
    }

private:
    struct Posted {
        std::function<void()> work;
        Posted* next;
    };

    /// The oldest work not yet begun; freeing it is left to the taker, outside the lock.
    std::unique_ptr<Posted> take() {
        const std::scoped_lock lock(taking_);
        if (!in_order_) {
            // The list holds the newest first; turned round, it follows all that was taken out before it.
            Posted* posted = posted_list_.exchange(nullptr, std::memory_order_acquire);
            while (posted) {
                Posted* older = posted->next;
                posted->next = in_order_;
                in_order_ = posted;
                posted = older;
            }
        }
        if (!in_order_) return nullptr;
        return std::unique_ptr<Posted>(std::exchange(in_order_, in_order_->next));
    }

    [[noreturn]] void serve() {
        os::lower_thread_priority();
        for (;;) {
            // Read before looking, so that work posted after the look ends the wait.
            const std::uint32_t seen = posted_;
            if (auto taken = take()) {
                taken->work();
            } else {
                os::wait_while_equal(posted_, seen);
            }
        }
    }

    /// Work posted since the loading threads last emptied it, newest first.
    std::atomic<Posted*> posted_list_ = nullptr;
    /// Held by the loading threads alone, while they take.
    std::mutex taking_;
    /// What they have emptied out of the list and not begun, oldest first.
    Posted* in_order_ = nullptr;
    /// Rises with every post.
    std::atomic<std::uint32_t> posted_ = 0;
};

/// The pools are never destroyed, so that the end of the process does not wait for a download.
void post(PoolKind kind, std::function<void()> work) {
    if (kind == PoolKind::Loading) {
        static auto* const loading = new LoadingPool(loading_threads());
        return loading->post(std::move(work));
    }
    static auto* const blocking = new BlockingPool(blocking_threads);
    blocking->post(std::move(work));
}

/// The number of the lockstep frame under way, or 0.
std::atomic<std::uint64_t> lockstep_frame = 0;
/// The loading tasks begun in it that have not ended.
std::atomic<int> unfinished_in_frame = 0;

template <class T>
void wait_until_equal(const std::atomic<T>& value, T wanted) {
    for (T seen = value; seen != wanted; seen = value)
        os::wait_while_equal(value, seen);
}

/// A parallel loop. A helper that the busy pool starts too late finds nothing left, and nobody waits for it.
struct Loop {
    std::size_t count;
    void (*visit)(void* context, std::size_t index);
    void* context;
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> finished = 0;

    void help() noexcept {
        for (std::size_t index = next++; index < count; index = next++) {
            visit(context, index);
            if (++finished == count) os::wake_all(finished);
        }
    }
};

} // namespace

void Job::start(std::shared_ptr<Job> job, PoolKind pool) {
    job->held_in_frame_ = pool == PoolKind::Loading ? lockstep_frame.load() : 0;
    if (job->held_in_frame_ != 0) ++unfinished_in_frame;
    post(pool, [job = std::move(job)]() mutable {
        const bool held = job->held_in_frame_ != 0;
        // A result that nobody wants is freed before the frame can end, and with it any handles it holds.
        std::exchange(job, nullptr)->execute();
        if (held && --unfinished_in_frame == 0) os::wake_all(unfinished_in_frame);
    });
}

void Job::execute() noexcept {
    if (!cancelled_) work(cancelled_);
    release();
    done_ = true;
    os::wake_all(done_);
}

bool Job::is_finished() const {
    return done_ && (held_in_frame_ == 0 || held_in_frame_ != lockstep_frame);
}

void Job::wait() const {
    os::wait_while_equal(done_, false);
}

LockstepFrame::LockstepFrame() {
    static std::atomic<std::uint64_t> frames = 0;
    lockstep_frame = ++frames;
}

LockstepFrame::~LockstepFrame() {
    wait_until_equal(unfinished_in_frame, 0);
    lockstep_frame = 0;
}

void run_in_parallel(std::size_t count, void (*visit)(void* context, std::size_t index), void* context) {
    if (count == 0) return;
    if (count == 1) return visit(context, 0);
    const auto loop = std::make_shared<Loop>(count, visit, context);
    for (std::size_t helpers = std::min(count - 1, loading_threads()); helpers > 0; --helpers) {
        post(PoolKind::Loading, [loop] { loop->help(); });
    }
    loop->help();
    wait_until_equal(loop->finished, count);
}

void post_workers(std::size_t most, const std::function<void()>& help) {
    for (std::size_t workers = std::min(most, loading_threads()); workers > 0; --workers)
        post(PoolKind::Loading, help);
}

} // namespace veldra::tasks
