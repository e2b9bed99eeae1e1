#include <algorithm>
#include <array>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "veldra-base/fatal.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"

namespace veldra {
namespace {

using namespace std::chrono_literals;

class Log : public testing::Test {
protected:
    void SetUp() override { set_console_log(false); }

    void TearDown() override {
        set_console_log(true);
        set_log_filter("info");
    }
};

TEST_F(Log, TheLongestMatchingTargetDecides) {
    const LogCapture capture;
    set_log_filter("warn, gpu=error, gpu::shaders=debug, game=loud");
    Logger("game::race").info("a");
    Logger("game::race").warn("b");
    Logger("gpu::device").warn("c");
    Logger("gpus").warn("d");
    Logger("gpu::shaders::cache").debug("e");
    EXPECT_THAT(capture.messages(), testing::ElementsAre("b", "d", "e"));
}

TEST_F(Log, TheFileStartsEmptyAndSharesItsEndWithOtherWriters) {
    const TempFolder folder;
    const FakeClock clock(1'740'852'252);
    const Path path = folder.write("game.log", "the last run\n");
    const LogFile log = add_log_file(path).value();
    sleep_for(17204us);
    Logger("a::b").info("sent {}", 1);
    ASSERT_TRUE(append_to_file(path, "crash\n"));
    // The writer keeps to its file when another program gives the name to a file of its own.
    ASSERT_TRUE(rename_path(path, folder / "game.old.log"));
    ASSERT_TRUE(replace_file(path, "another run\n"));
    Logger("a").error("late");
    remove_log_sink(log.sink);
    const std::string written =
        "2025-03-01T18:04:12.017204Z  INFO a::b: sent 1\ncrash\n2025-03-01T18:04:12.017204Z ERROR a: late\n";
    EXPECT_EQ(read_text_file(folder / "game.old.log"), written);
    EXPECT_EQ(read_text_file(*log.file), written);
}

void print_fatal_errors() {
    set_fatal_hook([](const FatalError& error) {
        fmt::print(stderr, "hook: {} [{}] {}\n", error.message, error.place, error.backtrace.empty() ? "" : "traced");
    });
}

/// Writes through a pointer that the compiler cannot see is null. The undefined-behaviour sanitizer would stop at the
/// write itself; the test wants the fault that follows.
__attribute__((noinline, no_sanitize("undefined"))) void write_through(int* target) {
    int* volatile hidden = target;
    *hidden = 1;
}

TEST(FatalDeathTest, TheHookSeesFatalErrorsAndUncaughtExceptions) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Matchers rather than regular expressions, whose dialect differs between the systems' GoogleTest.
    using testing::AllOf, testing::AnyOf, testing::HasSubstr;
    EXPECT_DEATH((print_fatal_errors(), fatal("broken")),
                 AllOf(HasSubstr("hook: broken ["), HasSubstr("log_test.cpp:"), HasSubstr("] traced")));
    EXPECT_DEATH((print_fatal_errors(), std::thread([] { throw std::logic_error("thrown"); }).join()), "hook: thrown");
    EXPECT_DEATH((print_fatal_errors(), std::thread([] { write_through(nullptr); }).join()),
                 AnyOf(HasSubstr("hook: segmentation fault [] traced"), HasSubstr("hook: access violation [] traced")));
}

TEST(Fatal, ARunOfTheSameCallIsOneLineWithItsCount) {
    const std::vector<std::string> calls{"die", "recurse(int)", "recurse(int)", "recurse(int)", "main", "die"};
    EXPECT_EQ(backtrace_lines(calls),
              " 0# die\n 1# recurse(int)\n    ... the same call 2 more times, to #3\n 4# main\n 5# die\n");
    EXPECT_EQ(backtrace_lines({}), "");
}

/// Whether every call of the backtrace that the hook printed which lies in another module than the program is given
/// as its place there: the program's symbols know nothing of a system library and would name its code after one of
/// the program's own functions.
bool names_only_the_programs_own_calls(const std::string& printed) {
    const std::size_t begin = printed.find("hook:\n");
    if (begin == std::string::npos) return false;
    // "12# kernel32.dll+0x1d3b6"
    static const std::regex foreign_place(R"(^ *[0-9]+# [^ ]+\.dll\+0x[0-9a-f]+$)");
    bool foreign_seen = false;
    for (const std::string_view line : split_lines(std::string_view(printed).substr(begin))) {
        if (line == "hook end") break;
        if (!line.contains(".dll")) continue;
        if (!std::regex_match(line.begin(), line.end(), foreign_place)) return false;
        foreign_seen = true;
    }
    // A thread begins in the system's libraries on Windows; elsewhere each library names its own calls.
    return foreign_seen == (os::system_name() == "Windows_NT");
}

/// Whether the call below the first that the Windows threads library makes, the runtime's thread start, which the
/// program's symbol table lists without a name of its own, is given by name or by its place in the program, and not
/// after whichever function lies below it.
bool names_the_thread_start_by_its_own_name_or_place(const std::string& printed) {
    if (os::system_name() != "Windows_NT") return true;
    const std::vector<std::string_view> lines = split_lines(printed);
    const auto wrapper =
        std::ranges::find_if(lines, [](std::string_view line) { return line.contains("# pthread_create_wrapper"); });
    if (wrapper == lines.begin() || wrapper == lines.end()) return false;
    // "3# execute_native_thread_routine in tests.exe" or "3# tests.exe+0x5f2a10"
    static const std::regex own_name_or_place(
        R"(^ *[0-9]+# (execute_native_thread_routine .*|[^ ]+\.exe\+0x[0-9a-f]+)$)");
    const std::string_view start = *std::prev(wrapper);
    return std::regex_match(start.begin(), start.end(), own_name_or_place);
}

TEST(FatalDeathTest, ABacktraceNamesTheProgramsOwnCallsAndGivesOtherModulesTheirPlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using testing::AllOf, testing::HasSubstr, testing::Truly;
    const auto print_backtrace = [] {
        set_fatal_hook([](const FatalError& error) { fmt::print(stderr, "hook:\n{}hook end\n", error.backtrace); });
    };
    EXPECT_DEATH((print_backtrace(), std::thread([] { write_through(nullptr); }).join()),
                 AllOf(HasSubstr("# veldra::(anonymous namespace)::write_through(int*)"),
                       Truly(names_only_the_programs_own_calls),
                       Truly(names_the_thread_start_by_its_own_name_or_place)));
}

/// Recurses until the stack has run out, in small frames, as a runaway recursion does: the fault comes when the stack
/// has no room left at all.
[[gnu::noinline]] int overflow_stack(int depth) {
    if (depth < 0) return 0;
    std::array<volatile char, 512> frame{};
    frame[static_cast<std::size_t>(depth) % frame.size()] = static_cast<char>(depth);
    // The frame is read after the call, so the call cannot become a jump.
    return overflow_stack(depth + 1) + frame[0];
}

TEST(FatalDeathTest, AStackOverflowOnWindowsReachesTheHookWithItsBacktrace) {
    if (os::system_name() != "Windows_NT") {
        // Tens of thousands of calls deep, the backtrace of every one takes minutes under the sanitizers.
        GTEST_SKIP() << "on Linux the crash report's tests overflow the game's threads, in fewer and larger frames";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using testing::AllOf, testing::HasSubstr;
    const auto print_fault = [] {
        set_fatal_hook(
            [](const FatalError& error) { fmt::print(stderr, "hook: {}\n{}", error.message, error.backtrace); });
    };
    const auto reported =
        AllOf(HasSubstr("hook: stack overflow\n"), HasSubstr("# veldra::(anonymous namespace)::overflow_stack(int)"));
    EXPECT_DEATH((print_fault(), start_thread("overflowing", [] { (void)overflow_stack(0); }).join()), reported);
    EXPECT_DEATH((print_fault(), (void)overflow_stack(0)), reported);
}

} // namespace
} // namespace veldra
