/*
 * Tests on real temporary folders how a downloaded release takes the program's place and how it is
 * confirmed or undone over the next starts. place_release swaps the files and records a state;
 * start_check, called with the stamp of the running program, counts the starts of an unconfirmed
 * release and after two of them brings the previous program and libraries back; confirm ends the
 * trial. The fixtures lay out the folder as it stands at one point of that path, and the tests
 * judge by file contents and by the variant that start_check returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "veldra-base/clock.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-update/updater.hpp"

namespace veldra::update {
namespace {

// The two stamps must differ from each other and from zero, for which start_check does nothing.
constexpr std::uint64_t new_build = 200;
constexpr std::uint64_t old_build = 100;

// A file that cannot be read gives a text that no test writes, so a comparison fails with a
// readable message instead of ending the test.
std::string content(const Path& path) {
    return read_text_file(path).value_or("<missing>");
}

// A negative age puts the file's time into the future.
void age_file(const Path& path, std::chrono::minutes age) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

/// A program folder in which a release has just been placed over an older program.
struct Placed {
    // Must be declared before updater, whose initialiser takes its path from the folder.
    TempFolder folder;
    Updater updater{folder / "game"};

    Placed() {
        folder.write("game", "new release");
        folder.write("game.old", "previous program");
        // write_state returns an error if there is one, so false means that the state was written.
        // With no tries counted yet, the next start is the release's first.
        EXPECT_FALSE(write_state(
            updater,
            {.from = old_build, .to = new_build, .version = "1.0.1", .notes = {"Faster", "Fairer"}, .tries = 0}));
    }
};

TEST(HandOver, UnconfirmedReleaseRunsTwiceThenThePreviousProgramComesBack) {
    Placed placed;
    const Updater& updater = placed.updater;
    // Each start raises the stored count, so a program that dies right afterwards has still used
    // up a try.
    for (const std::uint32_t tries : {1u, 2u}) {
        const StartCheck check = updater.start_check(new_build);
        ASSERT_TRUE(std::holds_alternative<StartFresh>(check));
        EXPECT_EQ(std::get<StartFresh>(check).version, "1.0.1");
        EXPECT_EQ(std::get<StartFresh>(check).notes, (std::vector<std::string>{"Faster", "Fairer"}));
        EXPECT_EQ(read_state(updater)->tries, tries);
    }

    const LogCapture log;
    // The state already holds two tries, so this start switches the files instead of counting a
    // third.
    const StartCheck third = updater.start_check(new_build);
    ASSERT_TRUE(std::holds_alternative<StartSwitchedBack>(third));
    EXPECT_TRUE(log.contains("1.0.1 did not get going in 2 starts, back to the old one"));
    EXPECT_EQ(content(updater.program), "previous program");
    EXPECT_EQ(content(updater.bad), "new release");
    // The stamp of the failed release is written down, and it outlasts the clean-up below.
    EXPECT_EQ(content(updater.skip), "200");
    EXPECT_EQ(content(updater.came_back), "1.0.1");
    EXPECT_FALSE(path_exists(updater.update));
    EXPECT_FALSE(path_exists(updater.old));

    // The previous program, started again, learns what happened once.
    const StartCheck back = updater.start_check(old_build);
    ASSERT_TRUE(std::holds_alternative<StartCameBack>(back));
    EXPECT_EQ(std::get<StartCameBack>(back).version, "1.0.1");
    EXPECT_FALSE(path_exists(updater.bad));
    EXPECT_FALSE(path_exists(updater.came_back));
    EXPECT_TRUE(std::holds_alternative<StartNothing>(updater.start_check(old_build)));
    EXPECT_EQ(content(updater.skip), "200");
}

/// A program folder in which a release has just been placed that replaced one library and added another.
struct PlacedWithLibraries : Placed {
    // The base constructor has already placed the programs and a state without libraries; the
    // state written here replaces it.
    PlacedWithLibraries() {
        folder.write("OpenAL32.dll", "new sound");
        folder.write("zlib1.dll", "added");
        // Only the replaced library has a predecessor here. zlib1.dll has none, which is how a
        // library that the release added differs from one that it replaced.
        folder.write("game.old-libraries/OpenAL32.dll", "previous sound");
        folder.write("libsndfile.dll", "untouched");
        EXPECT_FALSE(write_state(updater, {.from = old_build,
                                           .to = new_build,
                                           .version = "1.0.1",
                                           .tries = 0,
                                           .libraries = {"OpenAL32.dll", "zlib1.dll"}}));
    }
};

TEST(HandOver, APreviousProgramComesBackWithItsOwnLibraries) {
    PlacedWithLibraries placed;
    const Updater& updater = placed.updater;
    // Uses up both tries, so that the next start rolls back.
    for (int start = 0; start < 2; ++start)
        ASSERT_TRUE(std::holds_alternative<StartFresh>(updater.start_check(new_build)));
    // Counting rewrites the state file and must not lose the library names, which the roll-back
    // needs.
    EXPECT_EQ(read_state(updater)->libraries, (std::vector<std::string>{"OpenAL32.dll", "zlib1.dll"}));
    ASSERT_TRUE(std::holds_alternative<StartSwitchedBack>(updater.start_check(new_build)));
    EXPECT_EQ(content(updater.program), "previous program");
    EXPECT_EQ(content(placed.folder / "OpenAL32.dll"), "previous sound");
    // Nothing was there before the release, so the name has to be gone again.
    EXPECT_FALSE(path_exists(placed.folder / "zlib1.dll"));
    // This library is not named in the state, so the roll-back must leave it alone.
    EXPECT_EQ(content(placed.folder / "libsndfile.dll"), "untouched");
    EXPECT_EQ(content(updater.bad_libraries / "OpenAL32.dll"), "new sound");
    EXPECT_FALSE(path_exists(updater.old_libraries));

    ASSERT_TRUE(std::holds_alternative<StartCameBack>(updater.start_check(old_build)));
    EXPECT_FALSE(path_exists(updater.bad_libraries));
}

TEST(HandOver, ARollBackThatCannotMoveALibraryPutsEverythingBack) {
    PlacedWithLibraries placed;
    const Updater& updater = placed.updater;
    // The last name cannot be moved where the failed release's libraries go, since it is that folder itself; by then
    // the other two have been moved.
    ASSERT_FALSE(write_state(updater, {.to = new_build,
                                       .version = "1.0.1",
                                       .tries = 2,
                                       .libraries = {"OpenAL32.dll", "zlib1.dll", "game.bad-libraries"}}));

    // With two tries stored, this start attempts the roll-back at once. As it fails, the start
    // goes on as an ordinary one of the new release.
    EXPECT_TRUE(std::holds_alternative<StartFresh>(updater.start_check(new_build)));
    EXPECT_EQ(content(updater.program), "new release");
    EXPECT_EQ(content(updater.old), "previous program");
    EXPECT_EQ(content(placed.folder / "OpenAL32.dll"), "new sound");
    EXPECT_EQ(content(placed.folder / "zlib1.dll"), "added");
    // The previous files are back in their keeping places too, not just the new ones beside the
    // program.
    EXPECT_EQ(content(updater.old_libraries / "OpenAL32.dll"), "previous sound");
    // The failed attempt still counts as a start, so 2 becomes 3.
    EXPECT_EQ(read_state(updater)->tries, 3u);
    // The release is still the running program, so its stamp must not be recorded as one to skip.
    EXPECT_FALSE(path_exists(updater.skip));
}

TEST(HandOver, ConfirmedReleaseForgetsThePreviousProgram) {
    Placed placed;
    ASSERT_TRUE(std::holds_alternative<StartFresh>(placed.updater.start_check(new_build)));
    placed.updater.confirm();
    EXPECT_FALSE(path_exists(placed.updater.update));
    EXPECT_FALSE(path_exists(placed.updater.old));
    // Three starts are more than the two that an unconfirmed release gets, so a count that went on
    // after confirm() would show.
    for (int start = 0; start < 3; ++start)
        EXPECT_TRUE(std::holds_alternative<StartNothing>(placed.updater.start_check(new_build)));
    EXPECT_EQ(content(placed.updater.program), "new release");
}

// With no file to go back to, the limit of two tries has no effect and each further start is
// reported as fresh.
TEST(HandOver, WithoutAPreviousProgramItKeepsCounting) {
    Placed placed;
    ASSERT_TRUE(remove_file(placed.updater.old));
    for (const std::uint32_t tries : {1u, 2u, 3u, 4u}) {
        EXPECT_TRUE(std::holds_alternative<StartFresh>(placed.updater.start_check(new_build)));
        EXPECT_EQ(read_state(placed.updater)->tries, tries);
    }
    EXPECT_EQ(content(placed.updater.program), "new release");
}

TEST(HandOver, StateOfAnotherBuildIsDroppedAndTheOldFileStays) {
    Placed placed;
    // The state speaks of build 200 while 201 is running, so it says nothing about this program.
    // It is removed, but the previous program is kept.
    EXPECT_TRUE(std::holds_alternative<StartNothing>(placed.updater.start_check(new_build + 1)));
    EXPECT_FALSE(path_exists(placed.updater.update));
    EXPECT_TRUE(path_exists(placed.updater.old));
}

// The texts are, in turn: no JSON, a library name that leads out of the folder, a missing "tries",
// a negative stamp and a repeated key. Unlike the state of another build, an unreadable one also
// costs the previous program its file.
TEST(HandOver, UnreadableStateCountsAsNone) {
    for (const std::string_view text :
         {"not json", R"({"from":1,"to":200,"version":"1.0.1","tries":0,"libraries":["../saves"]})",
          R"({"from":1,"to":200,"version":"1.0.1"})", R"({"from":1,"to":-200,"version":"1.0.1","tries":0})",
          R"({"from":1,"to":200,"to":200,"version":"1.0.1","tries":0})"}) {
        // A new folder for each text, because start_check deletes files that the next round needs.
        Placed placed;
        placed.folder.write("game.update", text);
        EXPECT_TRUE(std::holds_alternative<StartNothing>(placed.updater.start_check(new_build))) << text;
        EXPECT_FALSE(path_exists(placed.updater.old)) << text;
    }
}

// The folder holds each kind of file that a normal start would act on or clear away, and all of
// them must survive.
TEST(HandOver, StampZeroTouchesNothing) {
    Placed placed;
    placed.folder.write("game.bad", "x");
    placed.folder.write("game.came-back", "1.0.1");
    EXPECT_TRUE(std::holds_alternative<StartNothing>(placed.updater.start_check(0)));
    for (const Path& path : {placed.updater.bad, placed.updater.came_back, placed.updater.old, placed.updater.update})
        EXPECT_TRUE(path_exists(path)) << path;
}

// Letters, digits, ".", "+" and "-" stay, other characters are dropped, and the result ends after
// 24 characters: of the 30 letters in the second note, a to x remain.
TEST(HandOver, CameBackNoteIsSanitised) {
    const struct {
        std::string_view note;
        std::string_view shown;
    } cases[] = {
        {"1.2.0 (beta)\n", "1.2.0beta"},
        {"abcdefghijklmnopqrstuvwxyzABCD", "abcdefghijklmnopqrstuvwx"},
        {"2.0.0+ä;rm -rf", "2.0.0+rm-rf"},
    };
    for (const auto& [note, shown] : cases) {
        const TempFolder folder;
        const Updater updater(folder / "game");
        folder.write("game.came-back", note);
        const StartCheck check = updater.start_check(old_build);
        ASSERT_TRUE(std::holds_alternative<StartCameBack>(check)) << note;
        EXPECT_EQ(std::get<StartCameBack>(check).version, shown);
    }
}

// A lock five minutes old protects the partial download. One of 25 minutes counts as abandoned,
// and so does one dated ten minutes ahead, which would otherwise seem fresh until the clock caught
// up.
TEST(HandOver, DownloadIsKeptOnlyUnderAFreshLock) {
    const struct {
        std::optional<int> lock_age_minutes;
        bool kept;
    } cases[] = {{5, true}, {25, false}, {-10, false}, {std::nullopt, false}};
    for (const auto& [age, kept] : cases) {
        const TempFolder folder;
        const Updater updater(folder / "game");
        folder.write("game.download", "part");
        if (age) age_file(folder.write("game.lock", ""), std::chrono::minutes(*age));
        (void)updater.start_check(old_build);
        EXPECT_EQ(path_exists(updater.download), kept) << age.value_or(-1);
    }
}

TEST(HandOver, ALongDownloadKeepsItsLockFreshUntilTheAttemptEnds) {
    const TempFolder folder;
    const Updater updater(folder / "game");
    folder.write("game.lock", "");
    {
        // The inner block limits the life of the refresh, so that its end can be tested below.
        const LockRefresh refresh(updater.lock, std::chrono::milliseconds(20));
        // As the lock would look half an hour into a download that nobody touched. The refresh comes within a few of
        // its intervals, however long a busy machine keeps its thread waiting.
        age_file(updater.lock, std::chrono::minutes(30));
        // Polls until the lock is fresh, so the test usually ends early and the ten seconds matter
        // just on failure.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!lock_is_fresh(updater) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(lock_is_fresh(updater));
    }
    // Aged again after the refresh is gone. The pause is five of its intervals, so a thread still
    // running would most likely have touched the file by then.
    age_file(updater.lock, std::chrono::minutes(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(lock_is_fresh(updater));
}

TEST(Placement, SwapsTheProgramKeepsItsModeAndRecordsTheState) {
    const TempFolder folder;
    const Updater updater(folder / "game");
    folder.write("game", "running");
    // The running program is executable, and the placed file must be so as well, even though the
    // download was written as an ordinary file.
    std::filesystem::permissions(updater.program, std::filesystem::perms::owner_all);
    folder.write("game.download", "downloaded");
    const State state{.from = old_build, .to = new_build, .version = "1.0.1", .notes = {}, .tries = 0};

    // place_release returns an error if there is one, so false is success.
    EXPECT_FALSE(place_release(updater, state));
    EXPECT_EQ(content(updater.program), "downloaded");
    EXPECT_EQ(content(updater.old), "running");
    EXPECT_EQ(read_state(updater), state);
    // Pins the exact text of the file: an empty notes list is written, while an empty libraries
    // list is left out.
    EXPECT_EQ(content(updater.update), R"({"from":100,"to":200,"version":"1.0.1","notes":[],"tries":0})");
    // Windows starts a program by its name, and has no mode bit to keep.
    if (os::system_name() == "Windows_NT") return;
    const auto mode = std::filesystem::status(updater.program).permissions();
    EXPECT_NE(mode & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
}

TEST(Placement, FailedStateWriteLeavesTheRunningProgramInPlace) {
    const TempFolder folder;
    const Updater updater(folder / "game");
    folder.write("game", "running");
    folder.write("game.download", "downloaded");
    ASSERT_TRUE(create_folders(updater.update)); // a folder where the state file should go
    // The state cannot be written, so the swap must not stand: without a state no later start
    // would count tries or switch back.
    EXPECT_TRUE(place_release(updater, {.to = new_build, .version = "1.0.1"}));
    EXPECT_EQ(content(updater.program), "running");
    EXPECT_FALSE(path_exists(updater.old));
    // The download is cleared away after a failure as well, not kept for another attempt.
    EXPECT_FALSE(path_exists(updater.download));
}

/// A program folder with a finished download of a release that replaces one library of the running program.
struct Downloaded {
    TempFolder folder;
    Updater updater{folder / "game"};

    // Nothing has been swapped yet: the running files have their own names, and the new ones wait
    // under the download names.
    Downloaded() {
        folder.write("game", "running");
        folder.write("OpenAL32.dll", "running sound");
        folder.write("game.download", "downloaded");
        folder.write("game.download-libraries/OpenAL32.dll", "new sound");
    }
};

TEST(Placement, LibrariesGoBesideTheProgramAndThePreviousOnesAreKept) {
    const Downloaded downloaded;
    const TempFolder& folder = downloaded.folder;
    const Updater& updater = downloaded.updater;
    // Left over from an earlier update. It must go before the running libraries are kept there, or
    // a roll-back could find a library that never belonged to the previous program.
    folder.write("game.old-libraries/stale.dll", "from an earlier release");
    folder.write("game.download-libraries/zlib1.dll", "added");
    const State state{.to = new_build, .version = "1.0.1", .libraries = {"OpenAL32.dll", "zlib1.dll"}};

    EXPECT_FALSE(place_release(updater, state));
    EXPECT_EQ(content(folder / "OpenAL32.dll"), "new sound");
    EXPECT_EQ(content(folder / "zlib1.dll"), "added");
    EXPECT_EQ(content(updater.old_libraries / "OpenAL32.dll"), "running sound");
    EXPECT_FALSE(path_exists(updater.old_libraries / "stale.dll"));
    EXPECT_FALSE(path_exists(updater.download_libraries));
    // The state leaves tries unset, which gives 0, and it names both libraries, the replaced and
    // the added one.
    EXPECT_THAT(content(updater.update), testing::EndsWith(R"("tries":0,"libraries":["OpenAL32.dll","zlib1.dll"]})"));

    // Confirming gives up the kept libraries but leaves the new ones beside the program.
    updater.confirm();
    EXPECT_FALSE(path_exists(updater.old_libraries));
    EXPECT_EQ(content(folder / "OpenAL32.dll"), "new sound");
}

TEST(Placement, AMissingLibraryLeavesTheRunningProgramWithItsOwn) {
    const Downloaded downloaded;
    const TempFolder& folder = downloaded.folder;
    const Updater& updater = downloaded.updater;
    // OpenAL32.dll is there and comes first in the list, but zlib1.dll was never downloaded, so a
    // placement that has begun must be undone.
    const auto failed =
        place_release(updater, {.to = new_build, .version = "1.0.1", .libraries = {"OpenAL32.dll", "zlib1.dll"}});
    ASSERT_TRUE(failed);
    // The caller gets the error of the missing library, not one from putting things back.
    EXPECT_TRUE(failed->not_found());
    EXPECT_EQ(content(updater.program), "running");
    EXPECT_EQ(content(folder / "OpenAL32.dll"), "running sound");
    // No trace of the attempt may remain, neither the kept files nor the downloads, the state or
    // the added library.
    for (const Path& path : {updater.old, updater.download, updater.update, updater.download_libraries,
                             updater.old_libraries, folder / "zlib1.dll"})
        EXPECT_FALSE(path_exists(path)) << path;
}

// No wait can bring back a source that does not exist, so this error is told apart from a blocked
// target.
TEST(RenameRetrying, MissingSourceFailsAtOnce) {
    const TempFolder folder;
    const auto failed = rename_retrying(folder / "absent", folder / "target");
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->not_found());
}

// A file that a reader holds, or a folder in the way: the rename keeps failing, and is given up after 15 attempts
// 200 ms apart, not after a wait of the system's own on top of each.
TEST(RenameRetrying, ATargetThatCannotBeReplacedIsTriedForAboutThreeSeconds) {
    const TempFolder folder;
    folder.write("source", "new");
    // A folder with something in it cannot be replaced by a file, so each attempt fails in the
    // same way.
    folder.write("target/inside", "kept");
    const Stopwatch watch;
    const auto failed = rename_retrying(folder / "source", folder / "target");
    // Read before the checks, so that their own file access does not count.
    const float seconds = watch.seconds();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->not_found());
    // 15 attempts have 14 pauses between them, 14 × 200 ms = 2.8 s; the bound lies just below
    // that, and the upper one leaves room for a slow machine.
    EXPECT_GE(seconds, 2.7F);
    EXPECT_LT(seconds, 4.5F);
    // Giving up must leave both sides as they were.
    EXPECT_EQ(content(folder / "source"), "new");
    EXPECT_EQ(content(folder / "target/inside"), "kept");
}

} // namespace
} // namespace veldra::update
