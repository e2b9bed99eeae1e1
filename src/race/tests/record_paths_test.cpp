#include "race/record_paths.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

TEST(RecordPaths, WritesTheIdsAndBesideThemTheirPaths) {
    const TempFolder out;
    write_recorded_files(out / "ids", {7, 131028}, {{7, "a/b.m2"}, {131028, "db2/x.db2"}});
    EXPECT_EQ(read_text_file(out / "ids").value(), "7\n131028");
    EXPECT_EQ(read_text_file(out / "ids.paths").value(), "7;a/b.m2\n131028;db2/x.db2");

    write_recorded_files(out / "ids", {}, {});
    EXPECT_EQ(read_text_file(out / "ids").value(), "") << "each write replaces the whole file";
    write_recorded_files(out / "ids" / "inside", {1}, {});
    EXPECT_FALSE(path_exists(out / "ids" / "inside")) << "a write that fails is let be";
}

} // namespace
} // namespace halvoria::race
