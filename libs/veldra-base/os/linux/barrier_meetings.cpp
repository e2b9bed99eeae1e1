#include "veldra-base/os/barrier_meetings.hpp"

// The thread sanitizer passes every barrier through its own wait, which learns from it what the meeting orders.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELDRA_SANITIZED_THREADS 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VELDRA_SANITIZED_THREADS 1
#endif

#if VELDRA_SANITIZED_THREADS

namespace veldra::os {

std::optional<std::uint64_t> barrier_meetings() {
    return std::nullopt;
}

} // namespace veldra::os

#else

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace {

std::atomic<std::uint64_t> meetings{0};

} // namespace

// Defined by the program, it stands in for the C library's in every library that the program loads, as a software
// graphics device is. A file of its own, so that only a program that asks for the count links it.
extern "C" int pthread_barrier_wait(pthread_barrier_t* barrier) {
    using Wait = int (*)(pthread_barrier_t*);
    static const auto next = reinterpret_cast<Wait>(dlsym(RTLD_NEXT, "pthread_barrier_wait"));
    const int result = next(barrier);
    // The barrier marks one thread of each meeting as its last.
    if (result == PTHREAD_BARRIER_SERIAL_THREAD) meetings.fetch_add(1, std::memory_order_relaxed);
    return result;
}

namespace veldra::os {

std::optional<std::uint64_t> barrier_meetings() {
    return meetings.load(std::memory_order_relaxed);
}

} // namespace veldra::os

#endif
