#include "standin/writers/casc_tables.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/config/build_config.hpp"
#include "veldra-casc/config/build_info.hpp"
#include "veldra-casc/encoding/parser.hpp"
#include "veldra-casc/listfile.hpp"
#include "veldra-casc/locale.hpp"
#include "veldra-casc/piece_reader.hpp"
#include "veldra-casc/repair/archive_group.hpp"
#include "veldra-casc/root/parser.hpp"
#include "veldra-casc/storage/index.hpp"
#include "veldra-casc/tests/outcome.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <ranges>
#include <string>
#include <vector>

namespace veldra::casc {
namespace {

using namespace standin;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

std::string key_text(std::uint8_t byte) {
    return to_hex(key_of(byte));
}

/// Handed out whole (0), or in pieces of this many bytes, as decoding a container chunk by chunk hands them out.
constexpr std::size_t piece_sizes[] = {0, 1, 7};

PieceReader reader_of(ByteView bytes, std::size_t piece_size) {
    if (piece_size == 0) return PieceReader(bytes);
    return PieceReader([bytes, piece_size, offset = std::size_t{0}]() mutable -> CascResult<std::optional<Bytes>> {
        if (offset == bytes.size()) return std::nullopt;
        const ByteView piece = bytes.subspan(offset, std::min(piece_size, bytes.size() - offset));
        offset += piece.size();
        return Bytes(piece.begin(), piece.end());
    });
}

template <class Table>
CascResult<Table> parse_in_pieces(ByteView bytes, std::size_t piece_size) {
    PieceReader reader = reader_of(bytes, piece_size);
    return Table::parse(reader, bytes.size());
}

TEST(Root, ReadsEveryHeaderForm) {
    const std::string body = "05000000 00000000 02000000" + key_text(1) + key_text(2) + key_text(3);
    const std::string hashes = "0100000000000000 0200000000000000 0300000000000000";
    const std::string old_block = "03000000 08000200 20000000" + body + hashes;
    const std::string empty_block(34, '0');
    const std::pair<std::string, RootFormat> cases[] = {
        {old_block, RootFormat::Legacy},
        {"4d465354 00100000 03000000" + old_block, RootFormat::MfstV1},
        {"5453464d 10000000 01000000 ffffffff" + old_block, RootFormat::MfstV1},
        {"5453464d 0c000000 02000000" + empty_block + "03000000 20000000 00000000 08000000 01" + body + hashes,
         RootFormat::MfstV2},
    };
    for (const auto& [digits, format] : cases) {
        for (const std::size_t piece_size : piece_sizes) {
            const RootIndex root = parse_in_pieces<RootIndex>(hex(digits), piece_size).value();
            EXPECT_EQ(root.format(), format);
            EXPECT_EQ(root.file_count(), 3u);
            EXPECT_THAT(root.entries_for(9, 0x20), ElementsAre(testing::FieldsAre(9, key_of(3), 0x20008, 0x20)));
            EXPECT_THAT(root.entries_for(7, 0), IsEmpty());
            EXPECT_THAT(root.entries_for(6, 0x2), IsEmpty());
        }
    }
}

TEST(Root, RefusesDamagedFiles) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "root file is empty"},
        {"010203", "root block header v1: not enough data"},
        {"4d465354 0c000000", "MFST header too short"},
        {"4d465354 0c000000 02000000 0000", "root block header v2: not enough data"},
        {"ffffffff 00000000 00000000", "root block: not enough data for FileDataID deltas"},
        {"01000000 00000000 00000000 01000000", "root block: not enough data for content keys"},
        {"01000000 00000000 00000000 01000000" + key_text(1), "root block: not enough data for name hashes"},
    };
    for (const std::size_t piece_size : piece_sizes) {
        for (const auto& [digits, expected] : cases)
            EXPECT_EQ(error_of(parse_in_pieces<RootIndex>(hex(digits), piece_size)), "Invalid format: " + expected);
        EXPECT_EQ(error_of(parse_in_pieces<RootIndex>(hex("4d465354 0c000000 03000000"), piece_size)),
                  "Unsupported version: 3");
    }
}

TEST(Root, FailsWhenItsPiecesStopEarly) {
    const Bytes file = write_root({{1, key_of(1)}, {2, key_of(2)}}, RootFormat::MfstV2);
    // The error comes where another block could begin.
    bool given = false;
    PieceReader reader([&]() -> CascResult<std::optional<Bytes>> {
        if (given) return malformed("the archive went away");
        given = true;
        return file;
    });
    EXPECT_FALSE(RootIndex::parse(reader, file.size()));
    EXPECT_EQ(reader.source_error()->message(), "Invalid format: the archive went away");
}

