#pragma once

#include <string_view>

namespace veldra::os {

/// Called on the thread that faulted, with what the system says went wrong ("segmentation fault").
using CrashSignalHandler = void (*)(std::string_view what);

/// Routes the faults that end a process (bad memory access, illegal instruction, arithmetic fault, abort) of every
/// thread to `handler`. The handler must not return; if it does, the process ends as the fault would have ended it.
/// The calling thread gets a stack of its own for the handler, so that even a stack overflow there is reported.
void catch_crash_signals(CrashSignalHandler handler);

} // namespace veldra::os
