#include "veldra-base/os/system_info.hpp"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "veldra-base/environment.hpp"

namespace veldra::os {
namespace {

/// Heaps for all threads together. With two, a drawn race on the software device peaked about a tenth lower than
/// with one for each thread; with four, about a fourteenth.
constexpr int shared_heap_count = 2;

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

void share_heaps() {
    mallopt(M_ARENA_MAX, shared_heap_count);
}

} // namespace veldra::os
