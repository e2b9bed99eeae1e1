/*
 * Parses a DB2 table into rows that record where their data lies, leaving the values in the file's
 * bytes until `read_field` fetches them. `Db2File::parse` reads the header, the section headers
 * and the field storage, then passes the sections in order to one `SectionReader`, which appends
 * strings and rows to the file. The field storage has to come first, because a row without a
 * listed ID gets it through `read_field`.
 */
#include "veldra-formats/db2/file.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/try.hpp"
#include "veldra-formats/db2/records.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace veldra::formats {
namespace {

constexpr std::string_view format_name = "DB2";

std::unexpected<FormatError> truncated(std::string_view what) {
    return std::unexpected(FormatError::truncated(format_name, what));
}

std::unexpected<FormatError> malformed(std::string message) {
    return std::unexpected(FormatError::other(format_name, std::move(message)));
}

/// As many whole elements as the bytes hold.
template <PlainData T>
std::vector<T> elements_of(ByteView bytes) {
    // A tail shorter than one element is dropped: 10 bytes give two 4-byte elements.
    return ByteReader(bytes).read_vector<T>(bytes.size() / sizeof(T));
}

bool all_zero(ByteView bytes) {
    return std::ranges::all_of(bytes, [](std::uint8_t byte) { return byte == 0; });
}

/// `width` bits, of which at most 64 count. Bits beyond the end of `bytes` are zero.
std::uint64_t read_bits(ByteView bytes, std::uint64_t position, std::uint32_t bit_offset, std::uint32_t width) {
    // Saturates so that a huge position lands past the end instead of wrapping round to valid
    // bytes.
    const std::uint64_t start = saturating_add(position, bit_offset / 8);
    if (start >= bytes.size()) return 0;
    // One word is not enough, since 64 bits that start inside a byte touch nine bytes.
    std::array<std::uint64_t, 2> window{};
    std::memcpy(window.data(), bytes.data() + start, std::min<std::uint64_t>(sizeof window, bytes.size() - start));
    const std::uint32_t shift = bit_offset % 8;
    // A shift of 0 needs its own case, as shifting a 64-bit word by 64 is undefined. For bit
    // offset 13 and width 6, the window starts at byte 1 and bits 5 to 10 of it are kept.
    return low_bits(shift == 0 ? window[0] : window[0] >> shift | window[1] << (64 - shift), width);
}

// The pallet and the common data hold the fields' shares back to back in field order, so a field's
// start follows from the sizes before it. Two pallet fields of 12 and 8 bytes get the bases 0 and
// 3.
Parsed<std::vector<FieldStorage>> describe_fields(std::span<const wdc5::FieldStorageInfo> infos, ByteView common_data) {
    std::vector<FieldStorage> fields;
    ByteReader common(common_data);
    std::uint64_t pallet_base = 0;
    for (const wdc5::FieldStorageInfo& info : infos) {
        if (info.storage_type > std::to_underlying(StorageKind::SignedBitPacked))
            return malformed(fmt::format("field {}: unknown storage type {}", fields.size(), info.storage_type));

        FieldStorage& field = fields.emplace_back();
        field.bit_offset = info.bit_offset;
        field.kind = static_cast<StorageKind>(info.storage_type);
        field.width_or_default = info.packed_width;
        // At least 1, because `read_field` multiplies the pallet index by it; with 0, every index
        // would lead to the first array.
        if (field.kind == StorageKind::PalletArray) field.array_length = std::max(info.array_length, 1U);

        if (field.kind == StorageKind::Pallet || field.kind == StorageKind::PalletArray) {
            field.pallet_base = pallet_base;
            pallet_base += info.additional_size / sizeof(std::uint32_t);
        } else if (field.kind == StorageKind::CommonData) {
            // Such a field is looked up by record ID and needs no bit width, so this member holds
            // the value for IDs without an entry.
            field.width_or_default = info.common_default;
            for (const auto [id, value] : elements_of<wdc5::CommonEntry>(common.bytes(info.additional_size)))
                field.common.insert_or_assign(id, value);
            if (common.failed()) return truncated("common data");
        }
    }
    return fields;
}

/// Foreign IDs by record index or record ID.
using Relations = HashMap<std::uint32_t, std::uint32_t>;

Parsed<Relations> parse_relations(ByteView bytes) {
    Relations relations;
    const std::uint32_t count = read_at<std::uint32_t>(bytes, 0).value_or(0);
    if (count == 0) return relations;

    ByteReader reader(bytes, sizeof(wdc5::RelationHeader));
    const auto entries = reader.read_vector<wdc5::RelationEntry>(count);
    // Checked before `reserve`, so the count is known to fit the data before memory is set aside
    // for it.
    if (reader.failed()) return truncated("relationship entries");
    relations.reserve(count);
    // Entries name the foreign ID first, but rows search by record, so the pair is turned round.
    // The last entry for a record wins.
    for (const auto [foreign_id, record] : entries)
        relations.insert_or_assign(record, foreign_id);
    return relations;
}

/// Appends the rows and strings of one section after another to a file whose fields are known.
class SectionReader {
public:
    // Keeps references, so `file` and `header` must outlive the reader, and `file.bytes` must
    // already be filled.
    SectionReader(Db2File& file, const wdc5::Header& header)
        : file_(file), header_(header), unclaimed_(file.bytes.size()) {}

