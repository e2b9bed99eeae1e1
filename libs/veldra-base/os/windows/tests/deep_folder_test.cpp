#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "veldra-base/files.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/os/windows/win32.hpp"
#include "veldra-base/testing/temp_folder.hpp"

namespace veldra::os {
namespace {

/// Folders of this many levels below the temporary folder reach well past MAX_PATH.
constexpr int deep_levels = 10;

/// Started by the test below from its deep folder: says whether it finds its own file and what it was given, and ends
/// with status 3.
TEST(DeepFolderChild, SaysWhetherItFindsItself) {
    if (!environment_variable("VELDRA_TEST_DEEP_CHILD")) GTEST_SKIP() << "started by the test below";
    // Its own file, as it would start itself anew.
    const std::wstring self = any_length_path(program_path().value_or("").native());
    const HANDLE file = CreateFileW(self.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool found = file != INVALID_HANDLE_VALUE;
    if (found) CloseHandle(file);
    std::printf("found itself: %s|%s\n", found ? "yes" : "no", program_arguments().back().c_str());
    std::fflush(stdout);
    std::_Exit(3);
}

/// A copy of this test program in a folder deeper than MAX_PATH, removed with its folders at the end.
class DeepCopy {
public:
    explicit DeepCopy(const Path& below) {
        std::wstring folder = below.native();
        for (int level = 1; level <= deep_levels; ++level) {
            folder += L"\\Sammlung-der-Spiele-" + std::to_wstring(level);
            if (!CreateDirectoryW(any_length_path(folder).c_str(), nullptr)) break;
            folders_.push_back(folder);
        }
        program_ = folder + L"\\tests-copy.exe";
        copied_ = CopyFileW(program_path().value().c_str(), any_length_path(program_).c_str(), TRUE) != 0;
    }
    DeepCopy(const DeepCopy&) = delete;
    DeepCopy& operator=(const DeepCopy&) = delete;
    ~DeepCopy() {
        DeleteFileW(any_length_path(program_).c_str());
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            RemoveDirectoryW(any_length_path(*folder).c_str());
    }

    [[nodiscard]] bool made() const { return copied_ && folders_.size() == deep_levels; }
    [[nodiscard]] const std::wstring& program() const { return program_; }

private:
    std::vector<std::wstring> folders_;
    std::wstring program_;
    bool copied_ = false;
};

// A player may unpack the game into a folder deeper than MAX_PATH. It starts there, and it finds its own file there,
// which it needs to start itself anew after a lost graphics device.
TEST(DeepFolder, AProgramThereStartsAndFindsItself) {
    const TempFolder temporary;
    const DeepCopy copy(temporary.path());
    ASSERT_TRUE(copy.made());
    ASSERT_GE(copy.program().size(), std::size_t{MAX_PATH});

    const auto ran = run_process({.program = copy.program(),
                                  .arguments = {"--gtest_filter=DeepFolderChild.*", "handed on"},
                                  .environment = {{"VELDRA_TEST_DEEP_CHILD", "1"}}});
    ASSERT_TRUE(ran) << ran.error().message();
    EXPECT_EQ(ran->exit_code, 3);
    EXPECT_TRUE(ran->output.contains("found itself: yes|handed on")) << ran->output;
}

} // namespace
} // namespace veldra::os
