#pragma once

#include <cstdlib>
#include <filesystem>

// Where tests and benchmarks find the programs and the stand-in installation of their own build.
namespace standin::testing {

/// The folder that holds `halvoria` and `halvoria-standin`.
inline std::filesystem::path program_dir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

/// The folder written by `halvoria-standin install`, to be read only. CTest writes it before any test whose suite
/// name begins with "Standin"; `HALVORIA_TEST_STANDIN` names another one.
inline std::filesystem::path installation_dir() {
    const char* chosen = std::getenv("HALVORIA_TEST_STANDIN");
    return chosen ? std::filesystem::path(chosen) : program_dir().parent_path() / "standin";
}

} // namespace standin::testing
