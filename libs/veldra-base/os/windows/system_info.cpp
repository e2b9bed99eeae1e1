#include "veldra-base/os/system_info.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/os/windows/win32.hpp"

#include <psapi.h>

namespace veldra::os {
namespace {

/// Kernel and user time together, which Windows counts in steps of 100 ns.
double cpu_seconds(const FILETIME& kernel, const FILETIME& user) {
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

} // namespace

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

double process_cpu_seconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    return cpu_seconds(kernel, user);
}

double thread_cpu_seconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    return cpu_seconds(kernel, user);
}

void share_heaps() {
    // The process heap is already one for all threads.
}

void give_back_free_heap() {
    // The process heap gives back what it no longer needs by itself.
}

} // namespace veldra::os
