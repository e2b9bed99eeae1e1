#include "veldra-engine/tasks/task.hpp"

#include <algorithm>
#include <string>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "veldra-base/os/waiting.hpp"
#include "veldra-base/thread.hpp"

namespace veldra::tasks {
namespace {

/// Fewer, and a few slow downloads or an open dialog hold up the next request.
constexpr std::size_t blocking_threads = 16;

std::size_t loading_threads() {
    // One core is the main thread's.
    static const std::size_t count = std::max(std::thread::hardware_concurrency(), 3u) - 1;
    return count;
}

/// Threads that run what is posted to them for the rest of the process.
class Pool {
public:
    Pool(std::string_view name, std::size_t threads) : io_(static_cast<int>(threads)) {
        for (std::size_t i = 0; i < threads; ++i)
            start_thread(std::string(name), [this] { io_.run(); }).detach();
    }

    boost::asio::io_context& io() { return io_; }

private:
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> open_{io_.get_executor()};
};

/// The pools are never destroyed, so that the end of the process does not wait for a download.
boost::asio::io_context& pool_of(PoolKind kind) {
    if (kind == PoolKind::Loading) {
        static auto* const loading = new Pool("veldra-loading", loading_threads());
        return loading->io();
    }
    static auto* const blocking = new Pool("veldra-blocking", blocking_threads);
    return blocking->io();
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
    boost::asio::post(pool_of(pool), [job = std::move(job)]() mutable {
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
        boost::asio::post(pool_of(PoolKind::Loading), [loop] { loop->help(); });
    }
    loop->help();
    wait_until_equal(loop->finished, count);
}

void post_workers(std::size_t most, const std::function<void()>& help) {
    for (std::size_t workers = std::min(most, loading_threads()); workers > 0; --workers)
        boost::asio::post(pool_of(PoolKind::Loading), help);
}

} // namespace veldra::tasks