    // The blocks are taken in the order in which they lie in the file, and `read_rows` goes on
    // where this stops. Leaving one out or swapping two would misplace all that follow.
    Parsed<void> read(const wdc5::SectionHeader& section) {
        reader_ = ByteReader(file_.bytes, section.file_offset);
        VELDRA_TRY(const ByteView records, take(records_size(section), "records"));
        VELDRA_TRY(const ByteView strings, take(file_.sparse ? 0 : section.string_table_size, "string table"));
        // A skipped section's strings are kept too, since later sections' offsets count over them.
        file_.strings.insert(file_.strings.end(), strings.begin(), strings.end());
        VELDRA_TRY(const ByteView id_list, take(section.id_list_size, "id list"));
        const auto ids = elements_of<std::uint32_t>(id_list);

        // A section with a key whose records or IDs are all zeros is passed over as encrypted.
        // `all_zero` also holds for no bytes at all, so an empty ID list must be excluded from the
        // test.
        if (section.key_name != 0 && (all_zero(records) || (!ids.empty() && all_zero(raw_bytes(ids))))) {
            ++file_.encrypted_sections_skipped;
        } else {
            VELDRA_CHECK(read_rows(section, ids));
        }
        // Skipped sections count too, so that row numbers span the whole table: after a skipped
        // section of 10 records, the next one starts at 10.
        row_base_ += section.record_count;
        return {};
    }

private:
    // Sparse records vary in size, so their block is measured by its end; an end before the start
    // gives 0.
    [[nodiscard]] std::uint64_t records_size(const wdc5::SectionHeader& section) const {
        return file_.sparse ? saturating_sub(section.records_end, section.file_offset)
                            : section.record_count * file_.record_size;
    }

    /// All sections together cannot hold more than the file does. Without that rule, many headers that name the same
    /// bytes would make a small file cost gigabytes.
    Parsed<ByteView> take(std::uint64_t size, std::string_view what) {
        const ByteView bytes = reader_.bytes(size);
        // In a 100-byte file, two sections that name the same 60 bytes fail at the second, because
        // only 40 are unclaimed.
        if (reader_.failed() || size > unclaimed_) return truncated(what);
        unclaimed_ -= size;
        return bytes;
    }

