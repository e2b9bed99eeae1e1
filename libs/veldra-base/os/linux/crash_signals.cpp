#include "veldra-base/os/crash_signals.hpp"

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>

#include <sys/mman.h>

namespace veldra::os {
namespace {

std::atomic<CrashSignalHandler> crash_handler{nullptr};

/// Room for the backtrace and the report of a thread whose own stack has run out. Pages that the handler never
/// touches cost no memory.
constexpr std::size_t crash_stack_bytes = 512 * 1024;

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
    if (const CrashSignalHandler handler = crash_handler.load()) handler(signal_text(number), {});
    std::raise(number);
}

/// A thread's signal stack, handed back to the system when the thread ends.
class CrashStack {
public:
    CrashStack() {
        void* const mapped =
            mmap(nullptr, crash_stack_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (mapped == MAP_FAILED) return;
        stack_t stack{};
        stack.ss_sp = mapped;
        stack.ss_size = crash_stack_bytes;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(mapped, crash_stack_bytes);
            return;
        }
        memory_ = mapped;
    }
    CrashStack(const CrashStack&) = delete;
    CrashStack& operator=(const CrashStack&) = delete;
    ~CrashStack() {
        if (!memory_) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(memory_, crash_stack_bytes);
    }

private:
    void* memory_ = nullptr;
};

} // namespace

void catch_crash_signals(CrashSignalHandler handler) {
    crash_handler.store(handler);
    reserve_crash_stack();

    struct sigaction action{};
    action.sa_handler = on_crash_signal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int number : crash_signals)
        sigaction(number, &action, nullptr);
}

void reserve_crash_stack() {
    thread_local const CrashStack stack;
    (void)stack;
}

std::optional<std::string> code_place(const void*) {
    // The symbol reader finds each shared object's own symbols through the dynamic loader.
    return std::nullopt;
}

} // namespace veldra::os
