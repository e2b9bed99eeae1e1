/*
 * Checks the DB2 reader against bytes laid out by hand and against files that write_db2 makes from
 * known records in several storage styles. The first kind pins down the byte layout, the second
 * shows that the way of storing does not change a value. File and definition meet through the
 * layout hash, so header() and definition_of() must agree on it. Several tests patch or cut the
 * hand-made file by absolute offset and compare the exact error, so they depend on
 * every_kind_file() keeping its sizes and order.
 */
#include "standin/writers/db2.hpp"
#include "veldra-formats/db2/table.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace veldra::formats {
namespace {

using standin::Db2Record;
using standin::Db2Style;
using testing::ElementsAre;
using testing::Optional;
using enum StorageKind;
using Words = std::vector<std::uint32_t>;

// Wraps the given field lines in fixed columns and one layout whose hash A is the 0xA that
// header() stores. The lines may use a subset of the columns, in their own order.
DbdDefinition definition_of(std::string_view fields) {
    return DbdDefinition::parse(fmt::format("COLUMNS\nint ID\nstring Name\nint Small\nint Wide\nfloat Scale\nint List\n"
                                            "int Rare\nint Parent\n\nLAYOUT A\n{}",
                                            fields))
        .value();
}

/// A header that is laid out by hand, so that reader and writer cannot share a mistake.
ByteWriter header(std::uint32_t fields, std::uint32_t record_size, std::uint16_t flags, std::uint32_t sections) {
    // The fixed part is 204 bytes, so what is not patched reads as zero. Storage info takes 24
    // bytes a field, and its size must match the field count.
    ByteWriter out;
    out.text("WDC5").zeros(200).patch(140, fields).patch(144, record_size).patch(156, 0xA).patch(172, flags);
    return out.patch(188, fields * 24).patch(200, sections);
}

// ID and Parent are noninline and take no room in the record, which leaves the six fields that
// every_kind_file() declares.
constexpr std::string_view every_kind_fields = "$noninline,id$ID<32>\nName\nSmall<8>\nWide<u16>\nScale\nList<16>[2]\n"
                                               "Rare<32>\n$noninline,relation$Parent<32>";

/// Two records of six bytes and a copy. The section lies at 444.
Bytes every_kind_file() {
    // The parts end at 204 (header), 244 (section header), 412 (storage info), 436 (pallet), 444
    // (common data), 456 (records), 464 (strings), 472 (IDs), 480 (copies) and 500 (relations).
    ByteWriter out = header(6, 6, 0, 1);
    out.patch(192, 8).patch(196, 24);
    out.u64(0).write_all(Words{444, 2, 8, 0, 8, 20, 0, 1}).zeros(6 * 4);
    // Each info starts with the bit offset and the bit width, then the size of the field's extra
    // data and its storage type.
    out.u16(0).u16(32).write_all(Words{0, 0, 0, 0, 0});        // Name: plain
    out.u16(32).u16(5).write_all(Words{0, 5, 0, 5, 0});        // Small: signed, 5 bits
    out.u16(37).u16(5).write_all(Words{0, 1, 0, 5, 0});        // Wide: 5 bits across a byte's edge
    out.u16(42).u16(1).write_all(Words{8, 3, 0, 1, 0});        // Scale: pallet
    out.u16(43).u16(1).write_all(Words{16, 4, 0, 1, 2});       // List: pallet of pairs
    // This field has no bits in the record: a row reads 77 unless the common data lists its ID, as
    // it does 12 with 99.
    out.u16(44).u16(0).write_all(Words{8, 2, 77, 0, 0});       // Rare: common data
    out.f32(0.5f).f32(2.0f).write_all(Words{1, 2, 0xFFFF, 4}); // The pallet
    out.write_all(Words{12, 99});                              // The common data
    // A text offset counts from the field's own position: 444 + 12 is 456, where "one" starts, and
    // 450 + 10 is 460. The bit groups go from right to left, so five set bits are -1 for the
    // signed Small and 31 for the unsigned Wide.
    out.u32(12).u16(0b0'0'00001'00011).u32(10).u16(0b1'1'11111'11111);
    out.c_string("one").c_string("tw\xFF");
    out.write_all(Words{11, 12});           // IDs
    out.write_all(Words{500, 12});          // Copies
    out.write_all(Words{1, 40, 40, 40, 1}); // Relations
    return out.take();
}

TEST(Db2Table, ReadsEveryStorageKindFromHandWrittenBytes) {
    const auto table = Db2Table::open("T", every_kind_file(), definition_of(every_kind_fields));
    ASSERT_TRUE(table) << table.error().text();
    std::vector<std::string> rows;
    for (const Db2Row row : table->rows()) {
        rows.push_back(fmt::format("{} {} {} {} {} {} {} {}", *row.integer("ID"), *row.string("Name"),
                                   *row.integer("Small"), *row.integer("Wide"), *row.real("Scale"),
                                   fmt::join(row.int_array("List").value(), ","), *row.integer("Rare"),
                                   *row.integer("Parent")));
    }
    // Row 500 copies row 12 and yet has 77 for Rare, because common data is looked up by the row's
    // own ID. The invalid byte FF becomes U+FFFD.
    EXPECT_THAT(rows, ElementsAre("11 one 3 1 0.5 1,2 77 0", "12 tw\uFFFD -1 31 2 -1,4 99 40",
                                  "500 tw\uFFFD -1 31 2 -1,4 77 40"));

    const Db2Row row = table->find(11).value();
    EXPECT_FALSE(row.integer("List", 2));
    EXPECT_FALSE(row.integer("Absent"));
    EXPECT_FALSE(row.real("ID"));
    EXPECT_FALSE(row.string("Parent"));
}

TEST(Db2Table, WalksHandWrittenSparseRecords) {
    // Sparse records vary in length, so the record size is 0 and the offset map gives place and
    // size. The first record starts at 204 + 40 + 3 * 28 = 328.
    ByteWriter out = header(3, 0, 0x03, 1);
    out.u64(0).write_all(Words{328, 2, 0, 337, 0, 20, 2, 0}).zeros(3 * 28);
    // Nine bytes, the size in the offset map. Wide is read correctly only if both texts of Name
    // are walked to their ends.
    out.i8(-2).c_string("ab").c_string("c").u16(0xFFFF).u8(0);
    out.u32(328).u16(0).u32(328).u16(9);  // The offset map, whose first entry is empty
    out.write_all(Words{1, 5, 5, 5, 31}); // Relations, by ID
    // The IDs pair with the offset map by position, so 30 belongs to the empty entry and yields no
    // row.
    out.write_all(Words{30, 31});
    const auto table =
        Db2Table::open("T", out.take(), definition_of("Small<8>\nName[2]\nWide<u16>\n$noninline,relation$Parent<32>"));
    ASSERT_TRUE(table) << table.error().text();
    ASSERT_EQ(table->row_count(), 1U);
    const Db2Row row = table->find(31).value();
    EXPECT_EQ(row.integer("Small"), -2);
    EXPECT_EQ(row.string("Name"), "ab");
    EXPECT_EQ(row.integer("Wide"), 65535);
    EXPECT_EQ(row.integer("Parent"), 5);
}

/// Every third record repeats the one before it.
std::vector<Db2Record> sample_records() {
    std::vector<Db2Record> records;
    for (std::uint32_t id = 1; id <= 30; ++id) {
        // Ids 5 and 6 both get 5, for example. A double keeps the fraction of n / 4 and lets -n go
        // below zero.
        const double n = id % 3 == 0 ? id - 1 : id;
        // Small runs from 9 down to -19, and Wide up to 58000, which a signed 16-bit number could
        // not hold. Rare differs from 1 in two records.
        records.push_back({id * 7,
                           {{},
                            {{}, fmt::format("row {}", n)},
                            {{10 - n}},
                            {{2000 * n}},
                            {{n / 4}},
                            {{n, -n}},
                            {{n == 5 ? -2e9 : 1}},
                            {{std::floor(n / 4)}}}});
    }
    return records;
}

TEST(Db2Table, GivesTheSameValuesHoweverTheyAreStored) {
    const Db2Style styles[] = {
        {},
        {.kinds = {BitPacked}, .sections = 4},
        {.kinds = {Pallet}, .copies = true},
        {.kinds = {CommonData}, .sections = 2, .copies = true, .relations_by_id = true},
        {.kinds = {Pallet, BitPacked, CommonData, None}, .sections = 3},
        {.sections = 2, .copies = true, .sparse = true},
    };
    const auto records = sample_records();
    // Without its first eleven characters, "$noninline,", and with the dollar sign put back, the
    // text starts with "$id$ID<32>", so the second pass has the ID inside the record.
    for (const std::string_view fields : {every_kind_fields, every_kind_fields.substr(11)}) {
        const auto definition = definition_of((fields.starts_with('$') ? "" : "$") + std::string(fields));
        for (const Db2Style& style : styles) {
            SCOPED_TRACE(fmt::format("style {} of {}", &style - styles, fields));
            const auto table = Db2Table::open("T", write_db2(definition.layouts[0], records, style), definition);
            ASSERT_TRUE(table) << table.error().text();
            ASSERT_EQ(table->row_count(), records.size());
            for (const auto& [id, values] : records) {
                const Db2Row row = table->find(id).value();
                EXPECT_EQ(row.string("Name"), values[1].text);
                EXPECT_EQ(row.integer("Small"), values[2].numbers[0]);
                EXPECT_EQ(row.integer("Wide"), values[3].numbers[0]);
                EXPECT_EQ(row.real("Scale"), values[4].numbers[0]);
                EXPECT_THAT(row.int_array("List"), Optional(testing::ElementsAreArray(values[5].numbers)));
                EXPECT_EQ(row.integer("Rare"), values[6].numbers[0]);
                EXPECT_EQ(row.integer("Parent"), values[7].numbers[0]);
            }
        }
    }
}

TEST(Db2Table, SkipsASectionWithoutItsKeyAndStillFindsLaterTexts) {
    const auto definition = definition_of(every_kind_fields);
    // Ids 11 to 20 lie in the locked section. Id 22 comes after it, so its text must still be
    // found across the gap.
    const Bytes file = write_db2(definition.layouts[0], sample_records(), {.sections = 3, .locked_section = 1});
    const Db2Table table = Db2Table::open("T", file, definition).value();
    EXPECT_EQ(table.encrypted_sections_skipped(), 1U);
    EXPECT_EQ(table.row_count(), 20U);
    EXPECT_FALSE(table.find(11 * 7));
    EXPECT_EQ(table.find(22 * 7)->string("Name"), "row 22");

    ByteWriter encrypted;
    encrypted.bytes(every_kind_file()).patch(204, 1);
    EXPECT_EQ(Db2File::parse(to_bytes(encrypted.view()))->rows.size(), 3U) << "decrypted, so readable";
    // 464 is the ID list. With a key set and the IDs zeroed, the section counts as still encrypted
    // although its records hold data.
    encrypted.patch(464, std::uint64_t{0});
    EXPECT_EQ(Db2File::parse(encrypted.take())->encrypted_sections_skipped, 1U) << "only the IDs are zero";
}

TEST(Db2File, NamesThePartThatIsCutOff) {
    // Each length is one byte short of the end of the part it names.
    const std::pair<std::size_t, std::string_view> cases[] = {
        {203, "header"},      {243, "section headers"},  {411, "field storage info"}, {435, "pallet data"},
        {443, "common data"}, {455, "records"},          {463, "string table"},       {471, "id list"},
        {479, "copy table"},  {499, "relationship map"},
    };
    for (const auto& [length, what] : cases) {
        Bytes file = every_kind_file();
        file.resize(length);
        EXPECT_EQ(Db2File::parse(file).error(), FormatError::truncated("DB2", what));
    }
    EXPECT_TRUE(Db2File::parse(header(0, 0, 0, 0).take()));
}

TEST(Db2Table, RefusesWhatDoesNotAddUp) {
    // Storage info starts at 268, so the third row changes the storage type of Scale and the
    // fourth the extra size of Rare, to 16 where the common data has 8 bytes. The word at 480
    // counts relations, of which the file has one.
    const std::tuple<std::size_t, std::uint32_t, std::string_view> cases[] = {
        {0, four_cc("WDC4"), R"(bad magic "WDC4", expected "WDC5")"},
        {188, 100, "6 fields but 100 bytes of storage info"},
        {268 + 3 * 24 + 8, 9, "field 3: unknown storage type 9"},
        {268 + 5 * 24 + 4, 16, "truncated while reading common data"},
        {480, 2, "truncated while reading relationship entries"},
        {156, 0xB, "T: no WoWDBDefs definition for layout 0000000B - update the definitions"},
    };
    for (const auto& [offset, value, message] : cases) {
        const Bytes file = ByteWriter().bytes(every_kind_file()).patch(offset, value).take();
        EXPECT_EQ(Db2Table::open("T", file, definition_of(every_kind_fields)).error().text(),
                  fmt::format("DB2: {}", message));
    }
    EXPECT_EQ(Db2Table::open("T", every_kind_file(), definition_of("Name")).error().text(),
              "DB2: T: definition for layout 0000000A has 1 inline fields, file has 6");
}

TEST(Db2File, ASmallFileCannotClaimMuchMemory) {
    // Records of size zero need no bytes, so even 0xFFFFFFFF of them would pass a plain range
    // check.
    Bytes empty_records = header(0, 0, 0, 1).u64(0).write_all(Words{0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0}).take();
    EXPECT_EQ(Db2File::parse(empty_records).error(), FormatError::truncated("DB2", "records"));

    // The 4000 bytes of strings fit the 4204 of the file, but a hundred sections share them and
    // would add up to 400000.
    ByteWriter same_strings = header(0, 0, 0, 100);
    for (int i = 0; i < 100; ++i)
        same_strings.u64(0).write_all(Words{0, 0, 4000, 0, 0, 0, 0, 0});
    EXPECT_EQ(Db2File::parse(same_strings.take()).error(), FormatError::truncated("DB2", "string table"));
}

} // namespace
} // namespace veldra::formats
