#include "veldra-base/os/crash_signals.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <cxxabi.h>
#include <fcntl.h>
#include <io.h>

#include "veldra-base/os/windows/win32.hpp"

// The public calls of libbacktrace, the reader of debugging information that the stacktrace library links, as its
// header declares them. They are declared here since that header asks for one of GCC's own build, and so that the
// operating-system layer compiles without the Windows libraries.
extern "C" {
struct backtrace_state;
using backtrace_error_callback = void (*)(void* data, const char* message, int error_number);
using backtrace_full_callback = int (*)(void* data, std::uintptr_t pc, const char* file, int line,
                                        const char* function);
using backtrace_syminfo_callback = void (*)(void* data, std::uintptr_t pc, const char* symbol, std::uintptr_t value,
                                            std::uintptr_t size);
backtrace_state* backtrace_create_state(const char* file, int threaded, backtrace_error_callback error_callback,
                                        void* data);
int backtrace_pcinfo(backtrace_state* state, std::uintptr_t pc, backtrace_full_callback callback,
                     backtrace_error_callback error_callback, void* data);
int backtrace_syminfo(backtrace_state* state, std::uintptr_t address, backtrace_syminfo_callback callback,
                      backtrace_error_callback error_callback, void* data);
}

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
/// The longest path, in UTF-16 units.
constexpr DWORD longest_path = 32768;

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

/// A module's file, however long its path.
std::wstring module_path(HMODULE module) {
    std::wstring path(longest_path, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), longest_path));
    return path;
}

/// What the program's debugging information says of a code address.
struct SourcePlace {
    std::string function;
    std::string file;
    int line = 0;
};

void ignore_symbol_error(void*, const char*, int) {}

int take_source_place(void* data, std::uintptr_t, const char* file, int line, const char* function) {
    // Called from the innermost inlined call outwards: the last call names the function that holds the address.
    auto& place = *static_cast<SourcePlace*>(data);
    if (function) place.function = function;
    if (file) place.file = file;
    place.line = line;
    return 0;
}

/// A name of the program's symbol table and the address that it names.
struct Symbol {
    std::string name;
    std::uintptr_t address = 0;
};

void take_symbol(void* data, std::uintptr_t, const char* symbol, std::uintptr_t value, std::uintptr_t) {
    if (symbol) *static_cast<Symbol*>(data) = {symbol, value};
}

/// Whether the function that holds `address` begins at `start`. The symbol table gives no size: an address in a
/// function that it lists without a name of its own (as the runtime's thread start) would take the name of whichever
/// function lies below it. A function without unwind data, which calls nothing, cannot be checked.
bool function_begins_at(std::uintptr_t address, std::uintptr_t start) {
    DWORD64 image_base = 0;
    const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(address, &image_base, nullptr);
    return !function || image_base + function->BeginAddress == start;
}

/// The reader of the program's own debugging information. The stacktrace library would give it the program's path in
/// the ANSI code page, cut at MAX_PATH, which names no file in a folder called beyond that code page or too deep; it
/// is given the path in UTF-8 instead, which `backtrace_open` below opens as UTF-16. One per thread, as the library
/// keeps it, since the reader is not made for threads that share it.
backtrace_state* program_symbols() {
    static const std::string* const program = new std::string(narrow(module_path(nullptr)));
    thread_local backtrace_state* const state =
        backtrace_create_state(program->c_str(), 0, ignore_symbol_error, nullptr);
    return state;
}

std::string demangled(const std::string& symbol) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : symbol;
}

/// "function at file:line", or "function in program.exe" where no line is known; none for an address that the
/// debugging information does not cover.
std::optional<std::string> program_code_place(std::uintptr_t address, const std::string& program_name) {
    backtrace_state* const state = program_symbols();
    if (!state) return std::nullopt;
    SourcePlace place;
    backtrace_pcinfo(state, address, take_source_place, ignore_symbol_error, &place);
    // The symbol table names the function whole, with its namespaces and parameters, where the debugging
    // information gives only its own name.
    Symbol symbol;
    backtrace_syminfo(state, address, take_symbol, ignore_symbol_error, &symbol);
    if (!symbol.name.empty() && function_begins_at(address, symbol.address)) place.function = std::move(symbol.name);
    if (place.function.empty()) return std::nullopt;
    std::string text = demangled(place.function);
    if (!place.file.empty() && place.line > 0) return text + " at " + place.file + ":" + std::to_string(place.line);
    return text + " in " + program_name;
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

std::optional<std::string> code_place(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
        return "0x" + hexadecimal(reinterpret_cast<std::uintptr_t>(address));
    }
    const std::wstring path = module_path(module);
    std::wstring_view name = path;
    name = name.substr(name.find_last_of(L"\\/") + 1);
    const auto offset =
        static_cast<std::uintptr_t>(static_cast<const char*>(address) - reinterpret_cast<const char*>(module));
    const std::string place = (name.empty() ? std::string("?") : narrow(name)) + "+0x" + hexadecimal(offset);
    // The program's symbols know the program's file alone, and would give an address in a system library the name of
    // whichever of the program's functions happens to lie below it.
    if (module != GetModuleHandleW(nullptr)) return place;
    return program_code_place(reinterpret_cast<std::uintptr_t>(address), narrow(name)).value_or(place);
}

} // namespace veldra::os

// The reader of debugging information opens the program's file through these two. Defined here, they take the place
// of the reader's own, which open a name in the ANSI code page and no path longer than MAX_PATH: a name in UTF-8 is
// opened as UTF-16, a long path in the form that Windows takes for any length. Other names are opened as before.

extern "C" int backtrace_open(const char* filename, backtrace_error_callback error_callback, void* data,
                              int* does_not_exist) {
    if (does_not_exist) *does_not_exist = 0;
    const auto length = static_cast<int>(std::strlen(filename));
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, filename, length, wide.data(), length)));
    wide = veldra::os::any_length_path(std::move(wide));
    const int descriptor =
        wide.empty() ? _open(filename, _O_RDONLY | _O_BINARY) : _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        if (does_not_exist && (errno == ENOENT || errno == EACCES)) {
            *does_not_exist = 1;
        } else {
            error_callback(data, filename, errno);
        }
    }
    return descriptor;
}

extern "C" int backtrace_close(int descriptor, backtrace_error_callback error_callback, void* data) {
    if (_close(descriptor) < 0) {
        error_callback(data, "close", errno);
        return 0;
    }
    return 1;
}
