/*
 * Makes the game fail on purpose through its developer switches and checks what it leaves behind:
 * a crash report, lowered settings or a second process that carries on. The runs within a test
 * share one home folder, so each finds the files of the run before it, and their order matters. A
 * crash ends with status 101, the graphics memory failure with status 1.
 */
#include "standin/serve/services.hpp"
#include "standin_game.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;
using testing::Not;

// Three runs hand one report along. The first crashes and writes it, the second asks about it but
// sends nothing, and the third agrees, sends it once and leaves it under its old name.
TEST_F(StandinGame, ACrashLeavesAScrubbedReportThatTheNextStartSendsOnlyWhenAsked) {
    // HOME points at the test's folder, so that the search for that path in the report below
    // checks the scrubbing of the player's home.
    const auto crashed = play({{"HALVORIA_DEV_PANIC", "0.5"}, {"HOME", path_text(home.path())}});
    EXPECT_EQ(crashed.exit_code, 101);
    const std::string report = read_text_file(home / "logs" / "crash-report.txt").value_or("");
    EXPECT_THAT(report, HasSubstr("\nABSTURZ: panicked at "));
    EXPECT_EQ(split_lines(report).at(1),
              os::system_name() == "Windows_NT" ? "Windows: Windows_NT" : "System: " + os::system_name());
    EXPECT_THAT(report, HasSubstr("\nHALVORIA_DEV_PANIC: ein Testabsturz\n"));
    EXPECT_THAT(report, HasSubstr("--- Letzte Zeilen des Logs ---\n"));
    EXPECT_THAT(report, Not(HasSubstr(path_text(home.path()))));
    EXPECT_THAT(log_text(), HasSubstr("\nABSTURZ: panicked at "));

    // The game's own feedback endpoint, on the stand-in's web host.
    standin::Services services{standin::testing::installation_dir()};
    std::vector<std::pair<std::string, std::optional<std::string>>> title_shot{
        {"HALVORIA_SHOT", path_text(home / "shot.png")},
        {"HALVORIA_SHOT_PHASE", "Title"},
        {"HALVORIA_SHOT_AT", "2"},
        {"HALVORIA_NO_FILM", ""},
        {"HALVORIA_FEEDBACK_API", std::nullopt}};
    for (auto [name, value] : services.environment())
        title_shot.emplace_back(std::move(name), std::move(value));
    EXPECT_EQ(play(title_shot).exit_code, 0);
    EXPECT_THAT(log_text(), HasSubstr("crash report: the last run crashed, asking whether to send it ("));
    // Without an answer nothing may be sent, and the report has to stay in place, since the next
    // run sends this same file.
    EXPECT_TRUE(services.web().reports().empty());
    EXPECT_TRUE(path_exists(home / "logs" / "crash-report.txt"));

    // The same switches and one more, so that a different outcome comes from the agreement alone.
    auto agreeing = title_shot;
    agreeing.emplace_back("HALVORIA_DEV_CRASH_SEND", "");
    EXPECT_EQ(play(agreeing).exit_code, 0);
    // Stops the test on an empty list, which the lines below would index.
    ASSERT_EQ(services.web().reports().size(), 1u);
    EXPECT_THAT(services.web().reports()[0], HasSubstr(R"("kind":"crash")"));
    EXPECT_THAT(services.web().reports()[0], HasSubstr("HALVORIA_DEV_PANIC: ein Testabsturz"));
    EXPECT_THAT(log_text(), HasSubstr("crash report: sent"));
    EXPECT_FALSE(path_exists(home / "logs" / "crash-report.txt"));
    EXPECT_TRUE(path_exists(home / "logs" / "crash-report.old.txt"));
}

TEST_F(StandinGame, AFaultOnAnyThreadLeavesAReportThatNamesTheFaultingFunction) {
    // The overflow entries end at the opening parenthesis, so they match whatever parameters the
    // report prints after it.
    const struct {
        std::string_view kind;
        std::string_view function;
    } faults[] = {{"worker-null-write", "write_through_null()"},
                  {"overflow", "overflow_stack("},
                  {"worker-overflow", "overflow_stack("}};
    const Path report_file = home / "logs" / "crash-report.txt";
    for (const auto& [kind, function] : faults) {
        const auto crashed = play({{"HALVORIA_DEV_PANIC", "0.5"},
                                   {"HALVORIA_DEV_PANIC_KIND", std::string(kind)},
                                   {"HOME", path_text(home.path())}});
        EXPECT_EQ(crashed.exit_code, 101) << kind;
        const std::string report = read_text_file(report_file).value_or("");
        // Unlike the deliberate panic above, which reads "panicked at ", a fault has no place
        // after the word, and the line ends at the colon.
        EXPECT_THAT(report, HasSubstr("\nABSTURZ: panicked:\n")) << kind;
        EXPECT_THAT(report, HasSubstr(fmt::format("halvoria::crashreport::(anonymous namespace)::{}", function)))
            << kind;
        EXPECT_THAT(report, Not(HasSubstr(path_text(home.path())))) << kind;
        // The recursion of an overflow is named once for each of its places, with a count, and the report goes on
        // to the last lines of the log.
        const std::size_t log_section = report.find("\n--- Letzte Zeilen des Logs ---\n");
        // Without the heading, find gives npos, and substr would then take in the whole report
        // instead of the part before the log.
        ASSERT_NE(log_section, std::string::npos) << kind;
        const std::vector<std::string_view> lines = split_lines(std::string_view(report).substr(0, log_section));
        // One or two lines may name the function; a report that listed each level of the recursion
        // would exceed that at once.
        EXPECT_LE(std::ranges::count_if(lines, [&](std::string_view line) { return line.contains(function); }), 2)
            << kind;
        // The next kind has to write a report of its own: a leftover file could pass for it, above
        // all between the two overflows, which expect the same function.
        EXPECT_TRUE(remove_file(report_file)) << kind;
    }
}

// Two processes take part. The one started here fails, saves the lowest quality and exits with 1;
// its successor runs on its own and writes a fresh log, while the first one's log is found under
// the old name.
TEST_F(StandinGame, FullGraphicsMemoryLowersTheSettingsAndStartsTheGameAfresh) {
    const Path shot = home / "restarted.png";
    // The usual trigger is put far off at 1000, so that the picture comes from
    // HALVORIA_DEV_SHOT_AFTER.
    const auto run = play({{"HALVORIA_DEV_GPU_OOM", "0.3"},
                           {"HALVORIA_DEV_SHOT_AFTER", "0.5"},
                           {"HALVORIA_SHOT", path_text(shot)},
                           {"HALVORIA_SHOT_PHASE", "Loading"},
                           {"HALVORIA_SHOT_AT", "1000"},
                           {"HALVORIA_GPU_RESTARTS", std::nullopt}});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(log_text("halvoria.old.log"), HasSubstr("ERROR halvoria::recover: render error OutOfMemory: dev\n"));
    EXPECT_THAT(read_text_file(home / "saves" / "settings.toml").value_or(""), HasSubstr("\nquality = 0\n"));

    // The new process takes its picture after the delay it was handed, and ends.
    for (int wait = 0; wait < 600 && !path_exists(shot); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(path_exists(shot));
    // This is the new process's log, so the failure did not repeat after the restart.
    EXPECT_THAT(log_text(), Not(HasSubstr("render error")));
}

} // namespace