TEST(Root, OffersTheBestVariantFirst) {
    using namespace content_flag;
    // Locale flags order the blocks in the file.
    const std::vector<RootRow> rows{{1, key_of(1), do_not_load, 0x1},
                                    {1, key_of(2), low_violence, 0x2},
                                    {1, key_of(3), mac_os | no_name_hash, 0x4},
                                    {1, key_of(4), windows | mac_os, 0x8},
                                    {1, key_of(5), windows, 0x10}};
    const RootIndex root = RootIndex::parse(write_root(rows, RootFormat::MfstV2)).value();
    const auto has_key = [](std::uint8_t byte) { return Field(&RootEntry::content_key, key_of(byte)); };
    EXPECT_THAT(root.entries_for(1, 0), ElementsAre(has_key(4), has_key(5), has_key(3), has_key(2), has_key(1)));
    EXPECT_THAT(root.entries_for(1, 0x4), ElementsAre(has_key(3)));
}

TEST(Encoding, ReadsHandWrittenPages) {
    ByteWriter file;
    file.bytes(hex("454e 01 10 10 0001 0001 00000003 00000000 00 00000002 7a00")).zeros(3 * 32);
    const auto add_page = [&](const std::string& digits) { file.bytes(hex(digits)).zeros(1024 - hex(digits).size()); };
    add_page("02 0102030405" + key_text(9) + key_text(1) + key_text(2) + "01 0000000001" + key_text(5) + key_text(3));
    add_page("");
    // The second entry lists more keys than its page holds.
    add_page("01 0000000007" + key_text(5) + key_text(4) + "ff 0000000001" + key_text(6) + key_text(1));

    for (const std::size_t piece_size : piece_sizes) {
        const EncodingTable table = parse_in_pieces<EncodingTable>(file.view(), piece_size).value();
        EXPECT_EQ(table.size(), 2u);
        EXPECT_EQ(table.get(key_of(9))->encoded_key, key_of(1));
        EXPECT_EQ(table.get(key_of(5))->encoded_key, key_of(4));
        EXPECT_EQ(table.get(key_of(6)), nullptr);
        EXPECT_EQ(error_of(parse_in_pieces<EncodingTable>(file.view().first(file.size() - 1), piece_size)),
                  "Invalid format: encoding data truncated in CEKey pages");
    }
}

TEST(Encoding, RefusesDamagedHeaders) {
    const std::pair<std::string, std::string> cases[] = {
        {"454e 01", "Invalid format: encoding data too short for header"},
        {"45ab 01 10 10 0001 0001 00000000 00000000 00 00000000", "Invalid magic: expected EN, found 45AB"},
        {"454e 02 10 10 0001 0001 00000000 00000000 00 00000000", "Unsupported version: 2"},
        {"454e 01 10 10 0001 0001 00000000 00000000 05 00000000", "Invalid format: encoding flags must be 0, got 5"},
        {"454e 01 10 09 0001 0001 00000000 00000000 00 00000000",
         "Invalid format: encoding key sizes must be 16, got 16 and 9"},
        {"454e 01 10 10 ffff 0001 ffffffff 00000000 00 00000000",
         "Invalid format: encoding data truncated in CEKey pages"},
    };
    for (const std::size_t piece_size : piece_sizes) {
        for (const auto& [digits, expected] : cases)
            EXPECT_EQ(error_of(parse_in_pieces<EncodingTable>(hex(digits), piece_size)), expected);
    }
}

Bytes index_file(std::string_view layout, std::string_view entries) {
    return ByteWriter().zeros(8).bytes(hex(layout)).zeros(16).u32(0xFFFF).u32(0).bytes(hex(entries)).take();
}

TEST(Index, MergesTheNewestFileOfEachBucket) {
    const auto file = [](std::string location) {
        return index_file("0700 00 00 04 05 09 1e", "010101010101010101" + location + "2a000000 ffff");
    };
    const TempFolder folder;
    folder.write("0A0000000F.idx", file("0000000999"));
    folder.write("0a00000010.idx", file("0040000010"));
    folder.write("0200000001.idx", file("0000000123"));
    folder.write("0500000001.idx", Bytes(39, 0xFF));
    for (const char* ignored : {"1000000001.idx", "0300000001.IDX", "030000001.idx", "+300000001.idx"})
        folder.write(ignored, file("0000000777"));

    const IndexTable table = IndexTable::load(folder.path()).value();
    EXPECT_EQ(table.size(), 1u);
    Key wanted = key_of(1);
    wanted[9] = 0xEE;
    using testing::_;
    using testing::FieldsAre;
    EXPECT_THAT(table.locations(wanted), ElementsAre(FieldsAre(0x123, 0, 42, _), FieldsAre(0x10, 1, 42, _)));
    wanted[8] = 0xEE;
    EXPECT_FALSE(table.contains(wanted));
}

