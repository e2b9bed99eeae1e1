/*
 * Checks the list of recorded file ids with the paths written beside it, and the list of mounts
 * the heroes ride. The first test writes into a temporary folder and reads the files back; the
 * second compares the mounts with the heroes.
 */
#include "race/heroes.hpp"
#include "race/record_paths.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace halvoria::race {
namespace {

TEST(RecordPaths, WritesTheIdsAndBesideThemTheirPaths) {
    const TempFolder out;
    write_recorded_files(out / "ids", {7, 131028}, {{7, "a/b.m2"}, {131028, "db2/x.db2"}});
    EXPECT_EQ(read_text_file(out / "ids").value(), "7\n131028");
    EXPECT_EQ(read_text_file(out / "ids.paths").value(), "7;a/b.m2\n131028;db2/x.db2");

    write_recorded_files(out / "ids", {}, {});
    EXPECT_EQ(read_text_file(out / "ids").value(), "") << "each write replaces the whole file";
    // The folder asked for is a plain file already, so nothing can be created inside it.
    write_recorded_files(out / "ids" / "inside", {1}, {});
    EXPECT_FALSE(path_exists(out / "ids" / "inside")) << "a write that fails is let be";
}

TEST(RecordPaths, ListsEachMountOnceWithTheCommonOneAmongThem) {
    const std::vector<std::uint32_t> mounts = mount_displays();
    EXPECT_TRUE(std::ranges::is_sorted(mounts));
    // Finds equal neighbours only, which suffices because the list is sorted.
    EXPECT_EQ(std::ranges::adjacent_find(mounts), mounts.end());
    EXPECT_EQ(std::ranges::count(mounts, default_mount), 1);
    for (const Hero& hero : heroes)
        EXPECT_TRUE(std::ranges::binary_search(mounts, hero.mount())) << hero.name;
    const auto creature = std::ranges::find_if(heroes, &Hero::is_creature);
    ASSERT_NE(creature, heroes.end());
    EXPECT_EQ(creature->mount(), default_mount);
}

} // namespace
} // namespace halvoria::race