    Parsed<void> read_rows(const wdc5::SectionHeader& section, std::span<const std::uint32_t> ids) {
        const std::uint64_t mapped = file_.sparse ? section.offset_map_count : 0;
        VELDRA_TRY(const ByteView copies, take(section.copy_count * sizeof(wdc5::CopyEntry), "copy table"));
        VELDRA_TRY(const ByteView offset_map, take(mapped * sizeof(wdc5::OffsetMapEntry), "offset map"));
        VELDRA_TRY(const ByteView relationship_map, take(section.relationship_size, "relationship map"));
        // Replaces the previous section's relations, and must happen before rows are added, since
        // `add_row` searches them.
        VELDRA_TRY(relations_, parse_relations(relationship_map));

        // Marks where this section's rows begin, so that copies find their sources only among
        // them.
        const std::size_t first_row = file_.rows.size();
        if (file_.sparse) {
            // This list is optional: one that does not fit reads as empty.
            const auto mapped_ids = reader_.read_vector<std::uint32_t>(mapped);
            // The list behind the maps is preferred, with one ID for each offset map entry; the
            // section's ID list stands in when it is empty.
            add_sparse_rows(elements_of<wdc5::OffsetMapEntry>(offset_map), mapped_ids.empty() ? ids : mapped_ids);
        } else {
            add_fixed_rows(section, ids);
        }
        add_copies(elements_of<wdc5::CopyEntry>(copies), first_row);
        return {};
    }

    void add_sparse_rows(std::span<const wdc5::OffsetMapEntry> offsets, std::span<const std::uint32_t> ids) {
        for (std::uint32_t i = 0; i < std::min(offsets.size(), ids.size()); ++i) {
            // An entry without offset or size adds no row, but still uses up its index, so later
            // rows keep their numbers.
            if (offsets[i].offset != 0 && offsets[i].size != 0) add_row(i, ids[i], offsets[i].offset);
        }
    }

    void add_fixed_rows(const wdc5::SectionHeader& section, std::span<const std::uint32_t> ids) {
        for (std::uint32_t i = 0; i < section.record_count; ++i) {
            const std::uint64_t position = section.file_offset + i * file_.record_size;
            // Records beyond the ID list carry their ID in a field of their own. The last argument
            // is 0 because the ID is not known yet.
            const std::uint64_t id = i < ids.size() ? ids[i] : file_.read_field(position, header_.id_field, 0, 32, 0);
            add_row(i, static_cast<std::uint32_t>(id), position);
        }
    }

    void add_row(std::uint32_t index, std::uint32_t id, std::uint64_t position) {
        const bool by_id = (header_.flags & wdc5::relations_by_id_flag) != 0;
        const std::uint32_t* relation = find_value(relations_, by_id ? id : index);
        // Relations are searched by the index within the section, unless the flag selects IDs,
        // while the stored row number counts over the whole table.
        file_.rows.push_back({relation ? std::optional(*relation) : std::nullopt, position, row_base_ + index, id});
    }

    void add_copies(std::span<const wdc5::CopyEntry> copies, std::size_t first_row) {
        if (copies.empty()) return;
        HashMap<std::uint32_t, std::size_t> rows_by_id;
        for (std::size_t row = first_row; row < file_.rows.size(); ++row)
            rows_by_id.insert_or_assign(file_.rows[row].id, row);
        // A copy shares its source's position, row number and relation. One whose source is not
        // among the section's own rows is left out.
        for (const auto [new_id, source_id] : copies) {
            if (const std::size_t* source = find_value(rows_by_id, source_id)) {
                // Taken by value, since the source must keep its ID and `push_back` may move the
                // rows.
                Db2RowEntry copy = file_.rows[*source];
                copy.id = new_id;
                file_.rows.push_back(copy);
            }
        }
    }

    Db2File& file_;
    const wdc5::Header& header_;
    // Bytes that no section has claimed so far; carried over from one section to the next.
    std::uint64_t unclaimed_;
    std::uint64_t row_base_ = 0;
    ByteReader reader_;
    Relations relations_;
};

/// Reads what lies between the section headers and the sections.
Parsed<void> read_field_storage(Db2File& file, ByteReader& reader, const wdc5::Header& header) {
    // There must be exactly one storage entry for each field, as the blocks after them are found
    // only by reading on from there.
    if (header.field_count * sizeof(wdc5::FieldStorageInfo) != header.field_storage_size) {
        return malformed(
            fmt::format("{} fields but {} bytes of storage info", header.field_count, header.field_storage_size));
    }
    reader.skip(header.field_count * sizeof(wdc5::FieldStructure));
    const auto infos = reader.read_vector<wdc5::FieldStorageInfo>(header.field_count);
    if (reader.failed()) return truncated("field storage info");
    file.pallet = elements_of<std::uint32_t>(reader.bytes(header.pallet_data_size));
    if (reader.failed()) return truncated("pallet data");
    const ByteView common_data = reader.bytes(header.common_data_size);
    if (reader.failed()) return truncated("common data");
    VELDRA_TRY(file.fields, describe_fields(infos, common_data));
    return {};
}

} // namespace