TEST(Index, RefusesLayoutsThatItCannotRead) {
    const std::pair<std::string, std::string> cases[] = {
        {"0500 00 00 04 05 09 1e", "Unsupported version: 5"},
        {"0700 00 02 04 05 09 1e", "Invalid format: idx extra_bytes must be 0, got 2"},
        {"0700 00 00 00 00 00 1e", "Invalid format: idx entry length is 0"},
        {"0700 00 00 04 03 09 1e", "Invalid format: idx fields too narrow (location 3, size 4)"},
    };
    for (const auto& [layout, expected] : cases)
        EXPECT_EQ(error_of(IndexTable::parse(index_file(layout, ""))), expected);
}

TEST(ArchiveGroup, FindsKeysInHandWrittenPages) {
    const TempFolder data;
    data.write("config/ab/cd/abcd",
               "archives-index-size = 1 2\r\narchives = aaaa bbbb\r\narchive-group = 1234 5678\r\n");
    ByteWriter index;
    index.bytes(hex("0101 000005 0001 00000010  0202 000006 0002 00000020")).align(1024);
    index.bytes(hex("0404 000007 0000 00000030")).align(1024);
    index.bytes(hex("0202 0404")).zeros(16 + 11).bytes(hex("01 06 03 02 08")).zeros(12);
    data.write("indices/1234.index", index.view());

    {
        // Closed before its file is written again, which Windows refuses while the file is open.
        const auto group = ArchiveGroupIndex::open(data.path(), "abcd").value();
        EXPECT_THAT(group.find(key_of(1)), testing::Optional(testing::FieldsAre("bbbb", 0x10, 5)));
        EXPECT_THAT(group.find(key_of(4)), testing::Optional(testing::FieldsAre("aaaa", 0x30, 7)));
        for (const std::uint8_t absent : {2, 3, 5})
            EXPECT_FALSE(group.find(key_of(absent)));
    }

    data.write("indices/1234.index", ByteWriter().zeros(11).bytes(hex("04 05 04 10 08")).zeros(12).view());
    EXPECT_EQ(ArchiveGroupIndex::open(data.path(), "abcd").error(),
              "unknown index layout (page 4096, key 16, size 4, offset 5)");
    EXPECT_EQ(ArchiveGroupIndex::open(data.path(), "../x").error(), "no CDN key in .build.info");
}

TEST(Listfile, MapsBothWaysAndSkipsMalformedLines) {
    const Listfile listfile = Listfile::parse("9;World/Ärger.M2\r\r\n+3;a;b\n\n4;\nx;y\n-5;z\n 6;w\nno separator\n"
                                              "7;old\n7;new\n1;twice\n2;TWICE");
    EXPECT_EQ(listfile.id_of("WORLD/ärger.m2"), 9u);
    EXPECT_EQ(listfile.id_of("old"), 7u);
    EXPECT_EQ(listfile.id_of("twice"), 2u);
    EXPECT_EQ(listfile.id_of("y"), std::nullopt);
    EXPECT_EQ(listfile.path_of(9), "World/Ärger.M2");
    EXPECT_EQ(listfile.path_of(4), std::nullopt);
    std::vector<std::string> paths;
    for (const auto& [file_id, path] : listfile.entries())
        paths.push_back(path);
    EXPECT_THAT(paths, ElementsAre("twice", "TWICE", "a;b", "new", "World/Ärger.M2"));
}

TEST(Listfile, MapsBothWaysWhenWrittenInIdOrder) {
    const Listfile listfile = Listfile::parse("1;a\n2;Dir/B\n5;c\n");
    EXPECT_EQ(listfile.size(), 3u);
    for (const std::uint32_t absent : {0u, 3u, 6u})
        EXPECT_EQ(listfile.path_of(absent), std::nullopt);
    EXPECT_EQ(listfile.path_of(2), "Dir/B");
    EXPECT_EQ(listfile.path_of(5), "c");
    EXPECT_EQ(listfile.id_of("dir/b"), 2u);
    std::vector<std::pair<std::uint32_t, std::string>> entries;
    for (const auto& [file_id, path] : listfile.entries())
        entries.emplace_back(file_id, path);
    EXPECT_THAT(entries, ElementsAre(testing::Pair(1, "a"), testing::Pair(2, "Dir/B"), testing::Pair(5, "c")));
}

