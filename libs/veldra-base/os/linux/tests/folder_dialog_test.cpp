#include "veldra-base/os/desktop.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace veldra::os {
namespace {

/// Puts one folder in place of the search path, so that only the dialogs written into it can be found.
class OnlyDialogsOf {
public:
    explicit OnlyDialogsOf(const TempFolder& folder) : folder_(folder) {
        set_environment_variable("PATH", path_text(folder.path()));
    }
    OnlyDialogsOf(const OnlyDialogsOf&) = delete;
    OnlyDialogsOf& operator=(const OnlyDialogsOf&) = delete;
    ~OnlyDialogsOf() { set_environment_variable("PATH", before_); }

    void dialog(const std::string& name, const std::string& script) const {
        const Path file = folder_.write(name, "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

private:
    const TempFolder& folder_;
    std::optional<std::string> before_ = environment_variable("PATH");
};

TEST(FolderDialog, TellsASystemWithoutOneFromAPlayerWhoCancelled) {
    const TempFolder folder;
    const OnlyDialogsOf dialogs(folder);

    EXPECT_FALSE(pick_folder("Choose").has_value());

    dialogs.dialog("kdialog", "exit 1");
    const auto cancelled = pick_folder("Choose");
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(*cancelled, std::nullopt);

    // The first dialog found answers; its line break is not part of the folder.
    dialogs.dialog("zenity", "echo \"/games/World of Warcraft\"");
    const auto picked = pick_folder("Choose");
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, std::optional<Path>("/games/World of Warcraft"));
}

} // namespace
} // namespace veldra::os
