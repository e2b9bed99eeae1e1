/*
 * Checks how model paths become library entries: passes_path_test picks the usable paths, classify
 * derives names, kind, era, place and search text from a path, and number_equal_names tells equal
 * names apart. The catalog file holds one id and path per line, and build_catalog makes a finished
 * catalog from it. Apart from that last step the tests work on plain strings and need no files.
 */
#include "editor/model_library.hpp"

#include "veldra-base/testing/temp_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using testing::ElementsAre;

TEST(ModelLibrary, PathsAreClassified) {
    // The era is the number in "expansion07", the place is the folder after "doodads", and the
    // search text is the path followed by both names in lower case.
    const LibraryObject crate = classify(7, "world/expansion07/doodads/kultiras/8kt_crate01.m2");
    EXPECT_TRUE(passes_path_test("world/expansion07/doodads/kultiras/8kt_crate01.m2"));
    EXPECT_EQ(crate.names[1], "Crate");
    EXPECT_EQ(crate.names[0], "Kiste");
    EXPECT_EQ(crate.kind, ObjectKind::Crates);
    EXPECT_EQ(crate.era, 7);
    EXPECT_EQ(crate.place, "kultiras");
    EXPECT_EQ(crate.search, "world/expansion07/doodads/kultiras/8kt_crate01.m2 kiste crate");

    // Without an expansion folder the era is 0, and the place is the folder after the continent.
    const LibraryObject barrel = classify(8, "world/azeroth/elwynn/passivedoodads/barrel/elwynnbarrel01.m2");
    EXPECT_EQ(barrel.kind, ObjectKind::Crates);
    EXPECT_EQ(barrel.era, 0);
    EXPECT_EQ(barrel.place, "elwynn");

    EXPECT_EQ(classify(9, "world/generic/human/passive doodads/crates/x.m2").place, std::nullopt);
    // A place folder that is the file itself, or a people's folder, is none.
    EXPECT_EQ(classify(9, "world/kalimdor/x.m2").place, std::nullopt);
    EXPECT_EQ(classify(9, "world/expansion02/doodads/orc/x.m2").place, std::nullopt);
    // The file name decides the kind before the folders do.
    EXPECT_EQ(classify(9, "world/lamps/bench01.m2").kind, ObjectKind::Furniture);
    // "thing" says nothing about the kind, so the lamps folder decides.
    EXPECT_EQ(classify(9, "world/lamps/thing01.m2").kind, ObjectKind::Light);
    EXPECT_EQ(classify(9, "world/a/b/thing01.m2").kind, ObjectKind::Other);
    // An expansion number that is not known counts as none, so it gives era 0 and not 12.
    EXPECT_EQ(classify(9, "world/expansion12/thing.m2").era, 0);
}

TEST(ModelLibrary, PathTestKeepsSolidModelsOfTheWorld) {
    EXPECT_FALSE(passes_path_test("World/Expansion01/Doodads/Fx/Glow.M2"));
    EXPECT_FALSE(passes_path_test("world/a/b_fx01.m2"));
    // This path and the next differ from the accepted one below only in the root folder or the
    // ending, letter case aside, so each shows one condition by itself.
    EXPECT_FALSE(passes_path_test("creature/a/crate.m2"));
    EXPECT_FALSE(passes_path_test("world/a/crate.blp"));
    EXPECT_FALSE(passes_path_test("world/generic/waterfall_big.m2"));
    EXPECT_TRUE(passes_path_test("WORLD/A/CRATE.M2"));
}

TEST(ModelLibrary, FallbackNamesComeFromTheFileName) {
    // Both parts begin with a digit and are dropped, which leaves an empty name.
    EXPECT_EQ(fallback_piece_name("world/a/10dr_101.m2"), "");
    // Underscore, hyphen and space all part words, and the number goes.
    EXPECT_EQ(fallback_piece_name("world/a/kt_big-thing 02.M2"), "Kt Big Thing");
    // The single letter is dropped, and capitals must work beyond ASCII.
    EXPECT_EQ(fallback_piece_name("world/a/x_ärger.m2"), "Ärger");
    // Nothing left of the name gives the library's word for an object in each language.
    const LibraryObject nameless = classify(1, "world/a/10dr_101.m2");
    EXPECT_EQ(nameless.names[0], "Objekt");
    EXPECT_EQ(nameless.names[1], "Object");
}

