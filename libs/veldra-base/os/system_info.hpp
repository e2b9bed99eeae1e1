#pragma once

#include <cstdint>
#include <string>

namespace veldra::os {

/// The kind of system, for reports: "Windows_NT", "Linux". Says nothing of the user or the machine.
std::string system_name();

/// The most physical memory this process has held, in bytes.
std::uint64_t peak_memory();

/// The physical memory this process holds now, in bytes.
std::uint64_t resident_memory();

} // namespace veldra::os
