#include "veldra-base/os/system_info.hpp"

#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include "veldra-base/environment.hpp"
#include "veldra-base/os/linux/main_thread_heap.hpp"

namespace veldra::os {
namespace {

/// Heaps for all threads together. With two, a drawn race on the software device peaked about a tenth lower than
/// with one for each thread; with four, about a fourteenth.
constexpr int shared_heap_count = 2;

double clock_seconds(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return 0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// Blocks this large or larger are mapped one by one, and given back to the system as soon as they are freed. glibc
/// starts at this size but raises it to that of every such block freed, up to 32 MiB: after a loading burst had freed
/// a few decoded textures, the next ones stayed in the heaps when freed, and a stepped race peaked about a fifth
/// higher.
constexpr int mapped_block_bytes = 128 << 10;

/// Free room at the top of a heap that it keeps rather than give back at once. The software device takes the
/// memory of each scene that it draws in blocks of 64 KiB and frees them when the scene is done: a drawn frame's
/// scenes come to some tens of MiB, and with glibc's own 128 KiB each frame gave them all back and faulted them in
/// again, a fresh page at a time. What loading leaves free still goes back through `give_back_free_heap`.
constexpr int kept_free_top_bytes = 64 << 20;

} // namespace

std::string system_name() {
    return env_text("OS").value_or("Linux");
}

std::uint64_t peak_memory() {
    constexpr std::uint64_t kibibyte = 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * kibibyte;
}

std::uint64_t resident_memory() {
    // The second figure of statm is the resident set, in pages.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%llu %llu", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

double process_cpu_seconds() {
    return clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double thread_cpu_seconds() {
    return clock_seconds(CLOCK_THREAD_CPUTIME_ID);
}

unsigned usable_processors() {
    // Sized for every processor the system knows of, which may be more than a plain `cpu_set_t` holds.
    const unsigned present = std::max(std::thread::hardware_concurrency(), 1u);
    const long configured = std::max(sysconf(_SC_NPROCESSORS_CONF), static_cast<long>(present));
    cpu_set_t* set = CPU_ALLOC(configured);
    if (!set) return present;
    const std::size_t size = CPU_ALLOC_SIZE(configured);
    CPU_ZERO_S(size, set);
    const int allowed = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    return allowed > 0 ? static_cast<unsigned>(allowed) : present;
}

void share_heaps() {
    mallopt(M_ARENA_MAX, shared_heap_count);
    mallopt(M_MMAP_THRESHOLD, mapped_block_bytes);
    mallopt(M_TRIM_THRESHOLD, kept_free_top_bytes);
    (void)keep_main_thread_frees();
}

void give_back_free_heap() {
    give_back_kept_blocks();
    malloc_trim(0);
}

void discard_pages(void* start, std::size_t size) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + page - 1) & ~(page - 1);
    const std::uintptr_t end = (from + size) & ~(page - 1);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the pages are named by their address
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

void clear_pages(void* start, std::size_t size) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* const bytes = static_cast<std::uint8_t*>(start);
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + page - 1) & ~(page - 1);
    const std::uintptr_t end = (from + size) & ~(page - 1);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the pages are named by their address
    if (end <= first || madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) != 0) {
        std::memset(start, 0, size);
        return;
    }
    std::memset(start, 0, first - from);
    std::memset(bytes + (end - from), 0, from + size - end);
}

} // namespace veldra::os
