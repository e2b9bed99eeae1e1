#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"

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
    const LogSinkId sink = add_log_file(path).value();
    sleep_for(17204us);
    Logger("a::b").info("sent {}", 1);
    ASSERT_TRUE(append_to_file(path, "crash\n"));
    Logger("a").error("late");
    remove_log_sink(sink);
    EXPECT_EQ(read_text_file(path),
              "2025-03-01T18:04:12.017204Z  INFO a::b: sent 1\ncrash\n2025-03-01T18:04:12.017204Z ERROR a: late\n");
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

} // namespace
} // namespace veldra
