/*
 * Turns plain rows into the binary tables of a CASC build, and makes the header that precedes a
 * container in a local archive. The table writers share no state: each takes its own copy of the
 * rows, sorts it into the order its format needs and returns the bytes. Encoding and the archive
 * group are cut into pages of 4 KiB, with a directory of keys and hashes that stands before the
 * pages in the one and after them in the other.
 */
#include "standin/writers/casc_tables.hpp"

#include "veldra-base/crypto.hpp"
#include "veldra-base/random.hpp"
#include "veldra-casc/storage/archives.hpp"
#include "veldra-casc/storage/index.hpp"

#include <algorithm>
#include <map>
#include <tuple>

namespace standin {

using namespace veldra;
using casc::Key;
using casc::RootFormat;

namespace {

constexpr std::uint8_t page_kib = 4;
constexpr std::size_t page_size = page_kib * 1024;
constexpr std::uint8_t archive_offset_bits = 30;

/// A page's bytes, and the rows that lie on it.
template <class Row>
struct Page {
    Bytes bytes;
    std::span<const Row> rows;
};

// A row is never split: 107 encoding rows of 38 bytes take 4066 bytes, and the page is filled up
// to 4096. `row_size` must equal what `write_row` writes, or pages outgrow their size. The pages
// point into `rows`, which must outlive them unchanged. No rows give no pages.
template <class Row, class WriteRow>
std::vector<Page<Row>> paginate(const std::vector<Row>& rows, std::size_t row_size, WriteRow write_row) {
    std::vector<Page<Row>> pages;
    for (std::span<const Row> rest = rows; !rest.empty();) {
        const auto on_page = rest.first(std::min(rest.size(), page_size / row_size));
        ByteWriter out;
        for (const Row& row : on_page)
            write_row(out, row);
        pages.push_back({out.align(page_size).take(), on_page});
        rest = rest.subspan(on_page.size());
    }
    return pages;
}

// The rows must not be empty, must share their flags and must be sorted by file ID, because the
// flags are read from the first row alone and IDs are stored as distances.
void write_root_block(ByteWriter& out, std::span<const RootRow> rows, RootFormat format) {
    const RootRow& first = rows.front();
    out.uint_le(rows.size(), 4);
    if (format == RootFormat::MfstV2) {
        // The flags are spread over three fields, the last of which holds bits 17 to 24.
        const std::uint32_t flags = first.content_flags;
        out.u32(first.locale_flags).u32(flags & 0x1FFFF).u32(flags & 0xFE00'0000).uint_le(flags >> 17, 1);
    } else {
        out.u32(first.content_flags).u32(first.locale_flags);
    }
    // Each ID is stored as its distance from the one after its predecessor: 5, 6, 9 become 5, 0,
    // 2.
    std::uint32_t next_id = 0;
    for (const RootRow& row : rows) {
        out.u32(row.file_id - next_id);
        next_id = row.file_id + 1;
    }
    for (const RootRow& row : rows)
        out.write(row.content_key);
    if ((first.content_flags & casc::content_flag::no_name_hash) != 0) return;
    // Nothing looks files up by their name hash, so any number serves.
    for (const RootRow& row : rows)
        out.u64(splitmix64(row.file_id));
}

ByteView first_eight(const Md5Digest& digest) {
    return ByteView(digest).first(8);
}

} // namespace

Bytes write_root(std::vector<RootRow> rows, RootFormat format) {
    ByteWriter out;
    // The legacy format starts with its first block at once. The others put the signature, header
    // size, version and row count first, filled up to 24 bytes.
    if (format != RootFormat::Legacy) {
        constexpr std::uint32_t header_size = 24;
        out.text("TSFM").u32(header_size).u32(format == RootFormat::MfstV2 ? 2 : 1);
        out.uint_le(rows.size(), 4).align(header_size);
    }
    // Sorting before grouping leaves each block in ascending order, which the stored distances
    // rely on.
    std::ranges::stable_sort(rows, {}, &RootRow::file_id);
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<RootRow>> blocks;
    for (const RootRow& row : rows)
        blocks[{row.locale_flags, row.content_flags}].push_back(row);
    for (const auto& [flags, block] : blocks)
        write_root_block(out, block, format);
    return out.take();
}

Bytes write_encoding(std::vector<EncodingRow> rows) {
    // The sort must be stable, as `unique` keeps the first of equal keys and that has to be the
    // first one given.
    std::ranges::stable_sort(rows, {}, &EncodingRow::content_key);
    const auto repeated = std::ranges::unique(rows, {}, &EncodingRow::content_key);
    rows.erase(repeated.begin(), repeated.end());
    const auto pages = paginate(rows, 6 + 2 * sizeof(Key), [](ByteWriter& out, const EncodingRow& row) {
        // The leading byte and the five of the size are the 6 in the row size above.
        out.u8(1).uint_be(row.size, 5).write(row.content_key).write(row.encoded_key);
    });

    constexpr std::string_view only_spec = "b:{256K*=z}";
    ByteWriter out;
    out.text("EN").u8(1).u8(sizeof(Key)).u8(sizeof(Key)).u16_be(page_kib).u16_be(page_kib);
    out.uint_be(pages.size(), 4).u32_be(0).u8(0).u32_be(only_spec.size() + 1).c_string(only_spec);
    // The directory gives each page's first key and hash, and has to be complete before the first
    // page.
    for (const auto& page : pages)
        out.write(page.rows.front().content_key).write(md5(page.bytes));
    for (const auto& page : pages)
        out.bytes(page.bytes);
    return out.take();
}

// All bytes of the index key are combined by XOR, then the upper half is folded into the lower:
// 0xA7 becomes 0xAD, which is bucket 13.
std::uint8_t index_bucket_of(const Key& encoded_key) {
    unsigned folded = 0;
    for (const std::uint8_t byte : casc::index_key(encoded_key))
        folded ^= byte;
    return (folded ^ (folded >> 4)) % index_bucket_count;
}

Bytes write_local_index(std::uint8_t bucket, std::vector<ArchiveRow> rows) {
    constexpr std::uint8_t size_width = 4;
    constexpr std::uint8_t location_width = 5;
    constexpr std::uint8_t key_width = sizeof(casc::IndexKey);
    std::ranges::stable_sort(rows, {}, &ArchiveRow::encoded_key);
    ByteWriter out;
    out.u32(16).u32(0).u16(7).u8(bucket).u8(0).u8(size_width).u8(location_width).u8(key_width).u8(archive_offset_bits);
    out.u64(std::uint64_t{1} << 38).zeros(8).uint_le(rows.size() * (size_width + location_width + key_width), 4).u32(0);
    for (const ArchiveRow& row : rows) {
        // The offset fills the low 30 bits and the archive number the 10 above them: archive 2 at
        // offset 5 gives 0x80000005. A larger offset would run into the archive number.
        const std::uint64_t location = std::uint64_t{row.archive} << archive_offset_bits | row.offset;
        out.write(casc::index_key(row.encoded_key)).uint_be(location, location_width).u32(row.size);
    }
    return out.align(page_size).take();
}

Bytes write_data_header(const Key& encoded_key, std::size_t encoded_size) {
    constexpr std::size_t header_size = casc::DataHeader::stored_size;
    Key reversed = encoded_key;
    std::ranges::reverse(reversed);
    // The key is stored backwards, and the size counts the header along with the container.
    return ByteWriter().write(reversed).uint_le(header_size + encoded_size, 4).align(header_size).take();
}

Bytes write_archive_group(std::vector<ArchiveRow> rows) {
    constexpr std::uint8_t size_width = 4;
    constexpr std::uint8_t location_width = 6;
    std::ranges::stable_sort(rows, {}, &ArchiveRow::encoded_key);
    const auto pages =
        paginate(rows, sizeof(Key) + size_width + location_width, [](ByteWriter& out, const ArchiveRow& row) {
            // The two bytes of the archive number and the four of the offset together make up
            // `location_width`.
            out.write(row.encoded_key).u32_be(row.size).uint_be(row.archive, 2).u32_be(row.offset);
        });
    ByteWriter contents;
    // Unlike in the encoding table, a page is listed by its last key. All the keys come first,
    // then all the hashes.
    for (const auto& page : pages)
        contents.write(page.rows.back().encoded_key);
    for (const auto& page : pages)
        contents.bytes(first_eight(md5(page.bytes)));

    ByteWriter out;
    for (const auto& page : pages)
        out.bytes(page.bytes);
    // The footer starts with a hash of the directory, so the directory must be finished before it.
    out.bytes(contents.view()).bytes(first_eight(md5(contents.view())));
    out.u8(1).zeros(2).u8(page_kib).u8(location_width).u8(size_width).u8(sizeof(Key)).u8(8);
    return out.uint_le(rows.size(), 4).zeros(8).take();
}

} // namespace standin
