/*
 * Checks that a stored credential outlives the process that wrote it, and that no readable file
 * below the user's local data folder contains its text. The main test starts this same program
 * again for each step, passing the step and the secret through environment variables, and the step
 * test does the work there. In an ordinary run the step test skips itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/os/process.hpp"

namespace veldra::os {
namespace {

const CredentialKey restart_key{"Veldra test", "restart"};

/// One step of the test below, in a process of its own: keeps the secret it is given, or reads the one kept.
TEST(CredentialManagerStep, KeepOrRead) {
    const auto step = env_text("VELDRA_TEST_CREDENTIAL_STEP");
    if (!step) GTEST_SKIP() << "started by the test below";
    const std::string secret = env_text("VELDRA_TEST_CREDENTIAL").value_or("");
    if (*step == "keep") {
        ASSERT_TRUE(write_credential(restart_key, secret));
    } else {
        // An empty secret stands for nothing kept, as after the deletion. A read that fails counts
        // as nothing kept too.
        EXPECT_EQ(read_credential(restart_key).value_or(std::nullopt),
                  secret.empty() ? std::nullopt : std::optional(secret));
    }
}

std::string run_step(const std::string& step, const std::string& secret) {
    const auto ran =
        run_process({.program = program_path().value(),
                     .arguments = {"--gtest_filter=CredentialManagerStep.*"},
                     .environment = {{"VELDRA_TEST_CREDENTIAL_STEP", step}, {"VELDRA_TEST_CREDENTIAL", secret}}});
    if (!ran) return ran.error().message();
    // The exit code alone is not enough, since a skipped test also ends with 0. Empty text means
    // success, so a failing step shows its whole output in the caller's comparison.
    return ran->exit_code == 0 && ran->output.contains("[  PASSED  ] 1 test") ? "" : ran->output;
}

/// A file below `folder` that contains `secret`.
std::optional<Path> file_holding(const Path& folder, std::string_view secret) {
    namespace fs = std::filesystem;
    std::error_code unreadable;
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, unreadable), end;
         entry != end; entry.increment(unreadable)) {
        if (!entry->is_regular_file(unreadable)) continue;
        // A file that cannot be read counts as empty.
        if (text_of(read_file(entry->path()).value_or(Bytes{})).contains(secret)) return entry->path();
    }
    return std::nullopt;
}

TEST(CredentialManager, ASecretOutlivesTheProgramAndNoFileOfTheUserHoldsIt) {
    // The process id tells this secret from one that a run under another id kept under the same
    // key.
    const std::string secret = "secret-" + std::to_string(process_id()) + "-kept";
    EXPECT_EQ(run_step("keep", secret), "");
    EXPECT_EQ(run_step("read", secret), "");
    EXPECT_EQ(read_credential(restart_key).value_or(std::nullopt), secret);

    // The game's own folder lies below it.
    const Path local_data = path_from_text(env_text("LOCALAPPDATA").value_or(""));
    ASSERT_TRUE(is_folder(local_data));
    const auto holder = file_holding(local_data, secret);
    EXPECT_FALSE(holder) << path_text(holder.value_or(Path{}));

    ASSERT_TRUE(delete_credential(restart_key));
    EXPECT_EQ(run_step("read", ""), "");
}

} // namespace
} // namespace veldra::os
