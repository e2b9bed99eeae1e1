#pragma once

#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

namespace veldra {

/// What every thread of the game does first: it takes its name, for debuggers and crash reports, and keeps room for
/// the crash handler, so that a fault on it, a stack overflow too, leaves a report.
void begin_thread(std::string_view name);

/// Starts a thread that begins as `begin_thread` says and then runs `work`, which may take the thread's stop token.
/// Throws `std::system_error` when the system has no thread to give, as `std::jthread` does.
template <class Work>
std::jthread start_thread(std::string name, Work work) {
    return std::jthread([name = std::move(name), work = std::move(work)](std::stop_token stop) mutable {
        begin_thread(name);
        if constexpr (std::is_invocable_v<Work&, std::stop_token>) {
            work(std::move(stop));
        } else {
            work();
        }
    });
}

} // namespace veldra
