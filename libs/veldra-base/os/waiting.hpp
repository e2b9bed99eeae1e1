#pragma once

#include <atomic>
#include <cstddef>

// Waiting on an atomic value, as std::atomic::wait and notify_all do. On Linux those sleep on a futex. GCC 12's
// runtime for Windows has no such call and falls back on a shared table of waiters that can miss a wake-up, so a
// thread there could sleep for good beside a finished task; Windows waits on the address itself instead.

namespace veldra::os {

namespace native {

void wait_on_address(const volatile void* address, const void* expected, std::size_t size);
void wake_one_on_address(const volatile void* address);
void wake_all_on_address(const volatile void* address);

} // namespace native

/// Returns once `value` no longer holds `old`.
template <class T>
void wait_while_equal(const std::atomic<T>& value, T old) {
    static_assert(std::atomic<T>::is_always_lock_free && sizeof(T) <= 8 && sizeof(std::atomic<T>) == sizeof(T));
#ifdef _WIN32
    while (value.load() == old)
        native::wait_on_address(&value, &old, sizeof(T));
#else
    value.wait(old);
#endif
}

/// Wakes one of the threads that wait on `value`. Never blocks, however late the woken thread gets a core.
template <class T>
void wake_one(std::atomic<T>& value) {
#ifdef _WIN32
    native::wake_one_on_address(&value);
#else
    value.notify_one();
#endif
}

/// Wakes every thread that waits on `value`.
template <class T>
void wake_all(std::atomic<T>& value) {
#ifdef _WIN32
    native::wake_all_on_address(&value);
#else
    value.notify_all();
#endif
}

} // namespace veldra::os
