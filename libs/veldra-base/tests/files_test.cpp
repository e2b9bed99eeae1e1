/*
 * Checks file helpers against real files, with a temporary folder for each test. Whole and
 * piecewise replacement are judged by what a reader sees at the path and by the folder listing
 * afterwards, which shows any temporary left behind. The rest covers errors returned as values,
 * the clearing of old temporaries, private permissions and reads at an offset.
 */
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "veldra-base/os/file.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/testing/temp_folder.hpp"

namespace veldra {
namespace {

TEST(Files, ReadersNeverSeeHalfOfAReplacement) {
    const TempFolder folder;
    // The two contents differ in both letter and length, so a mixed or cut file equals neither.
    const std::array contents{std::string(100'000, 'a'), std::string(50'000, 'b')};
    const Path path = folder.write("saves/größe.toml", contents[0]);
    const auto write_and_check = [&](const std::string& content) {
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(replace_file(path, content));
            const auto seen = read_text_file(path);
            EXPECT_TRUE(seen == contents[0] || seen == contents[1]);
        }
    };
    std::thread other(write_and_check, contents[0]);
    write_and_check(contents[1]);
    // The listing is exact only after both writers have finished, since a replacement under way
    // may have its temporary in the folder.
    other.join();
    EXPECT_EQ(list_folder(folder / "saves"), std::vector{path});
}

TEST(Files, FailuresAreValuesAndLeaveNothingBehind) {
    const TempFolder folder;
    // The byte 0xFF never occurs in UTF-8, so this file exists but is no text.
    const Path binary = folder.write("taken/file", "\xFF");
    EXPECT_TRUE(read_file(folder / "missing").error().not_found());
    EXPECT_FALSE(read_file(folder / "taken"));
    EXPECT_FALSE(read_text_file(binary));
    EXPECT_FALSE(replace_file(folder / "taken", "text"));
    EXPECT_EQ(list_folder(folder.path()), std::vector{folder / "taken"});
}

TEST(Files, OnlyAbandonedTemporariesAreRemoved) {
    const TempFolder folder;
    const Path clip = folder.write("clips/Solo.clip", "kept");
    const Path abandoned = folder.write(temporary_sibling(Path("clips") / "Solo.clip"), "half");
    const Path written_now = folder.write(temporary_sibling(Path("clips") / "Endlos.clip"), "half");
    const Path players_own = folder.write("clips/notes.tmp", "mine");
    // This has the name of a temporary but is a folder, and must survive the clearing.
    const Path like_a_temporary = folder / "clips" / "Old.clip.12-0badf00d.tmp";
    ASSERT_TRUE(create_folders(like_a_temporary));
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Path& old : {abandoned, players_own})
        std::filesystem::last_write_time(old, long_ago);
    // Windows lets a folder's time be changed only with backup rights; where it can be, the folder is as old.
    std::error_code unchanged;
    std::filesystem::last_write_time(like_a_temporary, long_ago, unchanged);

    // Only the abandoned file counts: the other temporary is younger than a minute, and notes.tmp
    // is old but lacks the temporary's name pattern.
    EXPECT_EQ(remove_stale_temporaries(folder / "clips", std::chrono::minutes(1)), 1u);
    // The expected order is by byte value, so the capitals E, O and S come before the small n.
    EXPECT_EQ(list_folder(folder / "clips"), (std::vector{written_now, like_a_temporary, clip, players_own}));
    EXPECT_EQ(remove_stale_temporaries(folder / "missing", std::chrono::minutes(1)), 0u);
}

TEST(Files, AReplacementInPiecesShowsOnlyOnceCommitted) {
    const TempFolder folder;
    const Path path = folder.write("shots/shot.png", "old");
    {
        // This replacement leaves its scope without a commit, so the old content stays and its
        // temporary goes.
        auto dropped = FileReplacement::open(path).value();
        ASSERT_TRUE(dropped.write(bytes_of("half")));
        EXPECT_EQ(read_text_file(path), "old");
    }
    EXPECT_EQ(list_folder(folder / "shots"), std::vector{path});

    auto file = FileReplacement::open(folder / "new" / "shot.png").value();
    for (const std::string_view piece : {"one ", "two"})
        ASSERT_TRUE(file.write(bytes_of(piece)));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(read_text_file(folder / "new" / "shot.png"), "one two");
    EXPECT_EQ(list_folder(folder / "new"), std::vector{folder / "new" / "shot.png"});
    // The parent here is a file, so no folder can be made for the replacement.
    EXPECT_FALSE(FileReplacement::open(folder / "shots" / "shot.png" / "inside"));
}

TEST(Files, APrivateFileIsTheOwnersAlone) {
    const TempFolder folder;
    const Path path = folder.write("keys/key.txt", "old");
    ASSERT_TRUE(replace_private_file(path, "secret"));
    EXPECT_EQ(read_text_file(path), "secret");
    // A reader that closes such a file to others would otherwise write it anew at every start.
    EXPECT_FALSE(os::open_to_others(path));
    EXPECT_FALSE(os::open_to_others(folder / "keys" / "missing.txt"));
    if (os::system_name() == "Windows_NT")
        GTEST_SKIP() << "on Windows the folder's access rules decide who may read it";
    namespace fs = std::filesystem;
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
    // Adding one read right for others is enough to turn the answer around.
    fs::permissions(path, fs::perms::others_read, fs::perm_options::add);
    EXPECT_TRUE(os::open_to_others(path));
}

TEST(Files, APositionalReadIsShortOnlyAtTheEnd) {
    const TempFolder folder;
    const auto file = os::File::open(folder.write("data", "abcdef")).value();
    Bytes buffer(4);
    EXPECT_EQ(file.read_at(1, buffer), 4U);
    EXPECT_EQ(text_of(buffer), "bcde");
    // Six bytes less an offset of 4 leave two to read; an offset past the end gives 0, not an
    // error.
    EXPECT_EQ(file.read_at(4, buffer), 2U);
    EXPECT_EQ(file.read_at(9, buffer), 0U);
}

} // namespace
} // namespace veldra
