#pragma once

#include <functional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

namespace veldra {

/// A bug that the program cannot go on from.
struct FatalError {
    std::string message;
    /// "file:line:column"; empty for an uncaught exception or a fault.
    std::string place;
    std::string backtrace;
};

/// The calls of a backtrace, innermost first, one numbered line each. A run of the same call, as a recursion that
/// overflowed its stack leaves hundreds of, is one line and a count, so that what called it still follows.
std::string backtrace_lines(std::span<const std::string> calls);

/// Prints the error, runs the hook and aborts. Never for bad input, which is reported as a value.
[[noreturn]] void fatal(std::string_view message, std::source_location place = std::source_location::current());

/// Checks an invariant, in every kind of build.
inline void ensure(bool condition, std::string_view message,
                   std::source_location place = std::source_location::current()) {
    if (!condition) [[unlikely]]
        fatal(message, place);
}

/// Runs once, on the thread that failed first, before the process ends.
using FatalHook = std::function<void(const FatalError&)>;

/// Replaces the hook, and routes uncaught exceptions and fatal faults (bad memory access and the like) of every thread
/// to it as well.
void set_fatal_hook(FatalHook hook);

} // namespace veldra
