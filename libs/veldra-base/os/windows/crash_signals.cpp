#include "veldra-base/os/crash_signals.hpp"

#include <atomic>
#include <csignal>

#include "veldra-base/os/windows/win32.hpp"

namespace veldra::os {
namespace {

std::atomic<CrashSignalHandler> crash_handler{nullptr};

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
    // Leaves room on the stack of a thread that overflowed it for the handler to run.
    ULONG reserve = 64 * 1024;
    SetThreadStackGuarantee(&reserve);
    SetUnhandledExceptionFilter(on_crash);
    std::signal(SIGABRT, on_abort);
}

} // namespace veldra::os
