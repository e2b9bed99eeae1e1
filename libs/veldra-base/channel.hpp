#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace veldra {

/// An unbounded queue between threads, usually held through a `shared_ptr`. Any side may send, receive or close.
template <class T>
class Channel {
public:
    /// False, and the value is dropped, once the channel is closed.
    bool send(T value) {
        const std::scoped_lock lock(mutex_);
        if (closed_) return false;
        queue_.push_back(std::move(value));
        changed_.notify_one();
        return true;
    }

    /// Never waits.
    std::optional<T> try_receive() {
        const std::scoped_lock lock(mutex_);
        return pop();
    }

    /// Waits for a value; nothing when the channel is closed and empty.
    std::optional<T> receive() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ready(); });
        return pop();
    }

    /// As `receive`, but gives up after `timeout` of real time.
    std::optional<T> receive_for(std::chrono::nanoseconds timeout) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [this] { return ready(); });
        return pop();
    }

    /// Everything that is queued, oldest first. Never waits.
    std::deque<T> drain() {
        const std::scoped_lock lock(mutex_);
        return std::exchange(queue_, {});
    }

    /// Wakes all who wait. What is queued can still be received.
    void close() {
        const std::scoped_lock lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    [[nodiscard]] bool closed() const {
        const std::scoped_lock lock(mutex_);
        return closed_;
    }

private:
    [[nodiscard]] bool ready() const { return closed_ || !queue_.empty(); }

    std::optional<T> pop() {
        if (queue_.empty()) return std::nullopt;
        std::optional<T> value(std::move(queue_.front()));
        queue_.pop_front();
        return value;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> queue_;
    bool closed_ = false;
};

} // namespace veldra
