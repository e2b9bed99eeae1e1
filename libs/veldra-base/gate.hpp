#pragma once

#include <condition_variable>
#include <mutex>

namespace veldra {

/// Lets a limited number of threads through at a time: hold it with `std::scoped_lock`.
class Gate {
public:
    explicit Gate(int capacity) : free_(capacity) {}

    void lock() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return free_ > 0; });
        --free_;
    }

    void unlock() {
        const std::scoped_lock lock(mutex_);
        ++free_;
        freed_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int free_;
};

} // namespace veldra
