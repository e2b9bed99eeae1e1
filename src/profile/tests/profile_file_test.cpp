/*
 * Runs the profile's loading and saving against real files in a temporary folder. The fixture
 * points the saves folder there and clears the variables that would change a run, so each test
 * starts with no file. The tests then write raw TOML or save a profile, load it, and check the
 * result, the files left behind and, in some, the log. Within one test the folder is the shared
 * state, so the order of writes, loads and saves matters.
 */
#include "base/profile.hpp"

#include <gmock/gmock.h>

#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

namespace halvoria::profile {
namespace {

class ProfileFile : public testing::Test {
protected:
    Path file() const { return folder / "halvoria.toml"; }
    Path old_file() const { return folder / "orvenmark.toml"; }

    // Must stay above the variable that takes its path: members are initialised in the order of
    // their declaration.
    TempFolder folder;
    ScopedEnv saves{"HALVORIA_SAVES", path_text(folder.path())};
    ScopedEnv start_node{"HALVORIA_START_NODE", std::nullopt};
    ScopedEnv autopilot{"HALVORIA_AUTOPILOT", std::nullopt};
    ScopedEnv verify{"HALVORIA_VERIFY", std::nullopt};
    // With the variables above cleared, a save with this run counts as real play and writes the
    // file.
    editor::EditorRun played{};
};

TEST_F(ProfileFile, ANewPlayerHasANewCareerAndNoFileUntilTheFirstSave) {
    const Profile profile = Profile::load();
    EXPECT_EQ(profile, Profile{});
    EXPECT_EQ(profile.rating, 1500);
    EXPECT_EQ(profile.best_rating, 1500);
    EXPECT_EQ(profile.time_limit_minutes, 15.0f);
    EXPECT_EQ(profile.mode, Mode::Wettkampf);
    EXPECT_EQ(profile.site, course::SiteId::Fennhalde);
    EXPECT_TRUE(profile.daily.chosen.empty());
    // Loading alone must not create a file.
    EXPECT_FALSE(path_exists(file()));
}

TEST_F(ProfileFile, MissingKeysTakeTheirDefaultsAndOldNamesAreRead) {
    (void)folder.write("halvoria.toml", "rating = 1700\nmode = \"Hardcore\"\nsite = \"Kaltarra\"\nshoe_size = 44\n"
                                        "[ratings]\n3 = 1620\n[daily]\nperiod = 20000\n");
    const Profile profile = Profile::load();
    EXPECT_EQ(profile.rating, 1700);
    // The missing best rating takes its default and is not lifted to the 1700 read beside it.
    EXPECT_EQ(profile.best_rating, 1500);
    EXPECT_EQ(profile.mode, Mode::Endlos);
    EXPECT_EQ(profile.site, course::SiteId::Dirazud);
    EXPECT_EQ(profile.rating_in(3), 1620);
    // A bracket without an entry starts at 1500, not at the overall rating of 1700.
    EXPECT_EQ(profile.rating_in(4), 1500);
    EXPECT_EQ(profile.daily.period, 20000u);

    // Saving writes the present names in place of the old ones, fills in the defaults and drops
    // keys that the profile does not know.
    profile.save(played);
    const std::string text = read_text_file(file()).value();
    EXPECT_THAT(text, testing::HasSubstr("mode = \"Endlos\""));
    EXPECT_THAT(text, testing::HasSubstr("site = \"Dirazud\""));
    EXPECT_THAT(text, testing::HasSubstr("time_limit_minutes = 15.0"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("shoe_size")));
    EXPECT_EQ(Profile::load(), profile);
}

TEST_F(ProfileFile, AnUnreadableProfileIsKeptAsideAndNotOverwritten) {
    // In turn a wrong type, an unknown mode, a bracket out of range, broken syntax, and a number
    // above the 2147483647 that 32 signed bits hold.
    for (const char* text : {"races = \"many\"\n", "mode = \"Sprint\"\n", "[ratings]\n300 = 1500\n", "rating = \n",
                             "rating = 3000000000\n"}) {
        SCOPED_TRACE(text);
        (void)folder.write("halvoria.toml", text);
        const LogCapture log;
        Profile profile = Profile::load();
        // One bad value rejects the whole file; no part of it is taken over.
        EXPECT_EQ(profile, Profile{});
        EXPECT_TRUE(log.contains("kept as halvoria.toml.unreadable"));

        profile.races = 1;
        profile.save(played);
        // Checked after the save, which has written a new file under the usual name and must have
        // left the copy alone. The copy then goes, so that the next text starts without one.
        EXPECT_EQ(read_text_file(folder / "halvoria.toml.unreadable").value(), text);
        (void)remove_file(folder / "halvoria.toml.unreadable");
    }
}

TEST_F(ProfileFile, TheOldVersionsProfileIsTakenOverOnceAndStays) {
    (void)folder.write("orvenmark.toml", "wins = 7\n");
    const LogCapture log;
    EXPECT_EQ(Profile::load().wins, 7u);
    EXPECT_TRUE(log.contains("profile taken over from"));
    EXPECT_TRUE(path_exists(old_file()));

    (void)folder.write("orvenmark.toml", "wins = 9\n");
    // The old file says 9 by now, so the 7 can only come from what the first load took over.
    EXPECT_EQ(Profile::load().wins, 7u);
}

TEST_F(ProfileFile, ATestRunWritesNothingAndTheNextRealSaveCatchesUp) {
    Profile profile;
    profile.races = 3;
    {
        // An empty value counts as well: it is enough that the variable is set.
        const ScopedEnv autopilot_run{"HALVORIA_AUTOPILOT", ""};
        EXPECT_TRUE(is_test_run(played));
        profile.save(played);
    }
    // The variable is back to unset here, so the editor flag alone must hold back the write.
    profile.save(editor::EditorRun{.run_from_editor = true});
    EXPECT_FALSE(path_exists(file()));

    profile.save(played);
    EXPECT_EQ(Profile::load().races, 3u);
}

TEST_F(ProfileFile, AMovedSavesFolderIsCreatedBySaving) {
    // Neither folder exists yet, so the save has to create both levels. This value hides the
    // fixture's until the end of the test.
    const ScopedEnv deeper{"HALVORIA_SAVES", path_text(folder / "a" / "b")};
    Profile profile;
    profile.titles = {"Raufbold"};
    profile.splits["endlos"] = {12.5f, 40.25f};
    profile.save(played);
    EXPECT_TRUE(path_exists(folder / "a" / "b" / "halvoria.toml"));
    EXPECT_EQ(Profile::load(), profile);
}

} // namespace
} // namespace halvoria::profile
