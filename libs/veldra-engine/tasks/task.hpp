#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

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

} // namespace veldra
