#include "crashreport/crash_report_file.hpp"

#include "base/build_info.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <array>
#include <thread>

namespace halvoria::crashreport {
namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;

/// The fault as the system names it: a signal, or on Windows an exception.
auto names_fault(std::string_view signal, std::string_view exception) {
    return AnyOf(HasSubstr(fmt::format("ABSTURZ: panicked:\n{}\n", signal)),
                 HasSubstr(fmt::format("ABSTURZ: panicked:\n{}\n", exception)));
}

/// Only the variables that a case sets.
struct CleanEnv {
    ScopedEnv profile{"USERPROFILE", std::nullopt};
    ScopedEnv local{"LOCALAPPDATA", std::nullopt};
    ScopedEnv roaming{"APPDATA", std::nullopt};
    ScopedEnv home{"HOME", std::nullopt};
    ScopedEnv data{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv user_name{"USERNAME", std::nullopt};
    ScopedEnv user{"USER", std::nullopt};
};

struct ScrubCase {
    std::vector<std::pair<std::string, std::string>> variables;
    std::string text;
    std::string expected;
};

TEST(CrashReport, RemovesFoldersAccountsAndPlayerTags) {
    const std::vector<ScrubCase> cases{
        {{{"USERPROFILE", R"(C:\Users\Nutzer)"}, {"USERNAME", "Nutzer"}},
         R"(C:\Users\Nutzer\x and C:/Users/Nutzer/y by Nutzer)",
         R"(%USERPROFILE%\x and %USERPROFILE%/y by <Benutzer>)"},
        {{{"USERPROFILE", R"(C:\Users\Nutzer)"}, {"LOCALAPPDATA", R"(C:\Users\Nutzer\AppData\Local)"}},
         R"(C:\Users\Nutzer\AppData\Local\x)",
         R"(%USERPROFILE%\AppData\Local\x)"},
        // Too short to be told from an ordinary word.
        {{{"USERNAME", "Al"}, {"HOME", "/h"}}, "Al in /h", "Al in /h"},
        {{{"HOME", "/home/kira"}, {"XDG_DATA_HOME", "/data/kira"}, {"USER", "kira"}},
         "/home/kira/.local/share and /data/kira/HalvoriaVavo, kira",
         "%HOME%/.local/share and %XDG_DATA_HOME%/HalvoriaVavo, <Benutzer>"},
        {{}, "joined Kletterer#5730, Zwölf#123456 and a-b#1234", "joined <BattleTag>, <BattleTag> and a-<BattleTag>"},
        {{}, "#1234 Build #1234 Name#12 Name#1234567 end#", "#1234 Build #1234 Name#12 Name#1234567 end#"},
        // The user name goes first, so what is left of the tag is no tag.
        {{{"USERNAME", "Kletterer"}}, "Kletterer#5730", "<Benutzer>#5730"},
    };
    for (const ScrubCase& scrub : cases) {
        const CleanEnv clean;
        std::vector<std::unique_ptr<ScopedEnv>> set;
        set.reserve(scrub.variables.size());
        for (const auto& [name, value] : scrub.variables)
            set.push_back(std::make_unique<ScopedEnv>(name, value));
        EXPECT_EQ(anonymise(scrub.text), scrub.expected) << scrub.text;
    }
}

TEST(CrashReport, HoldsThePanicTheBacktraceAndTheLogsLastLines) {
    const CleanEnv clean;
    std::string log;
    for (int line = 1; line <= 1000; ++line)
        log += fmt::format("line {}\r\n", line);
    const std::string report = compose_crash_report({.description = panic_description("src\\race.cpp:10:5", "boom"),
                                                     .backtrace = " 0# main",
                                                     .log = log,
                                                     .system = "Windows_NT"});
    const std::vector<std::string_view> lines = split_lines(report);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], fmt::format("Halvoria Vavo 1.0.0 · Build {}", build_id));
    EXPECT_EQ(lines[1], "Windows: Windows_NT");
    EXPECT_EQ(lines[3], "ABSTURZ: panicked at src\\race.cpp:10:5:");
    EXPECT_EQ(lines[4], "boom");
    EXPECT_EQ(lines[6], " 0# main");
    EXPECT_EQ(lines[8], "--- Letzte Zeilen des Logs ---");
    EXPECT_EQ(lines.size(), 9u + report_log_lines);
    EXPECT_EQ(lines[9], "line 601");
    EXPECT_THAT(report, testing::EndsWith("line 1000"));
}

TEST(CrashReport, NamesTheSystemThatRanTheGame) {
    const CleanEnv clean;
    const struct {
        std::string kind;
        std::string os;
        std::string_view line;
    } systems[] = {{"Windows_NT", "Windows_NT", "Windows: Windows_NT"},
                   // Windows' own line stays even when `OS` is unset or unreadable.
                   {"Windows_NT", "", "Windows: "},
                   {"Windows_NT", "\xff", "Windows: "},
                   {"Linux", "", "System: Linux"}};
    for (const auto& [kind, os, line] : systems) {
        const std::string report =
            compose_crash_report({.description = "panicked:", .system_kind = kind, .system = os});
        EXPECT_EQ(split_lines(report)[1], line) << kind << " " << os;
    }
}

