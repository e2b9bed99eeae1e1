#include "veldra-base/os/system_info.hpp"

#include <sys/resource.h>

#include "veldra-base/environment.hpp"

namespace veldra::os {

std::string system_name() {
    return env_text("OS").value_or("Linux");
}

std::uint64_t peak_memory() {
    constexpr std::uint64_t kibibyte = 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * kibibyte;
}

} // namespace veldra::os
