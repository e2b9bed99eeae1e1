#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace veldra {

/// Raised when nobody wants a task's result any more. Long work should look at it now and then.
using CancelFlag = std::atomic<bool>;

namespace tasks {

enum class PoolKind : std::uint8_t { Loading, Blocking };

/// What a task's handle and its worker share.
class Job {
public:
    virtual ~Job() = default;

    /// Queues the job. One that is cancelled before its turn never runs.
    static void start(std::shared_ptr<Job> job, PoolKind pool);

    bool is_finished() const;
    void wait() const;
    void cancel() { cancelled_ = true; }

protected:
    virtual void work(const CancelFlag& cancelled) = 0;
    /// Frees what the work captured.
    virtual void release() = 0;

private:
    void execute() noexcept;

    CancelFlag cancelled_ = false;
    std::atomic<bool> done_ = false;
    /// The lockstep frame that must end before the result shows, or 0.
    std::uint64_t held_in_frame_ = 0;
};

template <class T>
struct ResultJob : Job {
    std::optional<T> result;
};

/// Calls the work with the cancel flag if it takes one, and stands `std::monostate` in for `void`.
template <class Work>
auto call(Work& work, const CancelFlag& cancelled) {
    if constexpr (std::is_invocable_v<Work&, const CancelFlag&>) {
        auto bound = [&] { return work(cancelled); };
        return call(bound, cancelled);
    } else if constexpr (std::is_void_v<decltype(work())>) {
        work();
        return std::monostate{};
    } else {
        return work();
    }
}

template <class Work>
using ResultOf = decltype(call(std::declval<Work&>(), std::declval<const CancelFlag&>()));

template <class Work>
class WorkJob final : public ResultJob<ResultOf<Work>> {
public:
    explicit WorkJob(Work work) : work_(std::move(work)) {}

private:
    void work(const CancelFlag& cancelled) override { this->result.emplace(call(*work_, cancelled)); }
    void release() override { work_.reset(); }

    std::optional<Work> work_;
};

/// While one lives, results of new loading tasks are held back; its end waits for them all.
/// That makes the frame in which a result shows independent of the machine.
class LockstepFrame {
public:
    LockstepFrame();
    LockstepFrame(const LockstepFrame&) = delete;
    LockstepFrame& operator=(const LockstepFrame&) = delete;
    ~LockstepFrame();
};

void run_in_parallel(std::size_t count, void (*visit)(void* context, std::size_t index), void* context);

/// Posts `help` to as many loading threads as there are besides this one, but no more than `most`. Nothing waits for
/// them.
void post_workers(std::size_t most, const std::function<void()>& help);

} // namespace tasks

/// The result of work on another thread, to be polled each frame. Dropping it never blocks: it raises
/// the work's `CancelFlag`. The work may so outlive its starter, and must own all that it uses.
template <class T = std::monostate>
class [[nodiscard]] Task {
public:
    Task() = default;
    explicit Task(std::shared_ptr<tasks::ResultJob<T>> job) : job_(std::move(job)) {}
    Task(Task&& other) noexcept = default;
    Task& operator=(Task other) noexcept {
        job_.swap(other.job_);
        return *this;
    }
    ~Task() {
        if (job_) job_->cancel();
    }

    /// True from the start until the result is taken.
    explicit operator bool() const { return job_ != nullptr; }
    bool is_finished() const { return job_ && job_->is_finished(); }

    /// The result, once, when it is there. Never blocks.
    std::optional<T> poll() {
        if (!is_finished()) return std::nullopt;
        return std::move(std::exchange(job_, nullptr)->result);
    }

    /// Blocks until the result is there. Not for systems, nor for loading tasks.
    T wait() {
        job_->wait();
        return std::move(*std::exchange(job_, nullptr)->result);
    }

    /// Lets the work run to its end unwatched.
    void detach() { job_.reset(); }

private:
    std::shared_ptr<tasks::ResultJob<T>> job_;
};

namespace tasks {

template <class Work>
Task<ResultOf<Work>> start(Work work, PoolKind pool) {
    std::shared_ptr<ResultJob<ResultOf<Work>>> job(
        static_cast<ResultJob<ResultOf<Work>>*>(new WorkJob(std::move(work))));
    Job::start(job, pool);
    return Task<ResultOf<Work>>(std::move(job));
}

} // namespace tasks

/// Starts loading or computing. `work` takes nothing or a `const CancelFlag&`. Safe from any thread.
template <class Work>
auto spawn_task(Work work) {
    return tasks::start(std::move(work), tasks::PoolKind::Loading);
}

/// Starts work that waits for long (network, dialogs), on a pool of its own so that it never starves loading.
template <class Work>
auto spawn_blocking(Work work) {
    return tasks::start(std::move(work), tasks::PoolKind::Blocking);
}

/// Calls `visit(index)` for every index below `count` on several threads, this one among them, and returns when
/// all are done. Safe from any thread, inside a task too.
template <class Visit>
void parallel_for(std::size_t count, Visit visit) {
    tasks::run_in_parallel(
        count, [](void* context, std::size_t index) { (*static_cast<Visit*>(context))(index); }, &visit);
}

/// `make(input)` for every input, in the inputs' order, made on this thread and on at most `most_workers` loading
/// threads. Unlike `parallel_for` it never waits for another thread: once nothing is left to take, this thread makes
/// whatever a worker has taken and not finished as well, and the first made is kept. On a busy machine a worker that
/// has been pre-empted may not run again for many milliseconds, and even handing work to the pool may hold this thread
/// up, so small work is best given no workers. `make` must give the same result on every thread, and it may still run
/// on a worker after the return, on the copies of `inputs` and `make` that the workers share.
template <class Input, class Make>
auto parallel_map_unwaited(std::vector<Input> inputs, Make make, std::size_t most_workers) {
    using Result = std::invoke_result_t<const Make&, const Input&>;
    struct Shared {
        std::vector<Input> inputs;
        const Make make;
        std::unique_ptr<std::atomic<Result*>[]> made;
        std::atomic<std::size_t> next = 0;

        Shared(std::vector<Input> given, Make making)
            : inputs(std::move(given)),
              make(std::move(making)),
              made(std::make_unique<std::atomic<Result*>[]>(inputs.size())) {}
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;
        ~Shared() {
            for (std::size_t index = 0; index < inputs.size(); ++index)
                delete made[index].load(std::memory_order_acquire);
        }

        void make_at(std::size_t index) {
            if (made[index].load(std::memory_order_acquire)) return;
            auto own = std::make_unique<Result>(make(inputs[index]));
            Result* none = nullptr;
            if (made[index].compare_exchange_strong(none, own.get(), std::memory_order_acq_rel)) (void)own.release();
        }
        void help() {
            for (std::size_t index = next++; index < inputs.size(); index = next++)
                make_at(index);
        }
    };
    const std::size_t count = inputs.size();
    const auto shared = std::make_shared<Shared>(std::move(inputs), std::move(make));
    if (count > 1 && most_workers > 0)
        tasks::post_workers(std::min(count - 1, most_workers), [shared] { shared->help(); });
    shared->help();
    std::vector<Result> results;
    results.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        shared->make_at(index);
        // A worker that comes later only sees that it is made: nobody else reads it.
        results.push_back(std::move(*shared->made[index].load(std::memory_order_acquire)));
    }
    return results;
}

} // namespace veldra
