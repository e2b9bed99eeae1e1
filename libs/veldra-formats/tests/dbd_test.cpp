/*
 * Checks how the text of a definition becomes columns and layouts: one text full of irregular
 * forms must parse, and a table of short ones must fail with an exact message.
 */
#include "veldra-formats/dbd/definition.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace veldra::formats {
namespace {

using testing::ElementsAre;

TEST(DbdDefinition, ReadsColumnsAndLayouts) {
    // The block with a BUILD but no LAYOUT and no fields leaves nothing behind, so two layouts
    // remain. Windows line ends, a plus sign before a hash and a last line without a line end are
    // accepted.
    const auto definition = DbdDefinition::parse("COLUMNS\r\nint ID\r\nint<Map::ID> Map? // unsure\nlocstring Name\n"
                                                 "float Pos\n\n"
                                                 "BUILD 1.2.3.4\nCOMMENT no fields\n\n"
                                                 "LAYOUT 1a2B3C4D, +10\nBUILD 1.0.0.1-1.0.0.9, 2.0.0.1\n"
                                                 "$noninline,id$ID<32>\n$id, relation$Map?<u16[2] // note\nPos[3]\n"
                                                 "// a comment alone ends the block\n"
                                                 "LAYOUT 10, 20\nName");
    ASSERT_TRUE(definition) << definition.error().text();
    ASSERT_EQ(definition->layouts.size(), 2U);
    const DbdLayout& first = definition->layouts[0];
    EXPECT_THAT(first.hashes, ElementsAre(0x1A2B3C4D, 0x10));
    EXPECT_THAT(first.builds, ElementsAre("1.0.0.1-1.0.0.9", "2.0.0.1"));
    // Map loses its question mark, and its size is read as unsigned 16 bits even without the
    // closing bracket.
    EXPECT_THAT(first.fields,
                ElementsAre(DbdField{.name = "ID", .size = 32, .id = true, .noninline = true},
                            DbdField{.name = "Map", .array_length = 2, .size = 16, .is_signed = false, .id = true},
                            DbdField{.name = "Pos", .array_length = 3, .type = ColumnType::Float}));
    // Both layouts list hash 10, and the first in the text wins.
    EXPECT_EQ(definition->layout_for(0x10), &first);
    EXPECT_TRUE(definition->layout_for(0x20)->fields.at(0).is_text());
    EXPECT_EQ(definition->layout_for(0x30), nullptr);
    EXPECT_TRUE(DbdDefinition::parse("COLUMNS"));
}

TEST(DbdDefinition, SaysWhatIsWrong) {
    const std::string head = "COLUMNS\nint A\n\n";
    // The rows also fix the order of the checks: B<x> has a bad size too, but the missing column
    // is reported first. Hash 100000000 has nine hex digits and does not fit 32 bits.
    const std::pair<std::string, std::string> cases[] = {
        {"", "expected COLUMNS, found None"},
        {"\nCOLUMNS", "expected COLUMNS, found Some(\"\")"},
        {"COLUMNS\n// note", "bad column line ''"},
        {"COLUMNS\nuint A", "unknown column type 'uint'"},
        {head + "LAYOUT 1A2B3C4D, 0x10", "bad layout hash '0x10'"},
        {head + "LAYOUT 100000000", "bad layout hash '100000000'"},
        {head + "$idA", "unterminated annotation in '$idA'"},
        {head + "A[2", "unterminated array in 'A[2'"},
        {head + "A[]", "bad array length in 'A[]'"},
        {head + "B<x>", "field 'B' missing from COLUMNS"},
        {head + "A<u>", "bad size '<u>' in 'A<u>'"},
        {head + "A<256>", "bad size '<256>' in 'A<256>'"},
    };
    for (const auto& [text, message] : cases) {
        const auto definition = DbdDefinition::parse(text);
        ASSERT_FALSE(definition) << text;
        EXPECT_EQ(definition.error().text(), "dbd: " + message);
    }
}

} // namespace
} // namespace veldra::formats