/// Folders are kept once each, so a path must come back with its own folder, spelled as its own line spells it.
TEST(Listfile, ReadsEveryPathBackWithItsOwnFolder) {
    const std::pair<std::uint32_t, std::string_view> lines[] = {
        {1, "World/Maps/a.adt"},
        {2, "World/Maps/b.adt"},
        {3, "world/maps/c.adt"}, // the same folder but for case
        {4, "top.m2"},           // no folder
        {5, "World/Maps/d.adt"}, // a folder met before, not on the line before
        {6, "World/Maps/Sub/e.adt"},
        {7, "World/Mapsf.adt"}, // a folder that begins another one's text
        {8, "x/"},
        {9, "/lead"},
        {10, "Ärger/Öl.blp"},
        {11, "ärger/öl2.blp"},
    };
    std::string text;
    for (const auto& [file_id, path] : lines)
        text += fmt::format("{};{}\n", file_id, path);
    const Listfile listfile = Listfile::parse(text);
    for (const auto& [file_id, path] : lines) {
        EXPECT_EQ(listfile.path_of(file_id), path);
        EXPECT_EQ(listfile.id_of(to_lower(path)), file_id) << path;
        EXPECT_EQ(listfile.id_of(to_upper(path)), file_id) << path;
    }
    std::vector<std::string> paths;
    for (const auto& [file_id, path] : listfile.entries())
        paths.push_back(path);
    EXPECT_TRUE(std::ranges::equal(paths, lines | std::views::values));
    for (const std::string_view absent : {"world/maps/f.adt", "world/mapsf", "world/maps/", "maps/a.adt", "a.adt", "x"})
        EXPECT_EQ(listfile.id_of(absent), std::nullopt) << absent;

    // Of two paths that differ only in case the later counts, and the earlier still reads back as it was.
    const Listfile twice = Listfile::parse(text + "12;WORLD/MAPS/A.ADT\n");
    EXPECT_EQ(twice.id_of("world/maps/a.adt"), 12u);
    EXPECT_EQ(twice.path_of(1), "World/Maps/a.adt");
    EXPECT_EQ(twice.path_of(12), "WORLD/MAPS/A.ADT");
}

/// Lines that cross the pieces in which a listfile is read, one longer than a piece, and a last one without an end.
TEST(Listfile, ReadsAFileAsItsTextParses) {
    std::string text;
    for (std::uint32_t id = 1; text.size() < (3u << 20); ++id)
        text += fmt::format("{};Dir/File_{:08}.blp{}", id, id, id % 3 == 0 ? "\r\n" : "\n");
    text += "12;" + std::string(1500 << 10, 'x') + "\nbad line\n13;last";
    const TempFolder folder;
    const auto read = Listfile::read(folder.write("listfile.csv", text));
    ASSERT_TRUE(read.has_value());
    const Listfile parsed = Listfile::parse(text);
    ASSERT_EQ(read->size(), parsed.size());
    EXPECT_TRUE(std::ranges::equal(read->entries(), parsed.entries(), [](const auto& a, const auto& b) {
        return a.file_id == b.file_id && a.path == b.path;
    }));
    EXPECT_EQ(read->path_of(13), "last");
    EXPECT_EQ(read->path_of(12).value_or("").size(), 1500u << 10);
    EXPECT_EQ(read->id_of("dir/file_00000003.BLP"), 3u);

    text[(2u << 20) + 5] = '\xFF';
    EXPECT_EQ(Listfile::read(folder.write("broken.csv", text)).error().code, std::errc::illegal_byte_sequence);
    EXPECT_FALSE(Listfile::read(folder / "absent.csv"));
}

TEST(BuildTexts, ReadsInfoAndConfiguration) {
    const auto rows =
        parse_build_info("Product!STRING:0|Active|Other|CDN Hosts!STRING:0\r\nwow|1|x|a  b\r\n \nwowt|1 ");
    ASSERT_EQ(rows.value().size(), 2u);
    EXPECT_THAT((*rows)[0].cdn_hosts, ElementsAre("a", "", "b"));
    EXPECT_TRUE((*rows)[0].active);
    EXPECT_FALSE((*rows)[1].active);
    EXPECT_THAT((*rows)[1].cdn_hosts, IsEmpty());
    EXPECT_EQ(error_of(parse_build_info("")), "Invalid format: empty .build.info");
    EXPECT_EQ(locale_from_tags("text? x:EU? frFR speech?:EU? deDE text?"), "deDE");

    const auto config =
        BuildConfig::parse("# root = no\n root = a b\ninstall=x\nencoding = c d e\nencoding-size = 1  x +2\n");
    EXPECT_EQ(config.root, "a b");
    EXPECT_THAT(config.encoding, testing::FieldsAre("c", "d e"));
    EXPECT_THAT(config.install, testing::FieldsAre("", ""));
    EXPECT_THAT(config.encoding_sizes, ElementsAre(1, 2));

    EXPECT_EQ(parse_key(" " + key_text(1) + "ff").value(), key_of(1));
    EXPECT_EQ(error_of(parse_key("")), "Invalid format: hex key too short: ''");
    EXPECT_EQ(error_of(parse_key("0g")), "Invalid format: invalid hex '0g': Invalid character 'g' at position 1");
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "1..3.4", "1.2.3.4294967296"})
        EXPECT_FALSE(parse_build_version(bad)) << bad;
}

} // namespace
} // namespace veldra::casc
