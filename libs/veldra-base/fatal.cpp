/*
 * Reports a failure that the program cannot go on from and ends the process. Failed checks,
 * uncaught exceptions and crash signals all meet in `die`, which prints the message to stderr,
 * builds the backtrace, gives both to the hook if one is set, and aborts. One mutex guards the
 * hook and lets a single thread make the full report. Exceptions and signals take this path only
 * after `set_fatal_hook` has run; `fatal` works without it.
 */
#include "veldra-base/fatal.hpp"

#include "veldra-base/os/crash_signals.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#define BOOST_STACKTRACE_LINK
#include <boost/stacktrace.hpp>
#include <fmt/format.h>

namespace veldra {
namespace {

/// Also held from the first failure to the end, so a second failing thread waits instead of cutting the report short.
std::mutex hook_mutex;
FatalHook fatal_hook;

/// One call: its function and source line where the program's symbols know it, else its place in another module.
std::string frame_text(const boost::stacktrace::frame& frame) {
    if (auto place = os::code_place(frame.address())) return *std::move(place);
    return boost::stacktrace::to_string(frame);
}

/// The faulting thread's calls where the system handed them over, else the calls that led here.
std::string backtrace_text(std::span<void* const> frames) {
    // `from_dump` takes its length in bytes, hence `size_bytes`. With no frames given, the current
    // stack is walked instead.
    const boost::stacktrace::stacktrace trace =
        frames.empty()
            ? boost::stacktrace::stacktrace()
            : boost::stacktrace::stacktrace::from_dump(static_cast<const void*>(frames.data()), frames.size_bytes());
    std::vector<std::string> calls;
    calls.reserve(trace.size());
    for (std::size_t i = 0; i < trace.size(); ++i)
        calls.push_back(frame_text(trace[i]));
    return backtrace_lines(calls);
}

[[noreturn]] void die(std::string_view message, std::string place, std::span<void* const> frames = {}) {
    thread_local bool dying = false;
    std::fputs(fmt::format("fatal error{}{}: {}\n", place.empty() ? "" : " at ", place, message).c_str(), stderr);
    // A failure while the backtrace is built or the hook runs comes back here on the same thread,
    // which already holds the mutex. Locking it again could hang the process, so the second entry
    // aborts right after printing its message.
    if (std::exchange(dying, true)) std::abort();

    const std::scoped_lock lock(hook_mutex);
    const FatalError error{std::string(message), std::move(place), backtrace_text(frames)};
    std::fputs(error.backtrace.c_str(), stderr);
    if (fatal_hook) fatal_hook(error);
    std::abort();
}

std::string uncaught_message() {
    try {
        // Null when `std::terminate` was called with no exception in flight.
        if (const std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
        return "the program was terminated";
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "an exception of an unknown type";
    }
}

} // namespace

std::string backtrace_lines(std::span<const std::string> calls) {
    std::string text;
    for (std::size_t i = 0; i < calls.size();) {
        std::size_t end = i + 1;
        while (end < calls.size() && calls[end] == calls[i])
            ++end;
        fmt::format_to(std::back_inserter(text), "{:2}# {}\n", i, calls[i]);
        if (end - i > 1)
            fmt::format_to(std::back_inserter(text), "    ... the same call {} more times, to #{}\n", end - i - 1,
                           end - 1);
        i = end;
    }
    return text;
}

void fatal(std::string_view message, std::source_location place) {
    die(message, fmt::format("{}:{}:{}", place.file_name(), place.line(), place.column()));
}

void set_fatal_hook(FatalHook hook) {
    const std::scoped_lock lock(hook_mutex);
    fatal_hook = std::move(hook);
    std::set_terminate([] { die(uncaught_message(), {}); });
    os::catch_crash_signals([](std::string_view what, std::span<void* const> frames) { die(what, {}, frames); });
}

} // namespace veldra
