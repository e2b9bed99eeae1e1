#include "veldra-base/os/system_info.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/os/windows/win32.hpp"

#include <psapi.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>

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

unsigned usable_processors() {
    // The mask covers the process's processor group, which is all that its threads start in.
    DWORD_PTR process_mask = 0, system_mask = 0;
    const unsigned present = std::max(std::thread::hardware_concurrency(), 1u);
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) || process_mask == 0) return present;
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process_mask)));
}

void share_heaps() {
    // The process heap is already one for all threads.
}

void give_back_free_heap() {
    // The process heap gives back what it no longer needs by itself.
}

void discard_pages(void* /*start*/, std::size_t /*size*/) {}

void clear_pages(void* start, std::size_t size) {
    std::memset(start, 0, size);
}

} // namespace veldra::os
