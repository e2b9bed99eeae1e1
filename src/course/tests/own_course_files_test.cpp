/*
 * Writes level files into temporary folders and checks which of them come back as tracks, and in
 * what order. The first test lists a folder directly and expects the newest file first. The second
 * keeps one OwnTrackFiles between calls to refresh_own_track_files, which sorts by name and
 * returns whether the list was read again. File times are set by hand, because both the order and
 * the check for changes depend on them.
 */
#include "course/level_file.hpp"
#include "course/own_tracks.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <chrono>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

using ::testing::ElementsAre;

// Two route points are enough for a level to be listed; a test passes 1 to get one that is left
// out.
LevelFile level(std::string name, std::size_t points = 2) {
    LevelFile made{.name = std::move(name), .map = "kalimdor", .pieces = {PieceFile{.fdid = 7}}};
    for (std::size_t point = 0; point < points; ++point)
        made.route.push_back(NodeFile{.at = {0, 0, static_cast<float>(point)}});
    return made;
}

std::vector<std::string> names(const std::vector<OwnTrack>& tracks) {
    std::vector<std::string> found;
    found.reserve(tracks.size());
    for (const OwnTrack& track : tracks)
        found.push_back(track.name);
    return found;
}

TEST(OwnCourseFiles, OnlyRaceableLevelFilesAreListedNewestFirst) {
    const TempFolder folder;
    // Setting the age explicitly keeps the order independent of how fast the files are written.
    const auto write = [&](std::string_view file, const LevelFile& content, int minutes_ago) {
        const Path path = folder.write(Path(file), level_to_text(content));
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::minutes(minutes_ago));
    };
    write("old.toml", level("Alt"), 30);
    // The repeated suffix must come off completely, since the list is expected to show plain
    // "Gipfel".
    write("gipfel.toml", level("Gipfel (eigene Strecke) (eigene Strecke)"), 1);
    write("mid.toml", level("Mitte"), 10);
    // From here on the files must be left out. Their times are the newest, so one let through
    // would head the list. The extension is matched by case, and a file called just ".toml" has no
    // extension for std::filesystem.
    write("course.TOML", level("Gross"), 0);
    write(".toml", level("Versteckt"), 0);
    write("short.toml", level("Kurz", 1), 0);
    folder.write("broken.toml", "name = \n");
    EXPECT_THAT(names(list_own_tracks(folder.path())), ElementsAre("Gipfel", "Mitte", "Alt"));
    EXPECT_EQ(list_own_tracks(folder.path()).front().site, SiteId::Sulfuronspitze);
    EXPECT_TRUE(list_own_tracks(folder / "missing").empty());
}

TEST(OwnCourseFiles, TheListIsReadAgainOnlyWhenTheLevelFilesChange) {
    const TempFolder saves;
    // Must be set before the first refresh, so that levels_folder() leads into the temporary
    // folder.
    const ScopedEnv moved("HALVORIA_SAVES", path_text(saves.path()));
    OwnTrackFiles files;
    const auto refresh = [&] { return refresh_own_track_files(files, levels_folder()); };
    EXPECT_TRUE(refresh()) << "the first look reads the folder";
    EXPECT_TRUE(files.tracks.empty());
    EXPECT_FALSE(refresh());
    const Path levels = saves / "levels";
    const auto stamp = [](const Path& path, int minutes_ago) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::minutes(minutes_ago));
    };
    // Ages run against the alphabet here, so a list still sorted by time would start with "zeder"
    // and fail.
    stamp(saves.write("levels/b.toml", level_to_text(level("bach"))), 5);
    stamp(saves.write("levels/a.toml", level_to_text(level("Apfel"))), 3);
    stamp(saves.write("levels/z1.toml", level_to_text(level("Zeder"))), 2);
    stamp(saves.write("levels/z2.toml", level_to_text(level("zeder"))), 1);
    // Equal in lower case, the newer comes first, as the folder's list gives them.
    EXPECT_TRUE(refresh());
    EXPECT_THAT(names(files.tracks), ElementsAre("Apfel", "bach", "zeder", "Zeder"));
    EXPECT_THAT(names(own_track_files()), ElementsAre("Apfel", "bach", "zeder", "Zeder"));

    // A file of the same length and time is not read again; another extension is not looked at.
    const Path apple = levels / "a.toml";
    // Kept so that it can be put back after the rewrite. "Apfex" is as long as "Apfel", which
    // leaves the content as the only difference.
    const auto written = std::filesystem::last_write_time(apple);
    (void)saves.write("levels/a.toml", level_to_text(level("Apfex")));
    std::filesystem::last_write_time(apple, written);
    (void)saves.write("levels/c.TOML", level_to_text(level("Chili")));
    (void)saves.write("levels/notes.txt", "x");
    EXPECT_FALSE(refresh());
    EXPECT_THAT(names(files.tracks), ElementsAre("Apfel", "bach", "zeder", "Zeder"));

    // The new time alone makes the earlier rewrite show up.
    stamp(apple, 0);
    EXPECT_TRUE(refresh());
    EXPECT_THAT(names(files.tracks), ElementsAre("Apfex", "bach", "zeder", "Zeder"));
    // A folder that has gone counts as a change and empties the list.
    ASSERT_TRUE(remove_folder(levels));
    EXPECT_TRUE(refresh());
    EXPECT_TRUE(files.tracks.empty());
}

} // namespace
} // namespace halvoria::course
