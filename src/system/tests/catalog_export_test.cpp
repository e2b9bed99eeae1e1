/*
 * Checks the catalog export from single list lines up to whole files. The first two tests work on
 * text alone, with a judge that goes by the id. The others run the export on a storage in memory
 * and a temporary folder that already holds a result, so that a replaced result can be told from
 * one left alone.
 */
#include "system/catalog_export.hpp"

#include "standin/writers/memory_storage.hpp"
#include "standin/writers/model.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

// The first semicolon ends the id, and later ones belong to the rest. 4294967295 is the largest id
// that 32 bits hold, so one more is skipped, as are negative and empty ids.
TEST(CatalogExport, ReadsIdAndRestOfEachListLine) {
    EXPECT_EQ(model_list_line("12;world/a.m2"), (ModelListLine{12, "world/a.m2"}));
    EXPECT_EQ(model_list_line(" \t+12 ;world/a;b;"), (ModelListLine{12, "world/a;b;"}));
    EXPECT_EQ(model_list_line("4294967295;"), (ModelListLine{4294967295, ""}));
    for (const std::string_view skipped : {"world/a.m2", "x;world/a.m2", "-1;a", "4294967296;a", ";a", "1 2;a"})
        EXPECT_EQ(model_list_line(skipped), std::nullopt) << skipped;
}

TEST(CatalogExport, WritesTheAcceptedModelsInListOrder) {
    const PieceJudge judge = [](std::uint32_t fdid) -> std::optional<PieceJudgement> {
        if (fdid == 2) return std::nullopt;
        return PieceJudgement{fdid == 1 ? PieceKind::Beam : PieceKind::Deck, 10.04f, 1.56f, 0.96f, 0.126f};
    };
    const CatalogResult result = catalog_of("3; spaced ;path\r\nno semicolon\n2;left/out.m2\nx;y\n1;beam.m2", judge);
    // Id 3 stays ahead of 1, as in the list. Sizes are rounded to one decimal and the share to
    // two: 1.56 becomes 1.6, and 0.126 becomes 0.13. The blanks in the path survive, the carriage
    // return does not.
    EXPECT_EQ(result.text, "deck;3;10.0;1.6;1.0;0.13; spaced ;path\n"
                           "beam;1;10.0;1.6;1.0;0.13;beam.m2\n");
    // Ids 3, 2 and 1 count as listed, even though 2 is turned down; the lines without a semicolon
    // or a numeric id do not.
    EXPECT_EQ(result.listed, 3u);
    EXPECT_EQ(result.accepted, 2u);
    EXPECT_EQ(catalog_output_path("lists/models.txt"), Path("lists/models.txt.out"));
    EXPECT_EQ(catalog_output_path("lists/models"), Path("lists/models.out"));
}

/// A list beside an earlier result, over a storage with one deck 8 x 4.
class CatalogFiles : public testing::Test {
protected:
    CatalogFiles() {
        // Raised before each use, so the ids it hands out start at 101 and never collide with the
        // model's own 100.
        std::uint32_t next_id = 100;
        const standin::Mesh mesh = standin::Mesh::box({0, 0, 0}, {8, 4, 1});
        for (auto& file : standin::write_model({.parts = {{mesh, {.texture = 1}}}}, 100, [&] { return ++next_id; }))
            files.push_back({.file_id = file.file_id, .bytes = std::move(file.bytes)});
        storage = standin::open_memory_storage(files);
        (void)replace_file(folder / "models.txt.out", std::string_view("earlier result\n"));
    }

    std::string result() const { return read_text_file(folder / "models.txt.out").value_or("(none)"); }

    std::vector<standin::MemoryFile> files;
    std::shared_ptr<const casc::CascStorage> storage;
    const TempFolder folder;
    // Built from the folder, so it must stay declared after it.
    const Path list = folder / "models.txt";
};

// No file has id 7, so its line counts as listed but adds nothing to the result.
TEST_F(CatalogFiles, ReplacesTheEarlierResult) {
    (void)replace_file(list, std::string_view("100;world/deck.m2\n7;world/none.m2\n"));
    const LogCapture log;
    EXPECT_EQ(export_catalog_file(*storage, list), 0);
    EXPECT_EQ(result(), "deck;100;8.0;4.0;1.0;1.00;world/deck.m2\n");
    EXPECT_TRUE(log.contains("catalog: 1 of 2 listed models written to"));
}

// The list does not exist at the first call; at the second it holds 0xff, a byte that never occurs
// in UTF-8.
TEST_F(CatalogFiles, AListThatCannotBeReadKeepsTheEarlierResultAndFails) {
    const LogCapture log;
    EXPECT_EQ(export_catalog_file(*storage, list), 1);
    (void)replace_file(list, veldra::ByteView(std::vector<std::uint8_t>{'1', ';', 0xff, '\n'}));
    EXPECT_EQ(export_catalog_file(*storage, list), 1);
    EXPECT_EQ(result(), "earlier result\n");
    EXPECT_TRUE(log.contains("cannot read the model list"));
}

// A folder standing at the result's path makes the write fail; the earlier file has to go first to
// make room for it.
TEST_F(CatalogFiles, AResultThatCannotBeWrittenFails) {
    (void)replace_file(list, std::string_view("100;world/deck.m2\n"));
    (void)remove_file(folder / "models.txt.out");
    (void)create_folders(folder / "models.txt.out");
    const LogCapture log;
    EXPECT_EQ(export_catalog_file(*storage, list), 1);
    EXPECT_TRUE(log.contains("catalog: cannot write"));
}

} // namespace
} // namespace halvoria
