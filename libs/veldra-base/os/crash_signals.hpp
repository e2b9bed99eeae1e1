#pragma once

#include <string_view>

namespace veldra::os {

/// Called on the thread that faulted, with what the system says went wrong ("segmentation fault").
using CrashSignalHandler = void (*)(std::string_view what);

/// Routes the faults that end a process (bad memory access, illegal instruction, arithmetic fault, abort) of every
/// thread to `handler`. The handler must not return; if it does, the process ends as the fault would have ended it.
/// The calling thread gets its crash stack here (see `reserve_crash_stack`).
void catch_crash_signals(CrashSignalHandler handler);

/// Keeps room aside for the crash handler on the calling thread until it ends, so that a stack overflow there is
/// reported as well. Every thread that the game starts calls it first (`veldra-base/thread.hpp`); a second call on
/// the same thread does nothing.
void reserve_crash_stack();

} // namespace veldra::os