TEST(CrashReport, IsCutToItsLengthInWholeCharacters) {
    const CleanEnv clean;
    std::string huge;
    for (int i = 0; i < 70'000; ++i)
        huge += "ä";
    const std::string cut = compose_crash_report({.description = "panicked:", .log = huge});
    EXPECT_EQ(char_count(cut), report_most_chars);
    EXPECT_TRUE(is_utf8(cut));
}

TEST(CrashReport, TheMessageBoxSpeaksEitherLanguage) {
    EXPECT_EQ(crash_dialog_text(Language::English).text,
              "Sorry, Halvoria has crashed.\n\nThe next time you start, you can send us the crash report with one "
              "click.");
    EXPECT_THAT(crash_dialog_text(Language::German).text, testing::StartsWith("Halvoria ist leider abgestürzt.\n\n"));
}

/// Writes through a pointer that the compiler cannot see is null. The undefined-behaviour sanitizer would stop at the
/// write itself; the test wants the fault that follows.
__attribute__((noinline, no_sanitize("undefined"))) void write_through(int* target) {
    int* volatile hidden = target;
    *hidden = 1;
}

/// Begins the log of a run with `first` and installs the hook on it, as start-up does.
void start_log(const Path& log, std::string_view first) {
    (void)create_folders(parent_folder(log));
    auto file = add_log_file(log, first).value();
    install_crash_hook(std::move(file.file), parent_folder(log));
}

TEST(CrashReportDeathTest, AFaultOnAWorkerThreadLeavesAScrubbedReportAndEndsWithThePanicStatus) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const TempFolder folder;
    const Path log = folder / "logs" / "halvoria.log";
    const ScopedEnv hidden{"HALVORIA_HIDDEN", ""};
    const ScopedEnv home{"HOME", path_text(folder.path())};
    EXPECT_EXIT(
        {
            start_log(log, fmt::format("started as Kletterer#5730 in {}\n", path_text(folder.path())));
            std::thread([] { write_through(nullptr); }).join();
        },
        testing::ExitedWithCode(101), "");

    const std::string report = read_text_file(folder / "logs" / "crash-report.txt").value();
    EXPECT_THAT(report, names_fault("segmentation fault", "access violation"));
    EXPECT_THAT(report, HasSubstr("write_through"));
    EXPECT_THAT(report, HasSubstr("started as <BattleTag> in %HOME%\n"));
    EXPECT_THAT(report, Not(HasSubstr(path_text(folder.path()))));
    EXPECT_THAT(read_text_file(log).value(), names_fault("segmentation fault", "access violation"));
}

TEST(CrashReportDeathTest, CarriesTheCrashedRunsOwnLogWhenAnotherStartHasTakenItsName) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const TempFolder folder;
    const Path logs = folder / "logs";
    const ScopedEnv hidden{"HALVORIA_HIDDEN", ""};
    EXPECT_EXIT(
        {
            start_log(logs / "halvoria.log", "the crashed run\n");
            // What a second start of the game did while this one ran: it kept this run's log as the old one and began
            // its own under the name.
            (void)rename_path(logs / "halvoria.log", logs / "halvoria.old.log");
            (void)replace_file(logs / "halvoria.log", "the other run\n");
            fatal("boom");
        },
        testing::ExitedWithCode(101), "");

    const std::string report = read_text_file(logs / "crash-report.txt").value_or("");
    EXPECT_THAT(report, HasSubstr("--- Letzte Zeilen des Logs ---\nthe crashed run\n\nABSTURZ: panicked at "));
    EXPECT_THAT(report, Not(HasSubstr("the other run")));
    EXPECT_THAT(read_text_file(logs / "halvoria.old.log").value_or(""), HasSubstr("\nABSTURZ: panicked at "));
    EXPECT_EQ(read_text_file(logs / "halvoria.log").value_or(""), "the other run\n");
}

/// Recurses until the thread's stack has run out, in frames large enough that the backtrace leaves room in the report
/// for the log. Each frame is touched a page at a time from its top down, as a growing stack is: filled from its
/// bottom, a frame larger than the guard page below the stack would step over it into whatever memory lies beyond and
/// overwrite that instead of faulting.
[[gnu::noinline]] int overflow_stack(int depth) {
    if (depth < 0) return 0;
    constexpr std::size_t page_bytes = 4096;
    std::array<char, 64 * 1024> frame;
    volatile char* const touched = frame.data();
    for (std::size_t end = frame.size(); end >= page_bytes; end -= page_bytes)
        touched[end - 1] = static_cast<char>(depth);
    // The frame's bytes are read after the call, so the call cannot become a jump.
    return overflow_stack(depth + 1) + touched[frame.size() - 1];
}

TEST(CrashReportDeathTest, AStackOverflowOnAThreadOfTheGameLeavesAScrubbedReport) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Worker {
        std::string_view name;
        void (*overflow)();
    };
    const Worker workers[] = {
        {"a thread of its own", [] { start_thread("overflowing", [] { (void)overflow_stack(0); }).join(); }},
        {"a loading task", [] { (void)spawn_task([] { return overflow_stack(0); }).wait(); }},
    };
    for (const Worker& worker : workers) {
        SCOPED_TRACE(worker.name);
        const TempFolder folder;
        const ScopedEnv hidden{"HALVORIA_HIDDEN", ""};
        const ScopedEnv home{"HOME", path_text(folder.path())};
        EXPECT_EXIT(
            {
                start_log(folder / "logs" / "halvoria.log", fmt::format("started in {}\n", path_text(folder.path())));
                worker.overflow();
            },
            testing::ExitedWithCode(101), "");

        const std::string report = read_text_file(folder / "logs" / "crash-report.txt").value_or("");
        EXPECT_THAT(report, names_fault("segmentation fault", "stack overflow"));
        EXPECT_THAT(report, HasSubstr("overflow_stack"));
        EXPECT_THAT(report, HasSubstr("started in %HOME%\n"));
        EXPECT_THAT(report, Not(HasSubstr(path_text(folder.path()))));
    }
}

} // namespace
} // namespace halvoria::crashreport
