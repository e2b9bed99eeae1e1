#include "veldra-base/os/system_info.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/os/windows/win32.hpp"

#include <psapi.h>

namespace veldra::os {

std::string system_name() {
    return env_text("OS").value_or("Windows_NT");
}

std::uint64_t peak_memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PeakWorkingSetSize;
}

std::uint64_t resident_memory() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
}

void share_heaps() {
    // The process heap is already one for all threads.
}

} // namespace veldra::os
