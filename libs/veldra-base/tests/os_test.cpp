#include <gtest/gtest.h>

#include "veldra-base/os/command_line.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/os/desktop.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

namespace veldra::os {
namespace {

TEST(Process, ArgumentsEnvironmentAndFolderArriveUntouched) {
    const TempFolder folder;
    folder.write("marker", "");
    const auto ran = run_process({
        .program = "sh",
        .arguments = {"-c", R"(printf '%s|' "$1" "$ADDED" "${HOME-none}" *; exit 3)", "sh", "a b; $(true)"},
        .environment = {{"ADDED", "1"}, {"HOME", std::nullopt}},
        .working_folder = folder.path(),
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->output, "a b; $(true)|1|none|marker|");
    EXPECT_EQ(ran->exit_code, 3);
    EXPECT_TRUE(start_process({folder / "missing"}).error().not_found());
}

TEST(Process, WindowsArgumentsCannotBreakOutOfTheirQuotes) {
    for (const auto& [argument, quoted] : {std::pair{R"(C:\a\)", R"(C:\a\)"},
                                           {"", R"("")"},
                                           {R"(C:\a b\)", R"("C:\a b\\")"},
                                           {R"(a\" b)", R"("a\\\" b")"}}) {
        EXPECT_EQ(quote_windows_argument(argument), quoted);
    }
}

TEST(Desktop, TheUserFolderComesFromTheFirstVariableThatIsSet) {
    const ScopedEnv no_local("LOCALAPPDATA", std::nullopt);
    const ScopedEnv no_xdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv home("HOME", "/home/a");
    EXPECT_EQ(user_data_dir("Game"), "/home/a/.local/share/Game");
    const ScopedEnv xdg("XDG_DATA_HOME", "/data");
    EXPECT_EQ(user_data_dir("Game"), "/data/Game");
    const ScopedEnv empty_local("LOCALAPPDATA", "");
    EXPECT_EQ(user_data_dir("Game"), "Game");
}

TEST(Desktop, TheLocaleIsALanguageTag) {
    const ScopedEnv empty_list("LANGUAGE", "");
    const ScopedEnv german("LC_ALL", "de_AT.UTF-8@euro");
    EXPECT_EQ(user_locale(), "de-AT");
    const ScopedEnv plain("LC_ALL", "C.UTF-8");
    EXPECT_EQ(user_locale(), std::nullopt);
}

TEST(Desktop, OnlyWebAddressesAreOpened) {
    for (const char* address : {"file:///etc/passwd", R"(C:\evil.exe)", "--help", "https://a.invalid/\" b"}) {
        EXPECT_EQ(open_url(address), io_failure(std::errc::invalid_argument)) << address;
    }
}

TEST(Credentials, WithoutAStoreASecretLastsForTheRun) {
    keep_credentials_in_memory();
    const CredentialKey key{"Test", "one"};
    ASSERT_TRUE(write_credential(key, "secret"));
    EXPECT_EQ(read_credential(key).value(), "secret");
    EXPECT_EQ(read_credential({"Test", "two"}).value(), std::nullopt);
    ASSERT_TRUE(delete_credential(key));
    EXPECT_EQ(read_credential(key).value(), std::nullopt);
}

} // namespace
} // namespace veldra::os
