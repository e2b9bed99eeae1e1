/*
 * Checks how a run claims, rotates and shares its log file in a folder. Starting a log opens a
 * file and adds a sink to the logging of the whole process, so the helpers remove that sink before
 * another run is played out. One helper plays a run that has ended and the other a run that still
 * holds its file, and the tests combine the two to see which file name each start gets. What was
 * written is then read back from disk.
 */
#include "system/log_file.hpp"

#include <gmock/gmock.h>

#include "veldra-base/os/file.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <memory>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::test"};

/// Starts the log of one run, writes a line to it, and ends it.
bool run_once(const Path& folder, std::string_view line) {
    // A null result means that no log could be started, and then nothing is logged at all.
    const auto log = start_log_file(folder);
    if (!log) return false;
    logger.info("{}", line);
    logger.debug("not for the file");
    // The sink belongs to the process and not to this run, so without this line the next run's
    // messages would also go to this run's file.
    remove_log_sink(log->sink);
    return true;
}

TEST(LogFile, EachStartBeginsAFreshLogAndKeepsTheOneBefore) {
    const TempFolder folder;
    // Neither `a` nor `logs` exists yet, so the start has to create both folders.
    const Path logs = folder / "a" / "logs";
    ASSERT_TRUE(run_once(logs, "first"));
    EXPECT_FALSE(path_exists(logs / "halvoria.old.log"));
    // The pattern must match the whole file, which also proves that the debug line was left out.
    // The level is padded to five characters, hence the two spaces before INFO.
    const std::string first = read_text_file(log_file_path(logs)).value();
    EXPECT_THAT(
        first, testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}\\.[0-9]{6}Z  INFO halvoria::test: first\n"));

    ASSERT_TRUE(run_once(logs, "second"));
    ASSERT_TRUE(run_once(logs, "third"));
    // One earlier run is kept under this name, so after the third start it holds the second.
    EXPECT_THAT(read_text_file(logs / "halvoria.old.log").value(), testing::EndsWith(": second\n"));
    EXPECT_THAT(read_text_file(log_file_path(logs)).value(), testing::EndsWith(": third\n"));
}

/// A game that has started and still runs: it has logged `line` and logs nothing more, but holds its file.
std::shared_ptr<veldra::os::File> running_game(const Path& folder, std::string_view line) {
    auto log = start_log_file(folder);
    if (!log) return nullptr;
    logger.info("{}", line);
    remove_log_sink(log->sink);
    // Handing the file out keeps it open after `log` is gone. The caller ends the pretended game
    // by letting go of this pointer.
    return std::move(log->file);
}

// Gives what follows the last colon and space, with its line break: a line ending in
// `halvoria::test: first` yields `first`. A file that cannot be read yields an empty string, so a
// comparison with a real line fails instead of throwing.
std::string ending_of(const Path& file) {
    const std::string text = read_text_file(file).value_or("");
    const std::size_t colon = text.rfind(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

TEST(LogFile, AStartBesideARunningGameLeavesItsLogAndTheOldOneAsTheyAre) {
    const TempFolder folder;
    const Path& logs = folder.path();
    ASSERT_TRUE(run_once(logs, "before"));
    // The run before has ended, so this start may move its log to the old name. The next two
    // starts find the main log in use, and must take numbered files without rotating anything.
    auto first = running_game(logs, "first");
    ASSERT_TRUE(first);
    auto second = running_game(logs, "second");
    const auto third = running_game(logs, "third");
    ASSERT_TRUE(second && third);
    EXPECT_EQ(ending_of(logs / "halvoria.old.log"), "before\n");
    EXPECT_EQ(ending_of(log_file_path(logs)), "first\n");
    EXPECT_EQ(ending_of(logs / "halvoria-2.log"), "second\n");
    EXPECT_EQ(ending_of(logs / "halvoria-3.log"), "third\n");

    // A further game's log that no game writes any more is the next further game's.
    second.reset();
    ASSERT_TRUE(run_once(logs, "fourth"));
    EXPECT_EQ(ending_of(logs / "halvoria-2.log"), "fourth\n");
    EXPECT_EQ(ending_of(log_file_path(logs)), "first\n");

    // Once the first game has ended, the next start keeps its log as the old one.
    first.reset();
    ASSERT_TRUE(run_once(logs, "fifth"));
    EXPECT_EQ(ending_of(logs / "halvoria.old.log"), "first\n");
    EXPECT_EQ(ending_of(log_file_path(logs)), "fifth\n");
}

TEST(LogFile, AGameThatHandsItsLogOnLetsTheCopyThatFollowsItRotateIt) {
    const TempFolder folder;
    const Path& logs = folder.path();
    auto ending = start_log_file(logs);
    ASSERT_TRUE(ending);
    logger.info("failed");
    remove_log_sink(ending->sink);
    // The log is still open in `ending`, which would normally push the next start to a numbered
    // file. After this call the next start treats the main log as free and rotates it.
    hand_log_file_on();
    ASSERT_TRUE(run_once(logs, "restarted"));
    EXPECT_EQ(ending_of(logs / "halvoria.old.log"), "failed\n");
    EXPECT_EQ(ending_of(log_file_path(logs)), "restarted\n");
    EXPECT_FALSE(path_exists(logs / "halvoria-2.log"));
}

TEST(LogFile, WhatAnotherHandleAppendsStaysInTheLog) {
    const TempFolder folder;
    const auto log = start_log_file(folder.path());
    ASSERT_TRUE(log);
    logger.info("before");
    // This writes through a handle of its own while the log is open. If the log wrote on from a
    // position it remembered, the line after this one would overwrite the text.
    ASSERT_TRUE(append_to_file(log_file_path(folder.path()), "crash\n"));
    logger.info("after");
    remove_log_sink(log->sink);
    EXPECT_THAT(read_text_file(log_file_path(folder.path())).value(),
                testing::MatchesRegex(".*: before\ncrash\n.*: after\n"));
}

TEST(LogFile, TheFilterKeepsDebugLinesAndTheGraphicsDevicesWarningsOut) {
    const TempFolder folder;
    set_log_filter(log_filter);
    const auto log = start_log_file(folder.path());
    ASSERT_TRUE(log);
    constexpr Logger gpu{"veldra_engine::gpu"};
    gpu.warn("gpu warning");
    gpu.error("gpu error");
    logger.debug("game detail");
    logger.warn("game warning");
    remove_log_sink(log->sink);
    // The filter holds for the whole process, so it is set back for the tests that follow.
    set_log_filter("info");
    const std::string text = read_text_file(log_file_path(folder.path())).value();
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("gpu warning")));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("game detail")));
    EXPECT_THAT(text, testing::HasSubstr("ERROR veldra_engine::gpu: gpu error\n"));
    EXPECT_THAT(text, testing::HasSubstr(" WARN halvoria::test: game warning\n"));
}

TEST(LogFile, AFileWhereTheFolderBelongsLeavesTheConsoleAlone) {
    const TempFolder folder;
    // A plain file stands where the folder should be, so the start fails and returns null, and
    // run_once gives up before it logs its line.
    const Path blocker = folder.write("logs", "");
    EXPECT_FALSE(run_once(blocker, "lost"));
}

} // namespace
} // namespace halvoria
