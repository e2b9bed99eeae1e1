#include "veldra-casc/encoding/parser.hpp"

#include "veldra-base/try.hpp"
#include "veldra-casc/sorted_table.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace veldra::casc {
namespace {

constexpr std::size_t header_size = 22;
constexpr std::size_t file_size_width = 5;
constexpr std::size_t smallest_entry_size = 1 + file_size_width + 2 * sizeof(Key);
/// A page's first key and its digest.
constexpr std::size_t page_table_entry_size = 2 * sizeof(Key);

/// What the table's pages of content keys take from its header; the rest is only checked.
struct PagesOfContentKeys {
    std::size_t page_size = 0;
    std::size_t page_count = 0;
    /// The block of encoding strings between the header and the pages' table.
    std::size_t skipped = 0;
};

CascResult<PagesOfContentKeys> read_header(PieceReader& file) {
    ByteReader reader(file.bytes(header_size));
    if (file.failed()) return malformed("encoding data too short for header");
    if (const ByteView magic = reader.bytes(2); text_of(magic) != "EN") {
        return std::unexpected(CascError::invalid_magic("EN", fmt::format("{:02X}{:02X}", magic[0], magic[1])));
    }
    const std::uint8_t version = reader.u8();
    const std::uint8_t content_key_size = reader.u8();
    const std::uint8_t encoded_key_size = reader.u8();
    PagesOfContentKeys pages{.page_size = reader.u16_be() * std::size_t{1024}};
    reader.skip(2); // the page size of the encoding strings' pages
    pages.page_count = reader.u32_be();
    reader.skip(4); // and their count
    const std::uint8_t flags = reader.u8();
    pages.skipped = reader.u32_be();
    if (version != 1) return std::unexpected(CascError::unsupported_version(version));
    if (flags != 0) return malformed(fmt::format("encoding flags must be 0, got {}", flags));
    if (content_key_size != sizeof(Key) || encoded_key_size != sizeof(Key)) {
        return malformed(
            fmt::format("encoding key sizes must be 16, got {} and {}", content_key_size, encoded_key_size));
    }
    return pages;
}

/// A page ends at its zero padding, or at an entry that does not fit.
void read_page(ByteReader page, std::vector<EncodingEntry>& entries) {
    while (const std::uint8_t key_count = page.u8()) {
        page.skip(file_size_width);
        const Key content_key = page.read<Key>();
        const Key encoded_key = page.read<Key>();
        page.skip((key_count - 1u) * sizeof(Key));
        if (page.failed()) return;
        entries.push_back({content_key, encoded_key});
    }
}

} // namespace

CascResult<EncodingTable> EncodingTable::parse(ByteView bytes) {
    PieceReader reader(bytes);
    return parse(reader, bytes.size());
}

CascResult<EncodingTable> EncodingTable::parse(PieceReader& reader, std::size_t size_hint) {
    VELDRA_TRY(const auto pages, read_header(reader));

    EncodingTable table;
    const std::size_t page_count = pages.page_count;
    if (page_count == 0) return table;

    const std::size_t page_size = pages.page_size;
    reader.skip(pages.skipped + page_count * page_table_entry_size);
    // What is reserved beyond the entries is never written, so it never becomes resident.
    table.entries_.reserve(std::min(page_count * (page_size / smallest_entry_size), size_hint / smallest_entry_size));
    for (std::size_t page = 0; page < page_count; ++page) {
        const ByteView bytes = reader.bytes(page_size);
        if (reader.failed()) return malformed("encoding data truncated in CEKey pages");
        read_page(ByteReader(bytes), table.entries_);
    }
    table.sort_entries();
    return table;
}

EncodingTable EncodingTable::from_files(std::span<const FileEntry> files) {
    EncodingTable table;
    for (const FileEntry& file : files)
        table.entries_.push_back({file.ckey, file.ekey});
    table.sort_entries();
    return table;
}

const EncodingEntry* EncodingTable::get(const Key& content_key) const {
    const auto found = std::ranges::lower_bound(entries_, content_key, {}, &EncodingEntry::content_key);
    return found != entries_.end() && found->content_key == content_key ? &*found : nullptr;
}

void EncodingTable::sort_entries() {
    sort_keeping_last(entries_, &EncodingEntry::content_key);
}

} // namespace veldra::casc
