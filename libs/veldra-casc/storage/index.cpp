/*
 * Loads the index files that tell in which archive, and where in it, each encoded key's copies
 * lie. `list_index_files` picks one file per bucket, `append_file` adds each file's entries to one
 * flat array, and `sort_records` then orders it. Lookups are binary searches, so sorting must
 * follow the last append. The packed location is kept as stored and taken apart only when
 * `locations` is asked for it.
 */
#include "veldra-casc/storage/index.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/sorted_table.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

namespace veldra::casc {
namespace {

constexpr std::uint8_t bucket_count = 16;
constexpr std::uint16_t supported_version = 7;
constexpr std::size_t header_size = 40;
// Serves only to estimate how many records to reserve; parsing goes by the widths in the header.
constexpr std::size_t usual_entry_size = 18;

/// The widths of an entry's fields, in bytes, and the area that holds the entries.
struct EntryArea {
    std::size_t size_width;
    std::size_t location_width;
    std::size_t key_width;
    std::uint8_t offset_bits;
    ByteView bytes;

    [[nodiscard]] std::size_t entry_size() const { return key_width + location_width + size_width; }
};

// Expects at least `header_size` bytes, which `append_file` ensures; with fewer, the subtraction
// below would wrap around.
CascResult<EntryArea> read_header(ByteView file) {
    ByteReader reader(file, 8);
    const std::uint16_t version = reader.u16();
    if (version != supported_version) return std::unexpected(CascError::unsupported_version(version));
    reader.skip(1);
    if (const std::uint8_t extra_bytes = reader.u8(); extra_bytes != 0) {
        return malformed(fmt::format("idx extra_bytes must be 0, got {}", extra_bytes));
    }
    // The braces fix the order of the four reads. The remainder keeps `offset_bits` below 64,
    // without which the shifts in `locations` would be undefined.
    EntryArea area{reader.u8(), reader.u8(), reader.u8(), static_cast<std::uint8_t>(reader.u8() % 64), {}};
    if (area.entry_size() == 0) return malformed("idx entry length is 0");
    // `append_file` takes five bytes of location and four of size from every entry, so narrower
    // fields cannot be read.
    if (area.location_width < 5 || area.size_width < 4) {
        return malformed(
            fmt::format("idx fields too narrow (location {}, size {})", area.location_width, area.size_width));
    }
    reader.seek(32);
    // The recorded length is capped at what the file really holds.
    area.bytes = file.subspan(header_size, std::min<std::size_t>(reader.u32(), file.size() - header_size));
    return area;
}

/// Orders like the key's bytes, without a call to `memcmp` for every comparison.
std::pair<std::uint64_t, std::uint8_t> sort_key(const IndexKey& key) {
    return {ByteReader(key).u64_be(), key.back()};
}

// Sorting, counting and searching must all use this one order, or the binary search would miss
// records.
constexpr auto record_order = [](const auto& record) { return sort_key(record.key); };

std::unexpected<CascError> unreadable(const IoError& error) {
    return std::unexpected(io_error_with_context("reading .idx files", error));
}

} // namespace

IndexKey index_key(const Key& encoded_key) {
    return ByteReader(encoded_key).read<IndexKey>();
}

std::optional<IndexName> parse_index_name(std::string_view name) {
    const auto digits = strip_suffix(name, ".idx");
    if (!digits || digits->size() != 10 || !std::ranges::all_of(*digits, is_ascii_hex_digit)) return std::nullopt;
    // Both numbers are sure to parse, since the digits were checked and two fit in 8 bits, eight
    // in 32. "0a00000010.idx" gives bucket 10, version 16.
    const IndexName parsed{*parse_number<std::uint8_t>(digits->substr(0, 2), 16),
                           *parse_number<std::uint32_t>(digits->substr(2), 16)};
    return parsed.bucket < bucket_count ? std::optional(parsed) : std::nullopt;
}

IoResult<std::vector<Path>> list_index_files(const Path& data_dir) {
    const auto entries = list_folder(data_dir);
    if (!entries) return entries;
    std::map<std::uint8_t, std::pair<std::uint32_t, Path>> newest;
    for (const Path& path : *entries) {
        const auto name = parse_index_name(path_text(path.filename()));
        // Looking up a new bucket inserts version 0 with an empty path. Because of `>=`, even a
        // file of version 0 replaces that placeholder, so no empty path is left in the result.
        if (name && name->version >= newest[name->bucket].first) newest[name->bucket] = {name->version, path};
    }
    std::vector<Path> paths;
    paths.reserve(newest.size());
    for (const auto& [bucket, file] : newest)
        paths.push_back(file.second);
    std::ranges::sort(paths);
    return paths;
}

CascResult<IndexTable> IndexTable::load(const Path& data_dir) {
    const auto paths = list_index_files(data_dir);
    if (!paths) return unreadable(paths.error());

    // Only an estimate, so a length that cannot be had counts as 0; files totalling 1800 bytes
    // reserve 100 records.
    std::uint64_t total_size = 0;
    for (const Path& path : *paths)
        total_size += file_length(path).value_or(0);
    IndexTable table;
    table.records_.reserve(total_size / usual_entry_size);

    for (const Path& path : *paths) {
        const auto file = read_file(path);
        if (!file) return unreadable(file.error());
        VELDRA_CHECK(table.append_file(*file));
    }
    table.sort_records();
    return table;
}

CascResult<IndexTable> IndexTable::parse(ByteView file) {
    IndexTable table;
    VELDRA_CHECK(table.append_file(file));
    table.sort_records();
    return table;
}

std::vector<IndexEntry> IndexTable::locations(const Key& encoded_key) const {
    std::vector<IndexEntry> entries;
    for (const Record& record : records_of(encoded_key)) {
        // The five bytes form one big-endian number, with the archive in the high bits and the
        // offset in the low ones. With 30 offset bits, 00 40 00 00 64 means archive 1, offset 100.
        const std::uint64_t location = ByteReader(record.location).uint_be(record.location.size());
        entries.push_back({.offset = location & ((std::uint64_t{1} << record.offset_bits) - 1),
                           .archive = static_cast<std::uint32_t>(location >> record.offset_bits),
                           .size = record.size,
                           .key = record.key});
    }
    return entries;
}

CascResult<void> IndexTable::append_file(ByteView file) {
    // The launcher leaves such stubs for buckets that it has not filled yet.
    if (file.size() < header_size) return {};
    VELDRA_TRY(const auto area, read_header(file));
    // A remainder shorter than one entry is ignored. The entry size is never 0 here, so the loop
    // ends.
    for (ByteReader reader(area.bytes); reader.has(area.entry_size());) {
        // The new record starts zeroed, so a key narrower than nine bytes is filled up with zeros;
        // a wider one is cut to nine.
        Record& record = records_.emplace_back();
        const ByteView key = reader.bytes(area.key_width);
        std::copy_n(key.begin(), std::min(key.size(), record.key.size()), record.key.begin());
        record.location = ByteReader(reader.bytes(area.location_width)).array<5>();
        record.size = ByteReader(reader.bytes(area.size_width)).u32();
        record.offset_bits = area.offset_bits;
    }
    return {};
}

void IndexTable::sort_records() {
    // The sort is stable, so copies of one key stay in load order, which `locations` passes on.
    sort_rows(records_, record_order);
    key_count_ = count_distinct_keys(records_, record_order);
}

// The span points into `records_` and is empty for an unknown key.
std::span<const IndexTable::Record> IndexTable::records_of(const Key& encoded_key) const {
    return std::ranges::equal_range(records_, sort_key(index_key(encoded_key)), {}, record_order);
}

} // namespace veldra::casc
