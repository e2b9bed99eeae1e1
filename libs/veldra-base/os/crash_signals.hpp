#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veldra::os {

/// Called with what the system says went wrong ("segmentation fault") and, where the system hands them over, the
/// code addresses of the faulting thread's calls from the fault outwards; empty when the handler runs on the faulting
/// thread and can take its own backtrace. It may run on a thread of its own while the faulting one waits, when the
/// faulting thread has no stack left.
using CrashSignalHandler = void (*)(std::string_view what, std::span<void* const> frames);

/// Routes the faults that end a process (bad memory access, illegal instruction, arithmetic fault, abort) of every
/// thread to `handler`. The handler must not return; if it does, the process ends as the fault would have ended it.
/// The calling thread gets its crash stack here (see `reserve_crash_stack`).
void catch_crash_signals(CrashSignalHandler handler);

/// Keeps room aside for the crash handler on the calling thread until it ends, so that a stack overflow there is
/// reported as well. Every thread that the game starts calls it first (`veldra-base/thread.hpp`); a second call on
/// the same thread does nothing.
void reserve_crash_stack();

/// A code address as a backtrace gives it, where the system needs a reader of its own: in the program, its function
/// and source line ("f() at src/a.cpp:10"), else the file name of the module that holds it and the offset into it
/// ("msvcrt.dll+0x1f2e"), or the bare address where no module holds it. Never a folder. None on systems whose
/// stacktrace library reads every loaded module's symbols by itself.
std::optional<std::string> code_place(const void* address);

} // namespace veldra::os
