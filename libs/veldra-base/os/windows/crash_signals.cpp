#include "veldra-base/os/crash_signals.hpp"

#include <atomic>
#include <csignal>

#include "veldra-base/os/windows/win32.hpp"

namespace veldra::os {
namespace {

std::atomic<CrashSignalHandler> crash_handler{nullptr};

/// Room for the backtrace and the report of a thread whose own stack has run out.
constexpr ULONG crash_stack_reserve_bytes = 64 * 1024;

std::string_view exception_text(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "division by zero";
    case EXCEPTION_IN_PAGE_ERROR: return "page error";
    default: return "fatal exception";
    }
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
    if (const CrashSignalHandler handler = crash_handler.load())
        handler(exception_text(exception->ExceptionRecord->ExceptionCode));
    return EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int) {
    std::signal(SIGABRT, SIG_DFL);
    if (const CrashSignalHandler handler = crash_handler.load()) handler("aborted");
}

} // namespace

void catch_crash_signals(CrashSignalHandler handler) {
    crash_handler.store(handler);
    reserve_crash_stack();
    // The filter serves every thread; each thread's reserve is its own.
    SetUnhandledExceptionFilter(on_crash);
    std::signal(SIGABRT, on_abort);
}

void reserve_crash_stack() {
    // Leaves room on the stack of a thread that overflowed it for the filter to run. Asking again for the same room
    // changes nothing.
    ULONG reserve = crash_stack_reserve_bytes;
    SetThreadStackGuarantee(&reserve);
}

} // namespace veldra::os