Parsed<Db2File> Db2File::parse(Bytes bytes) {
    if (!text_of(bytes).starts_with(wdc5::magic))
        return std::unexpected(FormatError::bad_magic(format_name, bytes, wdc5::magic));

    // The bytes are moved in before anything reads them, so all views point into the buffer that
    // the file owns. Rows store positions rather than pointers and stay valid when the file is
    // moved.
    Db2File file{.bytes = std::move(bytes)};
    ByteReader reader(file.bytes);
    const auto header = reader.read<wdc5::Header>();
    if (reader.failed()) return truncated("header");
    file.record_size = header.record_size;
    file.table_hash = header.table_hash;
    file.layout_hash = header.layout_hash;
    file.sparse = (header.flags & wdc5::sparse_flag) != 0;

    const auto sections = reader.read_vector<wdc5::SectionHeader>(header.section_count);
    if (reader.failed()) return truncated("section headers");
    VELDRA_CHECK(read_field_storage(file, reader, header));

    std::uint64_t record_count = 0;
    for (const wdc5::SectionHeader& section : sections)
        record_count += section.record_count;
    // With a record size of 0, any count would pass the sections' own bounds checks.
    if (record_count > file.bytes.size()) return truncated("records");
    file.total_records_size = record_count * file.record_size;

    SectionReader section_reader(file, header);
    for (const wdc5::SectionHeader& section : sections)
        VELDRA_CHECK(section_reader.read(section));
    return file;
}

// Plain values take whole bytes, from 1 to 8, and array elements lie side by side: element 2 of a
// 16-bit field starts 4 bytes after `position`.
std::uint64_t Db2File::read_plain(std::uint64_t position, std::uint64_t element, std::uint32_t size_bits) const {
    const std::uint64_t width = std::clamp(size_bits / 8, 1U, 8U);
    return ByteReader(bytes, saturating_add(position, saturating_mul(element, width))).uint_le(width);
}

// `position` is the start of the record. `element` matters only for plain fields and pallet
// arrays, and `id` only for common data; an unknown field reads as 0.
std::uint64_t Db2File::read_field(std::uint64_t position, std::size_t field, std::uint64_t element,
                                  std::uint32_t size_bits, std::uint32_t id) const {
    if (field >= fields.size()) return 0;
    const FieldStorage& storage = fields[field];
    const std::uint32_t width = storage.width_or_default;
    const auto packed = [&] { return read_bits(bytes, position, storage.bit_offset, width); };
    const auto from_pallet = [&](std::uint64_t index) -> std::uint64_t {
        // Stored indices count from the field's own share of the pallet. One that leads past the
        // end gives 0.
        index = saturating_add(index, storage.pallet_base);
        return index < pallet.size() ? pallet[index] : 0;
    };

    switch (storage.kind) {
    case StorageKind::None: return read_plain(saturating_add(position, storage.bit_offset / 8), element, size_bits);
    case StorageKind::BitPacked: return packed();
    case StorageKind::SignedBitPacked:
        // Widths of 0 and of 64 or more leave nothing to extend. At width 4, the bits 1111 become
        // -1, returned as 64 set bits.
        return width == 0 || width >= 64 ? packed() : static_cast<std::uint64_t>(sign_extend(packed(), width));
    case StorageKind::Pallet: return from_pallet(packed());
    case StorageKind::PalletArray:
        // With arrays of 3, packed index 2 and element 1 lead to entry 2 * 3 + 1 = 7 of the
        // field's share.
        return from_pallet(saturating_add(saturating_mul(packed(), storage.array_length), element));
    case StorageKind::CommonData: {
        const std::uint32_t* value = find_value(storage.common, id);
        return value ? *value : storage.width_or_default;
    }
    }
    return 0;
}

} // namespace veldra::formats
