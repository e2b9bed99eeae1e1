/*
 * Exercises the operating system layer: environment, processes, marks on files, memory and
 * processor time, user folders, locale and credentials. Several tests start this same test program
 * again with a filter that picks one helper test and a variable that enables it; without that
 * variable the helper skips itself. Helpers report through a printed line or an exit status, which
 * the starting test checks. Overrides of the environment last for their scope, while values set
 * directly have to be removed by the test that set them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "veldra-base/files.hpp"
#include "veldra-base/os/command_line.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/os/desktop.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/secret_service.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/thread.hpp"

namespace veldra::os {
namespace {

TEST(Environment, ASwitchIsReadAnewOnceTheRealEnvironmentChanges) {
    const std::string name = "VELDRA_TEST_CHANGING_SWITCH";
    // Asking before the variable exists matters: an answer remembered from here would make the
    // next expectations fail.
    EXPECT_FALSE(env_is_set(name));
    set_environment_variable(name, "first");
    EXPECT_EQ(env_text(name), "first");
    set_environment_variable(name, "second");
    EXPECT_EQ(env_text(name), "second");
    set_environment_variable(name, std::nullopt);
    EXPECT_FALSE(env_is_set(name));
}

TEST(Environment, AnOverrideHidesOrReplacesTheRealValueForEveryThread) {
    const std::string name = "VELDRA_TEST_OVERRIDDEN_SWITCH";
    set_environment_variable(name, "real");
    EXPECT_EQ(env_text(name), "real");
    const auto asked_elsewhere = [&] {
        std::optional<std::string> seen;
        bool set = false;
        // A new thread does the asking, so an override kept for the calling thread alone would be
        // noticed. Joining first makes both results complete before they are read.
        std::thread([&] {
            seen = env_text(name);
            set = env_is_set(name);
        }).join();
        return std::pair(seen, set);
    };
    {
        const ScopedEnv hidden(name, std::nullopt);
        EXPECT_FALSE(env_is_set(name));
        EXPECT_EQ(asked_elsewhere(), std::pair(std::optional<std::string>(), false));
        // This override lies on top of the hiding one. An empty text counts as set, unlike a
        // hidden variable.
        const ScopedEnv empty(name, "");
        EXPECT_EQ(asked_elsewhere(), std::pair(std::optional<std::string>(""), true));
    }
    // Both overrides have ended with the block, so the real value shows through again.
    EXPECT_EQ(asked_elsewhere(), std::pair(std::optional<std::string>("real"), true));
    set_environment_variable(name, std::nullopt);
}

/// Started by the test below: says what it was given, and ends with status 3.
TEST(ProcessChild, SaysWhatItWasGiven) {
    if (!environment_variable("VELDRA_TEST_CHILD")) GTEST_SKIP() << "started by the test below";
    // The last argument is the one under test, as the filter comes before it. A variable that was
    // removed reads as "none".
    std::string said = program_arguments().back() + "|" + environment_variable("ADDED").value_or("none") + "|" +
                       environment_variable("HOME").value_or("none") + "|";
    // Listing the current folder shows whether the working folder was applied, and the umlaut in
    // the file's name whether names survive the trip.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        said += path_text(entry.path().filename()) + "|";
    std::printf("said: %s\n", said.c_str());
    // _Exit does not flush the standard streams, so without this the line could be lost.
    std::fflush(stdout);
    // Status 3 cannot be mistaken for GoogleTest's own 0 or 1, so it proves that the helper ran to
    // its end.
    std::_Exit(3);
}

TEST(Process, ArgumentsEnvironmentAndFolderArriveUntouched) {
    const TempFolder folder;
    folder.write(path_from_text("märker"), "");
    // Quotes, backslashes before them and at the end, and what a shell would take for a command.
    const std::string argument = R"(a b; $(true) "q" \" c:\ \)";
    const auto ran = run_process({
        .program = program_path().value(),
        .arguments = {"--gtest_filter=ProcessChild.*", argument},
        .environment = {{"VELDRA_TEST_CHILD", "1"}, {"ADDED", "1"}, {"HOME", std::nullopt}},
        .working_folder = folder.path(),
    });
    ASSERT_TRUE(ran);
    // The fields are the argument, ADDED with its value 1, HOME removed and so "none", and the
    // only file in the folder.
    EXPECT_TRUE(ran->output.contains("said: " + argument + "|1|none|märker|")) << ran->output;
    EXPECT_EQ(ran->exit_code, 3);
    // A program that cannot be found is an error of the start itself, not an exit status.
    EXPECT_TRUE(start_process({folder / "missing"}).error().not_found());
}

/// Started by the test below: starts the child above and ends at once, without waiting for it.
TEST(ProcessStarter, StartsAChild) {
    if (!environment_variable("VELDRA_TEST_STARTER")) GTEST_SKIP() << "started by the test below";
    const auto started = start_process({
        .program = program_path().value(),
        .arguments = {"--gtest_filter=ProcessChild.*", "handed on"},
        .environment = {{"VELDRA_TEST_CHILD", "1"}, {"VELDRA_TEST_STARTER", std::nullopt}},
    });
    std::printf("started: %s\n", started ? "yes" : started.error().message().c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

// A program started anew, as after a lost graphics device, writes to the same output as the one that started it.
TEST(Process, AStartedProgramWritesWhereItsStarterDoes) {
    const TempFolder folder;
    // The starter does not wait for its child, so the child's line may come after the starter has
    // ended and must be collected all the same.
    const auto ran = run_process({
        .program = program_path().value(),
        .arguments = {"--gtest_filter=ProcessStarter.*"},
        .environment = {{"VELDRA_TEST_STARTER", "1"}},
        .working_folder = folder.path(),
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(ran->output.contains("started: yes")) << ran->output;
    EXPECT_TRUE(ran->output.contains("said: handed on|")) << ran->output;
}

/// Started by the test below: whether the file named by VELDRA_TEST_MARKED is marked in use by another program.
TEST(FileMarkChild, SaysWhetherTheFileIsInUse) {
    const auto named = environment_variable("VELDRA_TEST_MARKED");
    if (!named) GTEST_SKIP() << "started by the test below";
    auto file = File::open(path_from_text(*named));
    // The false only fills the type when the file did not open; the line below then prints
    // "unopened" without looking at it.
    const auto marked = file ? file->mark_in_use() : IoResult<bool>(false);
    // Being able to take the mark means that nobody else holds it, so true is printed as "no".
    std::printf("in use: %s\n", !file ? "unopened" : !marked ? "unknown" : *marked ? "no" : "yes");
    std::fflush(stdout);
    std::_Exit(0);
}

// An empty result means that the helper could not be run, and then matches neither "yes" nor "no"
// in the tests.
std::string use_seen_by_another_program(const Path& file) {
    const auto ran = run_process({.program = program_path().value(),
                                  .arguments = {"--gtest_filter=FileMarkChild.*"},
                                  .environment = {{"VELDRA_TEST_MARKED", path_text(file)}}});
    return ran ? ran->output : "";
}

TEST(File, AMarkOfUseAnswersOthersAndHindersNobody) {
    using testing::HasSubstr;
    const TempFolder folder;
    const Path path = folder / "game.log";
    const Path renamed = folder / "game.old.log";
    auto writer = File::open(path, FileMode::Truncate);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write(bytes_of("first\n")));
    EXPECT_EQ(writer->mark_in_use(), true);
    // This second handle closes at the end of the line. The writer's mark has to outlast that, as
    // the next line checks.
    EXPECT_EQ(File::open(path)->mark_in_use(), false) << "another handle of the same program";
    EXPECT_THAT(use_seen_by_another_program(path), HasSubstr("in use: yes"));

    // Others read, append and rename as before, and the marking handle keeps to its file under the new name.
    EXPECT_EQ(read_text_file(path), "first\n");
    ASSERT_TRUE(append_to_file(path, "second\n"));
    ASSERT_TRUE(rename_path(path, renamed));
    // The writer has written only 6 bytes itself, yet "third" must land after the other writer's
    // "second", at the end of the file and not at offset 6.
    ASSERT_TRUE(writer->write(bytes_of("third\n")));
    EXPECT_EQ(read_text_file(*writer), "first\nsecond\nthird\n");
    EXPECT_EQ(read_text_file(renamed), "first\nsecond\nthird\n");
    EXPECT_THAT(use_seen_by_another_program(renamed), HasSubstr("in use: yes"));

    // Ending the use gives up the mark but leaves the handle open, so it can be marked again
    // below. The helper's own mark in between went with its process.
    writer->end_use();
    EXPECT_THAT(use_seen_by_another_program(renamed), HasSubstr("in use: no"));
    EXPECT_EQ(writer->mark_in_use(), true);
    {
        // Moving the handle into this block closes it at the brace.
        const File closed = std::move(*writer);
    }
    EXPECT_THAT(use_seen_by_another_program(renamed), HasSubstr("in use: no")) << "the mark goes with the handle";
}

/// Whether a program holds the file "staying" in `folder` marked in use; false once the program has ended.
bool held_by_the_staying_program(const Path& folder) {
    auto file = File::open(folder / "staying");
    // A file that is not there yet counts as free, and so does one whose mark cannot be asked for.
    // A mark taken by the question itself ends with the handle on return.
    const auto marked = file ? file->mark_in_use() : IoResult<bool>(true);
    return marked && !*marked;
}

/// Started by the one below: a program that stays up, as a dialog does until it is answered, and says so by holding a
/// file marked in use.
TEST(ProcessStaying, StaysUpUntilEnded) {
    if (!environment_variable("VELDRA_TEST_STAYING")) GTEST_SKIP() << "started by the one below";
    auto file = File::open("staying", FileMode::Truncate);
    // Without the mark nobody could tell that this program is up, so it gives up at once.
    if (!file || !file->mark_in_use().value_or(false)) std::_Exit(1);
    // The sleep outlasts the 30 seconds the waiter allows for the start. It also bounds how long a
    // program left behind would stay.
    std::this_thread::sleep_for(std::chrono::seconds(40));
    std::_Exit(0);
}

/// Started by the test below: waits for the program above on a thread of its own, as the game waits for the folder
/// dialog, and ends meanwhile, as the game does when the player closes it while the dialog is up.
TEST(ProcessWaiter, EndsWhileItWaits) {
    if (!environment_variable("VELDRA_TEST_WAITER")) GTEST_SKIP() << "started by the test below";
    // The thread is detached because it is still inside run_process when this program ends, and
    // joining it would wait for the sleeper.
    start_thread("waiting", [] {
        (void)run_process({.program = program_path().value(),
                           .arguments = {"--gtest_filter=ProcessStaying.*"},
                           .environment = {{"VELDRA_TEST_STAYING", "1"}, {"VELDRA_TEST_WAITER", std::nullopt}}});
    }).detach();
    // Up to 300 rounds of 100 ms give the other program 30 seconds to start and mark its file.
    for (int wait = 0; wait < 300 && !held_by_the_staying_program("."); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::printf("staying: %s\n", held_by_the_staying_program(".") ? "yes" : "no");
    std::fflush(stdout);
    // Ending here, with the wait still under way, is the case under test.
    std::_Exit(0);
}

TEST(Process, AProgramThatIsWaitedForEndsWithTheWaiter) {
    const TempFolder folder;
    const auto ran = run_process({.program = program_path().value(),
                                  .arguments = {"--gtest_filter=ProcessWaiter.*"},
                                  .environment = {{"VELDRA_TEST_WAITER", "1"}},
                                  .working_folder = folder.path()});
    ASSERT_TRUE(ran);
    // Without this check the test could pass because the staying program had never started.
    ASSERT_TRUE(ran->output.contains("staying: yes")) << ran->output;
    bool held = true;
    // The file is asked about again every 100 ms for up to 10 seconds, and the loop stops at the
    // first answer that it is free.
    for (int wait = 0; wait < 100 && (held = held_by_the_staying_program(folder.path())); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(held) << "the program that was waited for outlived the program that waited";
    // The folder dialog tries the next program when one is not there.
    EXPECT_TRUE(run_process({"veldra-no-such-program"}).error().not_found());
    EXPECT_TRUE(run_process({folder / "missing"}).error().not_found());
}

TEST(Process, WindowsArgumentsCannotBreakOutOfTheirQuotes) {
    for (const auto& [argument, quoted] : {std::pair{R"(C:\a\)", R"(C:\a\)"},
                                           {"", R"("")"},
                                           {R"(C:\a b\)", R"("C:\a b\\")"},
                                           {R"(a\" b)", R"("a\\\" b")"}}) {
        EXPECT_EQ(quote_windows_argument(argument), quoted);
    }
}

TEST(SystemInfo, ResidentMemoryFollowsWhatIsTouched) {
    constexpr std::size_t touched = 64 << 20;
    const std::uint64_t before = resident_memory();
    // The block is left uninitialised, so the memset is what touches its pages.
    const auto block = std::make_unique_for_overwrite<char[]>(touched);
    std::memset(block.get(), 1, touched);
    const std::uint64_t during = resident_memory();
    // A quarter is left as a margin, so 48 of the 64 MiB must show, since other memory of the
    // process may shrink meanwhile.
    EXPECT_GE(during, before + touched * 3 / 4);
    // Reading the block after the measurement gives its writes a use and keeps it alive until
    // then.
    EXPECT_EQ(block[touched - 1], 1);
}

TEST(SystemInfo, AnotherThreadsProcessorTimeCountsForTheProcessAlone) {
    constexpr double spun_seconds = 0.2;
    const double process_before = process_cpu_seconds();
    const double thread_before = thread_cpu_seconds();
    {
        const std::jthread spinner = start_thread("spinner", [] {
            // The spinner measures its own processor time, not the clock on the wall, so a busy
            // machine makes it run longer instead of doing less.
            const double start = thread_cpu_seconds();
            while (thread_cpu_seconds() - start < spun_seconds) {
            }
        });
    }
    // The block above has joined the spinner, so its whole time is in the process total. This
    // thread's share is taken off, leaving at least 0.15 seconds.
    const double own = thread_cpu_seconds() - thread_before;
    // Windows counts processor time in scheduler ticks of about 16 ms.
    EXPECT_GE(process_cpu_seconds() - process_before - own, spun_seconds - 0.05);
    EXPECT_LT(own, spun_seconds / 2);
}

TEST(Desktop, TheUserFolderComesFromTheFirstVariableThatIsSet) {
    // Absolute on either system: "/home" has no drive on Windows.
    const std::filesystem::path root = std::filesystem::current_path().root_path();
    const auto absolute = [&](std::string_view folder) { return path_text(root / folder); };
    // Both variables are hidden first, so that the machine's own values cannot decide the outcome.
    const ScopedEnv no_local("LOCALAPPDATA", std::nullopt);
    const ScopedEnv no_xdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv home("HOME", absolute("home/a"));
    EXPECT_EQ(user_data_dir("Game"), root / "home/a/.local/share/Game");
    // With both set, XDG_DATA_HOME wins over HOME.
    const ScopedEnv xdg("XDG_DATA_HOME", absolute("data"));
    EXPECT_EQ(user_data_dir("Game"), root / "data/Game");
    // Empty and relative values count as unset, so the saves never land in whatever folder the game started in.
    for (const char* passed_over : {"", "data"}) {
        // These two cover the outer overrides for one round only, so HOME decides here and the
        // absolute XDG_DATA_HOME is back after the loop.
        const ScopedEnv local("LOCALAPPDATA", passed_over);
        const ScopedEnv other_xdg("XDG_DATA_HOME", passed_over);
        EXPECT_EQ(user_data_dir("Game"), root / "home/a/.local/share/Game") << '"' << passed_over << '"';
    }
    const ScopedEnv no_home("HOME", "");
    EXPECT_EQ(user_data_dir("Game"), root / "data/Game");
    // LOCALAPPDATA comes before the others, even though XDG_DATA_HOME is still set.
    const ScopedEnv local("LOCALAPPDATA", absolute("local"));
    EXPECT_EQ(user_data_dir("Game"), root / "local/Game");
}

TEST(Desktop, TheLocaleIsALanguageTag) {
    if (system_name() == "Windows_NT") GTEST_SKIP() << "Windows takes the language from the user's settings alone";
    // LANGUAGE is emptied so that a list set on the machine cannot take part.
    const ScopedEnv empty_list("LANGUAGE", "");
    // The encoding and the modifier are dropped and the underscore becomes a hyphen; the C locale
    // below names no language.
    const ScopedEnv german("LC_ALL", "de_AT.UTF-8@euro");
    EXPECT_EQ(user_locale(), "de-AT");
    const ScopedEnv plain("LC_ALL", "C.UTF-8");
    EXPECT_EQ(user_locale(), std::nullopt);
}

TEST(Desktop, OnlyWebAddressesAreOpened) {
    // The last address has the right scheme but contains a quote and a space, and is refused as
    // well.
    for (const char* address : {"file:///etc/passwd", R"(C:\evil.exe)", "--help", "https://a.invalid/\" b"}) {
        EXPECT_EQ(open_url(address), io_failure(std::errc::invalid_argument)) << address;
    }
}

TEST(Credentials, WithoutAStoreASecretLastsForTheRun) {
    keep_credentials_in_memory();
    const CredentialKey key{"Test", "one"};
    ASSERT_TRUE(write_credential(key, "secret"));
    EXPECT_EQ(read_credential(key).value(), "secret");
    // An unknown key is a successful read without a value, not an error.
    EXPECT_EQ(read_credential({"Test", "two"}).value(), std::nullopt);
    ASSERT_TRUE(delete_credential(key));
    EXPECT_EQ(read_credential(key).value(), std::nullopt);
}

/// Whether the store is reachable is decided once per process, so this runs in a process of its own.
[[noreturn]] void keep_a_secret_with_no_secret_service_reachable() {
    bool kept_in_memory_alone = false;
    {
        const TempFolder home;
        // These have to be set before the first credential call, which settles whether a store is
        // reachable.
        set_environment_variable("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        set_environment_variable("DISPLAY", std::nullopt);
        set_environment_variable("HOME", path_text(home.path()));
        set_environment_variable("XDG_DATA_HOME", path_text(home / "data"));
        const CredentialKey key{"Test", "unreachable"};
        // The data folder lies inside the temporary home, so an empty home shows that nothing was
        // written to either.
        kept_in_memory_alone = write_credential(key, "secret").has_value() &&
                               read_credential(key).value_or(std::nullopt) == "secret" &&
                               std::filesystem::is_empty(home.path());
    }
    // Leaving by `exit` skips the destructors of this function's scope.
    std::exit(kept_in_memory_alone ? 0 : 1);
}

TEST(Credentials, WithNoSecretServiceReachableASecretLastsForTheRunAndNoFileHoldsIt) {
    // The threadsafe style runs the program anew for the death test, so no earlier test has
    // settled the question of the store there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(keep_a_secret_with_no_secret_service_reachable(), testing::ExitedWithCode(0), "");
}

/// Runs in a session bus of its own, whose Secret Service has no collection to keep anything in.
TEST(CredentialsInARefusingStore, ASecretThatTheStoreRefusesStillLastsForTheRun) {
    if (!env_is_set("VELDRA_TEST_REFUSING_STORE")) GTEST_SKIP() << "started by the test below";
    const CredentialKey key{"Test", "refused"};
    // A refusal is reported as a failed write, yet the secret must be readable afterwards from
    // memory.
    const auto written = write_credential(key, "secret");
    if (written) GTEST_SKIP() << "this Secret Service took the secret";
    EXPECT_EQ(read_credential(key).value_or(std::nullopt), "secret");
    ASSERT_TRUE(delete_credential(key));
    // An error and a missing secret both end up as no value here.
    EXPECT_EQ(read_credential(key).value_or(std::nullopt), std::nullopt);
}

TEST(Credentials, ASecretThatTheStoreRefusesStillLastsForTheRun) {
    if (system_name() == "Windows_NT") {
        GTEST_SKIP() << "a Secret Service is Linux's store; Windows keeps secrets in Credential Manager";
    }
    if (!has_secret_service()) GTEST_SKIP() << "no Secret Service to refuse the secret";
    const TempFolder home;
    const Command refusing{.program = program_path().value(),
                           .arguments = {"--gtest_filter=CredentialsInARefusingStore.*"},
                           .environment = {{"VELDRA_TEST_REFUSING_STORE", "1"},
                                           {"HOME", home.path().string()},
                                           {"XDG_DATA_HOME", (home / "data").string()},
                                           {"XDG_RUNTIME_DIR", std::nullopt},
                                           {"DISPLAY", std::nullopt}}};
    const auto ran = run_process(with_secret_service(refusing, KeyStore::Empty));
    ASSERT_TRUE(ran);
    // A skipped test still ends with status 0, so the skip is passed on instead of being counted
    // as a success.
    if (ran->output.contains("[  SKIPPED ]")) GTEST_SKIP() << ran->output;
    EXPECT_EQ(ran->exit_code, 0) << ran->output;
    // A filter that matches nothing also ends with status 0; the count shows that the helper
    // really ran.
    EXPECT_TRUE(ran->output.contains("[  PASSED  ] 1 test")) << ran->output;
}

} // namespace
} // namespace veldra::os
