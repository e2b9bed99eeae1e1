#include <gtest/gtest.h>

#include "veldra-base/files.hpp"
#include "veldra-base/os/native.hpp"
#include "veldra-base/os/process.hpp"

namespace veldra::os {
namespace {

// Started by their bare names, a program of the same name in the working folder would run instead.
TEST(SystemPrograms, TheBrowserAndTheRegistryToolAreStartedByTheirFullPaths) {
    const std::filesystem::path programs[] = {native::browser_command("https://example.invalid/").program,
                                              registry_tool().value_or("")};
    for (const std::filesystem::path& program : programs) {
        SCOPED_TRACE(path_text(program));
        EXPECT_TRUE(program.is_absolute());
        EXPECT_TRUE(is_file(program));
    }
}

} // namespace
} // namespace veldra::os
