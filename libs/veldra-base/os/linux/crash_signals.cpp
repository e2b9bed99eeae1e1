#include "veldra-base/os/crash_signals.hpp"

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>

namespace veldra::os {
namespace {

std::atomic<CrashSignalHandler> crash_handler{nullptr};

/// Room for the backtrace and the report of a thread whose own stack has run out.
constexpr std::size_t crash_stack_bytes = 512 * 1024;
alignas(16) std::array<std::byte, crash_stack_bytes> crash_stack;

constexpr std::array crash_signals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

std::string_view signal_text(int number) {
    switch (number) {
    case SIGSEGV: return "segmentation fault";
    case SIGBUS: return "bus error";
    case SIGILL: return "illegal instruction";
    case SIGFPE: return "arithmetic fault";
    case SIGABRT: return "aborted";
    default: return "fatal signal";
    }
}

void on_crash_signal(int number) {
    // The default comes back first, so that a fault inside the handler, or its return, ends the process.
    std::signal(number, SIG_DFL);
    if (const CrashSignalHandler handler = crash_handler.load()) handler(signal_text(number));
    std::raise(number);
}

} // namespace

void catch_crash_signals(CrashSignalHandler handler) {
    crash_handler.store(handler);
    stack_t stack{};
    stack.ss_sp = crash_stack.data();
    stack.ss_size = crash_stack.size();
    sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_handler = on_crash_signal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int number : crash_signals)
        sigaction(number, &action, nullptr);
}

} // namespace veldra::os
