#include "course/level_file.hpp"
#include "course/own_tracks.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <chrono>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

using ::testing::ElementsAre;

LevelFile level(std::string name, std::size_t points = 2) {
    LevelFile made{.name = std::move(name), .map = "kalimdor", .pieces = {PieceFile{.fdid = 7}}};
    for (std::size_t point = 0; point < points; ++point)
        made.route.push_back(NodeFile{.at = {0, 0, static_cast<float>(point)}});
    return made;
}

std::vector<std::string> names(const std::vector<OwnTrack>& tracks) {
    std::vector<std::string> found;
    for (const OwnTrack& track : tracks)
        found.push_back(track.name);
    return found;
}

TEST(OwnCourseFiles, OnlyRaceableLevelFilesAreListedNewestFirst) {
    const TempFolder folder;
    const auto write = [&](std::string_view file, const LevelFile& content, int minutes_ago) {
        const Path path = folder.write(Path(file), level_to_text(content));
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::minutes(minutes_ago));
    };
    write("old.toml", level("Alt"), 30);
    write("gipfel.toml", level("Gipfel (eigene Strecke) (eigene Strecke)"), 1);
    write("mid.toml", level("Mitte"), 10);
    write("course.TOML", level("Gross"), 0);
    write(".toml", level("Versteckt"), 0);
    write("short.toml", level("Kurz", 1), 0);
    folder.write("broken.toml", "name = \n");
    EXPECT_THAT(names(list_own_tracks(folder.path())), ElementsAre("Gipfel", "Mitte", "Alt"));
    EXPECT_EQ(list_own_tracks(folder.path()).front().site, SiteId::Sulfuronspitze);
    EXPECT_TRUE(list_own_tracks(folder / "missing").empty());
}

} // namespace
} // namespace halvoria::course
