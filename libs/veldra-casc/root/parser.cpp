#include "veldra-casc/root/parser.hpp"

#include "veldra-base/try.hpp"
#include "veldra-casc/sorted_table.hpp"

#include <algorithm>
#include <tuple>

namespace veldra::casc {
namespace {

/// Older MFST files keep a file count where newer ones keep the header's size. A value in this range is a size.
constexpr std::uint32_t min_header_size = 12;
constexpr std::uint32_t max_header_size = 1024;

struct Layout {
    RootFormat format;
    std::size_t first_block;
};

struct BlockHeader {
    std::uint32_t count = 0;
    std::uint32_t content_flags = 0;
    std::uint32_t locale_flags = 0;
};

CascResult<Layout> detect_layout(PieceReader& reader) {
    // No header is longer, so this much tells whether the file holds all of it.
    const ByteView start = reader.peek(max_header_size);
    if (start.empty()) return malformed("root file is empty");
    ByteReader header(start);
    const std::string_view magic = header.text(4);
    if (magic != "MFST" && magic != "TSFM") return Layout{RootFormat::Legacy, 0};
    const std::uint32_t header_size = header.u32();
    const std::uint32_t version = header.u32();
    if (header.failed()) return malformed("MFST header too short");
    if (header_size < min_header_size || header_size > max_header_size || header_size > start.size()) {
        return Layout{RootFormat::MfstV1, min_header_size};
    }
    if (version != 1 && version != 2) return std::unexpected(CascError::unsupported_version(version));
    return Layout{version == 1 ? RootFormat::MfstV1 : RootFormat::MfstV2, header_size};
}

CascResult<BlockHeader> read_block_header(PieceReader& reader, RootFormat format) {
    BlockHeader block;
    block.count = reader.u32();
    if (format == RootFormat::MfstV2) {
        block.locale_flags = reader.u32();
        block.content_flags = reader.u32();
        block.content_flags |= reader.u32();
        block.content_flags |= std::uint32_t{reader.u8()} << 17;
        if (reader.failed()) return malformed("root block header v2: not enough data");
    } else {
        block.content_flags = reader.u32();
        block.locale_flags = reader.u32();
        if (reader.failed()) return malformed("root block header v1: not enough data");
    }
    return block;
}

/// Lower is better: variants that are not meant for this game come last.
auto rank(const RootEntry& entry) {
    using namespace content_flag;
    const std::uint32_t flags = entry.content_flags;
    return std::tuple((flags & do_not_load) != 0, (flags & low_violence) != 0, (flags & (windows | mac_os)) == mac_os);
}

} // namespace

std::string_view name_of(RootFormat format) {
    switch (format) {
    case RootFormat::Legacy: return "Legacy";
    case RootFormat::MfstV1: return "MfstV1";
    case RootFormat::MfstV2: return "MfstV2";
    }
    std::unreachable();
}

CascResult<RootIndex> RootIndex::parse(ByteView bytes) {
    PieceReader reader(bytes);
    return parse(reader, bytes.size());
}

CascResult<RootIndex> RootIndex::parse(PieceReader& reader, std::size_t size_hint) {
    VELDRA_TRY(const auto layout, detect_layout(reader));
    reader.skip(layout.first_block);
    RootIndex index;
    index.format_ = layout.format;
    // No record takes less of the file than its delta and content key. What is reserved beyond the records is never
    // written, so it never becomes resident.
    index.records_.reserve(size_hint / (sizeof(std::uint32_t) + sizeof(Key)));
    while (!reader.at_end()) {
        VELDRA_TRY(const auto block, read_block_header(reader, layout.format));
        VELDRA_CHECK(index.read_block(reader, block.count, block.content_flags, block.locale_flags));
    }
    index.sort_records();
    return index;
}

CascResult<void> RootIndex::read_block(PieceReader& reader, std::uint32_t count, std::uint32_t content_flags,
                                       std::uint32_t locale_flags) {
    // The block's FileDataID deltas come first, then its content keys, then the hashes of its names unless it says
    // it has none.
    const std::uint32_t first = next_position();
    for (std::uint32_t next_id = 0; next_position() - first < count;) {
        const std::uint32_t file_id = next_id + reader.u32();
        if (reader.failed()) return malformed("root block: not enough data for FileDataID deltas");
        records_.push_back({{}, file_id, next_position()});
        next_id = file_id + 1;
    }
    const std::span block_records = std::span(records_).subspan(first);
    for (Record& record : block_records) {
        record.content_key = reader.read<Key>();
        if (reader.failed()) return malformed("root block: not enough data for content keys");
    }
    if ((content_flags & content_flag::no_name_hash) == 0) {
        reader.skip(std::size_t{count} * sizeof(std::uint64_t));
        if (reader.failed()) return malformed("root block: not enough data for name hashes");
    }
    if (count > 0) blocks_.push_back({first, content_flags, locale_flags});
    return {};
}

RootIndex RootIndex::from_files(std::span<const FileEntry> files) {
    RootIndex index;
    index.blocks_.push_back({.first_position = 0, .content_flags = 0, .locale_flags = all_locales});
    for (const FileEntry& file : files)
        index.records_.push_back({file.ckey, file.fdid, index.next_position()});
    index.sort_records();
    return index;
}

std::vector<RootEntry> RootIndex::entries_for(std::uint32_t file_id, std::uint32_t locale_flags) const {
    std::vector<RootEntry> entries;
    for (const Record& record : std::ranges::equal_range(records_, file_id, {}, &Record::file_id)) {
        const Block& block = block_of(record);
        if (locale_flags != 0 && (block.locale_flags & locale_flags) == 0) continue;
        entries.push_back({file_id, record.content_key, block.content_flags, block.locale_flags});
    }
    sort_rows(entries, rank);
    return entries;
}

const RootIndex::Block& RootIndex::block_of(const Record& record) const {
    return *std::prev(std::ranges::upper_bound(blocks_, record.position, {}, &Block::first_position));
}

void RootIndex::sort_records() {
    // A stable sort would borrow half the table's size again, at the moment when opening uses the most memory.
    std::ranges::sort(records_, {},
                      [](const Record& record) { return std::uint64_t{record.file_id} << 32 | record.position; });
    file_count_ = count_distinct_keys(records_, &Record::file_id);
}

} // namespace veldra::casc
