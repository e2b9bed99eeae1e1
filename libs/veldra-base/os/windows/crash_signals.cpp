#include "veldra-base/os/crash_signals.hpp"

#include <array>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "veldra-base/os/windows/win32.hpp"

namespace veldra::os {
namespace {

std::atomic<CrashSignalHandler> crash_handler{nullptr};

/// Room on a thread whose own stack has run out for the system to hand the fault to the vectored handler.
constexpr ULONG crash_stack_reserve_bytes = 64 * 1024;
/// The thread that makes the report when the faulting one has no stack left: a backtrace reads debug information
/// and the message box runs a message loop, both well beyond the reserve.
constexpr SIZE_T report_thread_stack_bytes = 1024 * 1024;
/// How many stack slots above a call without unwind data may hold what it pushed before its return address.
constexpr int most_pushed_slots = 4;
/// A report names the innermost calls; an overflow's recursion would fill it with one function anyway.
constexpr std::size_t most_frames = 100;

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

struct Fault {
    std::string_view what;
    std::array<void*, most_frames> frames{};
    std::size_t count = 0;
};

bool is_module_code(DWORD64 address) {
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(address), &module) != 0;
}

/// The faulting thread's calls, unwound from the context of the fault by the unwind tables of each module. The
/// handler's own frames and the system's dispatcher are not among them, and nothing of the spent stack is needed.
void walk_frames(CONTEXT context, Fault& fault) {
    while (fault.count < fault.frames.size() && context.Rip != 0) {
        fault.frames[fault.count++] = reinterpret_cast<void*>(context.Rip);
        DWORD64 image_base = 0;
        PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &image_base, nullptr);
        if (!function) {
            // A call without unwind data keeps its return address on top of the stack, or just above the few
            // registers that it saved there (as the stack probe before a large frame does): the first slot that
            // points into a module's code.
            const auto* slot = reinterpret_cast<const DWORD64*>(context.Rsp);
            int skipped = 0;
            while (skipped < most_pushed_slots && !is_module_code(*slot)) {
                ++slot;
                ++skipped;
            }
            context.Rip = *slot;
            context.Rsp = reinterpret_cast<DWORD64>(slot + 1);
            continue;
        }
        void* handler_data = nullptr;
        DWORD64 establisher = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, context.Rip, function, &context, &handler_data, &establisher,
                         nullptr);
    }
}

std::string hexadecimal(std::uintptr_t number) {
    std::array<char, 2 * sizeof(number)> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number, 16);
    return std::string(digits.data(), written.ptr);
}

void report(const Fault& fault) {
    if (const CrashSignalHandler handler = crash_handler.load())
        handler(fault.what, std::span<void* const>(fault.frames.data(), fault.count));
}

/// The overflowed thread's fault, which the reporting thread takes up.
std::atomic<const CONTEXT*> overflowed{nullptr};
HANDLE overflow_event = nullptr;

/// Waits from the start for a thread that overflows its stack, and reports for it.
DWORD WINAPI report_overflows(void*) {
    WaitForSingleObject(overflow_event, INFINITE);
    Fault fault{.what = exception_text(EXCEPTION_STACK_OVERFLOW)};
    walk_frames(*overflowed.load(), fault);
    report(fault);
    TerminateProcess(GetCurrentProcess(), EXCEPTION_STACK_OVERFLOW);
    return 0;
}

/// Runs before any handler of the faulting thread, with what little stack it has left: it only hands the fault over
/// to the reporting thread and waits for the end of the process. Wine keeps no room for a later handler, however much
/// the thread asked for; Windows does.
LONG WINAPI on_overflow(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW || !crash_handler.load()) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const CONTEXT* none = nullptr;
    // Of two threads overflowing at once, the first is reported.
    if (overflowed.compare_exchange_strong(none, exception->ContextRecord)) SetEvent(overflow_event);
    for (;;)
        Sleep(INFINITE);
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
    if (!crash_handler.load()) return EXCEPTION_CONTINUE_SEARCH;
    Fault fault{.what = exception_text(exception->ExceptionRecord->ExceptionCode)};
    walk_frames(*exception->ContextRecord, fault);
    report(fault);
    return EXCEPTION_CONTINUE_SEARCH;
}

/// The reporting thread, made while the program still has memory and stack to spare.
void watch_for_overflows() {
    overflow_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!overflow_event) return;
    if (const OwnedHandle thread{CreateThread(nullptr, report_thread_stack_bytes, report_overflows, nullptr,
                                              STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)}) {
        AddVectoredExceptionHandler(1, on_overflow);
    }
}

void on_abort(int) {
    std::signal(SIGABRT, SIG_DFL);
    if (const CrashSignalHandler handler = crash_handler.load()) handler("aborted", {});
}

} // namespace

void catch_crash_signals(CrashSignalHandler handler) {
    crash_handler.store(handler);
    reserve_crash_stack();
    // The handlers serve every thread; each thread's reserve is its own.
    static std::once_flag watching;
    std::call_once(watching, watch_for_overflows);
    SetUnhandledExceptionFilter(on_crash);
    std::signal(SIGABRT, on_abort);
}

void reserve_crash_stack() {
    // Leaves room on the stack of a thread that overflowed it for the filter to run. Asking again for the same room
    // changes nothing.
    ULONG reserve = crash_stack_reserve_bytes;
    SetThreadStackGuarantee(&reserve);
}

std::optional<std::string> foreign_code_place(const void* address) {
    // The symbol reader knows the program's file alone, and would give an address in a system library the name of
    // whichever of the program's functions happens to lie below it.
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
        return "0x" + hexadecimal(reinterpret_cast<std::uintptr_t>(address));
    }
    if (module == GetModuleHandleW(nullptr)) return std::nullopt;
    std::array<wchar_t, MAX_PATH> path{};
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    std::wstring_view name(path.data(), length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    const auto offset =
        static_cast<std::uintptr_t>(static_cast<const char*>(address) - reinterpret_cast<const char*>(module));
    return (name.empty() ? std::string("?") : narrow(name)) + "+0x" + hexadecimal(offset);
}

} // namespace veldra::os
