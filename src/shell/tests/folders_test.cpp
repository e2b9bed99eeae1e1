/*
 * Checks which folders stay fixed for the whole process and which are looked up again: the data
 * folder and the default saves folder must not move with the working folder, while `saves_folder`
 * reads its environment switch on each call.
 */
#include "base/folders.hpp"

#include <gtest/gtest.h>

#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-casc/discovery.hpp"

#include <filesystem>

namespace halvoria {
namespace {

TEST(Folders, AreWorkedOutOnceEvenWhenTheWorkingFolderChanges) {
    const Path first = data_folder();
    const Path saves = default_saves_folder();
    EXPECT_EQ(saves, first / "saves");

    // A settings file beside the new working folder would decide the folder of a fresh look.
    const TempFolder elsewhere;
    (void)elsewhere.write(casc::settings_file_name, "");
    const Path before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    const Path later = data_folder();
    const Path later_saves = default_saves_folder();
    // The working folder belongs to the whole process, so it is put back before the checks and
    // before `elsewhere` goes out of scope.
    std::filesystem::current_path(before);

    EXPECT_EQ(later, first);
    EXPECT_EQ(later_saves, saves);
}

TEST(Folders, TheSavesFolderFollowsItsSwitchOnEveryCall) {
    const TempFolder moved;
    {
        const ScopedEnv saves{"HALVORIA_SAVES", path_text(moved.path())};
        EXPECT_EQ(saves_folder(), moved.path());
    }
    {
        const ScopedEnv saves{"HALVORIA_SAVES", ""};
        EXPECT_EQ(saves_folder(), Path()) << "an empty value is the working folder";
    }
    // With `nullopt` the variable is unset, which differs from the empty value above: only now
    // does the default folder apply.
    const ScopedEnv unset{"HALVORIA_SAVES", std::nullopt};
    EXPECT_EQ(saves_folder(), default_saves_folder());
}

} // namespace
} // namespace halvoria