TEST(ModelLibrary, EqualNamesAreNumberedInIdOrder) {
    // Out of id order on purpose: numbers follow the id, not the position or the file name. So
    // box_2 with id 20 becomes "Box #1" and box_1 with id 30 "Box #2".
    Catalog catalog{classify(30, "world/a/box_1.m2"), classify(10, "world/a/crate_1.m2"),
                    classify(20, "world/a/box_2.m2"), classify(40, "world/a/bench.m2")};
    number_equal_names(catalog);
    // Fixes the positions for the checks below, whatever order the numbering leaves behind.
    std::ranges::stable_sort(catalog, {}, &LibraryObject::fdid);
    // Crate and box are both "Kiste" in German, but differ in English.
    EXPECT_EQ(catalog[0].names[0], "Kiste #1");
    EXPECT_EQ(catalog[1].names[0], "Kiste #2");
    EXPECT_EQ(catalog[2].names[0], "Kiste #3");
    EXPECT_EQ(catalog[0].names[1], "Crate");
    EXPECT_EQ(catalog[1].names[1], "Box #1");
    EXPECT_EQ(catalog[2].names[1], "Box #2");
    EXPECT_EQ(catalog[3].names[0], "Bank");
    // The numbered names are added to the search text, so a search can find them by number.
    EXPECT_TRUE(catalog[1].search.ends_with(" box #1 kiste #2"));
}

TEST(ModelLibrary, CatalogFileSkipsBadLines) {
    // The id must fit 32 bits: 4294967295 is the largest, and one more drops the line. A leading
    // plus is accepted, only the first semicolon separates, and neither a carriage return nor a
    // missing last line break harms a line.
    const std::string text = "1;world/a/crate.m2\r\n"
                             ";world/a/empty.m2\n"
                             "x1;world/a/letters.m2\n"
                             "4294967296;world/a/too_big.m2\n"
                             "+2;world/a/b;c.m2\n"
                             "no separator\n"
                             "4294967295;world/a/last.m2";
    EXPECT_THAT(parse_catalog_file(text),
                ElementsAre(CatalogLine{1, "world/a/crate.m2"}, CatalogLine{2, "world/a/b;c.m2"},
                            CatalogLine{4294967295u, "world/a/last.m2"}));
    // Ids out of order show that the text keeps the order it is given; sorting is left to others.
    const std::vector<CatalogLine> lines{{5, "world/a/x.m2"}, {3, "world/b/y.m2"}};
    EXPECT_EQ(catalog_file_text(lines), "5;world/a/x.m2\n3;world/b/y.m2\n");
    EXPECT_EQ(parse_catalog_file(catalog_file_text(lines)), lines);
}

TEST(ModelLibrary, CatalogIsReadFromItsCacheFileWithoutStorage) {
    const TempFolder folder;
    // The file lists 30 before 10, but the catalog comes out sorted by id.
    folder.write(catalog_file_name, "30;world/a/crate.m2\n10;world/a/bench.m2\n");
    const Catalog catalog = build_catalog(folder.path(), nullptr);
    ASSERT_EQ(catalog.size(), 2u);
    EXPECT_EQ(catalog[0].fdid, 10u);
    EXPECT_EQ(catalog[1].names[1], "Crate");
    // No usable file and no storage: nothing, and no file is written.
    const TempFolder empty;
    EXPECT_TRUE(build_catalog(empty.path(), nullptr).empty());
    EXPECT_FALSE(path_exists(empty / catalog_file_name));
}

} // namespace
} // namespace halvoria::editor
