/*
 * Writes a WDC5 table from a layout and its records. Planning comes first: every inline field gets
 * a storage kind and a place in the record, shared pallet and common data are collected, and the
 * records are split into sections. Writing then leaves room for the headers, puts out the field
 * tables and the sections, and patches the headers in once offsets and sizes are known. String
 * offsets rest on running counts of records and string bytes, so records must be written in the
 * planned order.
 */
#include "standin/writers/db2.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-formats/db2/records.hpp"

#include <algorithm>
#include <bit>
#include <map>
#include <utility>

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::formats;

constexpr std::uint32_t format_version = 5;
// Set when no inline field holds the record ID, which is when each section carries a list of IDs.
constexpr std::uint16_t id_list_flag = 0x04;
constexpr std::uint64_t locked_key_name = 0x5EA1ED0000000001;

/// The stored bits of each element of one field in one record.
using Elements = std::vector<std::uint64_t>;

std::uint32_t u32(std::size_t size) {
    return static_cast<std::uint32_t>(size);
}

// A record may have fewer values than the layout has columns; the rest read as an unset value.
// That one is static, so the returned reference stays valid.
const Db2Value& value_of(const Db2Record& record, std::size_t column) {
    static const Db2Value unset;
    return column < record.values.size() ? record.values[column] : unset;
}

/// An inline field, and how it is stored.
struct Field {
    // Points into the layout, which must outlive the field.
    const DbdField* definition = nullptr;
    /// Index in the layout.
    std::size_t column = 0;
    StorageKind kind = StorageKind::None;
    wdc5::FieldStorageInfo info{};
    // Maps a field's elements to their place in its pallet. The places follow the order of first
    // appearance, not the order of the map.
    std::map<Elements, std::uint64_t> pallet_indices;

    // A field of fewer than 8 bits still takes a whole byte when it is stored plain.
    [[nodiscard]] std::size_t element_size() const { return std::max(definition->bits() / 8, 1U); }

    [[nodiscard]] Elements elements(const Db2Record& record) const {
        // The ID comes from the record itself, so any value given in its column is ignored.
        if (definition->id) return {record.id};
        Elements stored;
        for (const double number : value_of(record, column).numbers) {
            // Floats keep the bits of their 32-bit form, so 1 becomes 0x3F800000. Whole numbers
            // are limited to 64 bits and then cut to the field's width: in 8 bits, -1 becomes 0xFF
            // and 300 becomes 44.
            stored.push_back(definition->type == ColumnType::Float
                                 ? std::bit_cast<std::uint32_t>(static_cast<float>(number))
                                 : low_bits(saturate_cast<std::int64_t>(number), definition->bits()));
        }
        // Missing elements become 0 and surplus ones are dropped. A text field without numbers
        // also gets its element count this way, which the record writers loop over.
        stored.resize(definition->array_length);
        return stored;
    }

    // A value has one text, so further elements of a text array are empty.
    [[nodiscard]] std::string_view text(const Db2Record& record, std::size_t element) const {
        return element == 0 ? std::string_view(value_of(record, column).text) : "";
    }

    /// What the record itself holds of a field that is not plain.
    [[nodiscard]] std::uint64_t packed(const Db2Record& record) const {
        // A pallet field gives an index, so its pallet must be filled first. A signed value is
        // widened to 64 bits, which lets `packed_width` see its sign.
        const Elements stored = elements(record);
        if (kind == StorageKind::Pallet || kind == StorageKind::PalletArray) return pallet_indices.at(stored);
        return kind == StorageKind::SignedBitPacked ? sign_extend(stored[0], definition->bits()) : stored[0];
    }
};

/// The kind nearest to `wanted` that can hold the field.
StorageKind fitting_kind(const DbdField& field, StorageKind wanted) {
    using enum StorageKind;
    // Text and fields wider than 32 bits are always plain. An ID is bit-packed whatever other kind
    // was wanted. Arrays can only be plain or in a pallet, and a float cannot be bit-packed:
    // common data wanted for an array of 3 gives a plain field.
    if (wanted == None || field.is_text() || field.bits() > 32) return None;
    if (field.id) return BitPacked;
    const bool single = field.array_length == 1;
    if (wanted == Pallet || wanted == PalletArray) return single ? Pallet : PalletArray;
    if (!single) return None;
    if (wanted == CommonData) return CommonData;
    if (field.type == ColumnType::Float) return None;
    return field.is_signed ? SignedBitPacked : BitPacked;
}

/// The records of one section, and the tables that follow them.
struct Section {
    std::vector<const Db2Record*> records;
    std::vector<wdc5::CopyEntry> copies;
};

// Planning happens in the constructor and needs all records, because widths, pallets and string
// offsets depend on the whole table. `write` takes the output away and so is for one call. Layout,
// records and style are only referred to.
class TableWriter {
public:
    TableWriter(const DbdLayout& layout, std::span<const Db2Record> records, const Db2Style& style)
        : layout_(layout), records_(records), style_(style) {
        plan_fields();
        plan_sections();
    }

    Bytes write() {
        // The zeros hold the place of the headers, whose contents are known only after the
        // sections are written.
        out_.zeros(sizeof(wdc5::Header) + sections_.size() * sizeof(wdc5::SectionHeader));
        for (const Field& field : fields_) {
            // The first number is 32 less the field's bits: 24 for 8 bits, -32 for 64. The second
            // is the byte in which the field begins.
            out_.write(wdc5::FieldStructure{static_cast<std::int16_t>(32 - field.definition->bits()),
                                            static_cast<std::uint16_t>(field.info.bit_offset / 8)});
        }
        for (const Field& field : fields_)
            out_.write(field.info);
        out_.bytes(pallet_.view()).bytes(common_.view());
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            const wdc5::SectionHeader section = write_section(sections_[i], i == style_.locked_section);
            out_.patch(sizeof(wdc5::Header) + i * sizeof(wdc5::SectionHeader), section);
        }
        return out_.patch(0, header()).take();
    }

private:
    void plan_fields() {
        std::size_t bit = 0;
        for (std::size_t column = 0; column < layout_.fields.size(); ++column) {
            const DbdField& definition = layout_.fields[column];
            // Such a field has no place in the record. A relation is remembered for the
            // relationship map, while an ID outside the record leaves `id_field_` empty and so
            // leads to ID lists.
            if (definition.noninline) {
                if (definition.relation && !definition.id) relation_column_ = column;
                continue;
            }
            if (definition.id) id_field_ = fields_.size();
            // The style's kinds are dealt out in turn over the inline fields: with two kinds,
            // fields 0, 2 and 4 get the first. The list must not be empty unless the style is
            // sparse.
            const auto wanted = style_.sparse ? StorageKind::None : style_.kinds[fields_.size() % style_.kinds.size()];
            Field& field = fields_.emplace_back(Field{&definition, column, fitting_kind(definition, wanted)});
            plan_storage(field);
            // A plain field starts on a whole byte, so after 13 used bits it begins at bit 16.
            // `add_string` relies on this, as it counts from the field's byte.
            if (field.kind == StorageKind::None) bit = div_ceil(bit, 8) * 8;
            field.info.bit_offset = static_cast<std::uint16_t>(bit);
            bit += field.info.size_bits;
        }
        record_size_ = div_ceil(bit, 8);
    }

    void plan_storage(Field& field) {
        field.info.storage_type = std::to_underlying(field.kind);
        if (field.kind == StorageKind::None) {
            field.info.size_bits =
                static_cast<std::uint16_t>(field.element_size() * 8 * field.definition->array_length);
        } else if (field.kind == StorageKind::CommonData) {
            // The size in bits stays 0, since the values lie outside the record.
            fill_common_data(field);
        } else {
            // The pallet comes first, because the width is that of the largest index in it.
            if (field.kind == StorageKind::Pallet || field.kind == StorageKind::PalletArray) fill_pallet(field);
            field.info.packed_width = packed_width(field);
            field.info.size_bits = static_cast<std::uint16_t>(field.info.packed_width);
        }
    }

    // Finds the fewest bits that hold every record's value by combining them all with OR. Negative
    // values are inverted first and a sign bit is added: -3 and 5 give 2 | 5 = 7, so 3 bits and
    // the sign make 4. If all values are 0, an unsigned field takes no bits at all.
    [[nodiscard]] std::uint32_t packed_width(const Field& field) const {
        const bool is_signed = field.kind == StorageKind::SignedBitPacked;
        std::uint64_t used = 0;
        for (const Db2Record& record : records_) {
            const std::uint64_t value = field.packed(record);
            used |= is_signed && static_cast<std::int64_t>(value) < 0 ? ~value : value;
        }
        return u32(std::bit_width(used)) + (is_signed ? 1 : 0);
    }

    void fill_pallet(Field& field) {
        const std::size_t start = pallet_.size();
        for (const Db2Record& record : records_) {
            const auto [entry, added] =
                field.pallet_indices.emplace(field.elements(record), field.pallet_indices.size());
            // Only new combinations are appended: values 7, 9, 7 get the indices 0, 1, 0, and the
            // pallet holds 7 and 9.
            if (!added) continue;
            for (const std::uint64_t element : entry->first)
                pallet_.u32(u32(element));
        }
        // All fields share one buffer, one after the other in field order, so each needs just the
        // size of its own part.
        field.info.additional_size = u32(pallet_.size() - start);
        if (field.kind == StorageKind::PalletArray) field.info.array_length = u32(field.definition->array_length);
    }

    /// The first record's value is the default. Copies are listed too, since common data goes by record ID.
    void fill_common_data(Field& field) {
        const std::size_t start = common_.size();
        if (!records_.empty()) field.info.common_default = u32(field.elements(records_.front())[0]);
        for (const Db2Record& record : records_) {
            if (const std::uint32_t value = u32(field.elements(record)[0]); value != field.info.common_default)
                common_.write(wdc5::CommonEntry{record.id, value});
        }
        field.info.additional_size = u32(common_.size() - start);
    }

    void plan_sections() {
        if (records_.empty()) return;
        // Rounded up, so the last section may be smaller: 10 records in 4 sections give 3, 3, 3
        // and 1. There can also be fewer sections than wanted, as 5 records in 4 give 2, 2 and 1.
        const std::size_t share = div_ceil(records_.size(), style_.sections);
        for (std::size_t first = 0; first < records_.size(); first += share) {
            Section& section = sections_.emplace_back();
            // Begun anew for each section, so a copy always refers to a record of its own section.
            // Records are copies when all their values are equal; the first one stays.
            std::map<std::vector<Db2Value>, std::uint32_t> originals;
            for (const Db2Record& record : records_.subspan(first, std::min(share, records_.size() - first))) {
                const auto [original, is_new] = originals.emplace(record.values, record.id);
                if (style_.copies && !is_new) {
                    section.copies.push_back({record.id, original->second});
                } else {
                    section.records.push_back(&record);
                }
            }
            record_count_ += section.records.size();
        }
    }

    // The parts must follow in this order: records, strings, ID list, copies, offset map,
    // relations and, if sparse, the IDs once more. The header returned is patched in by `write`.
    wdc5::SectionHeader write_section(const Section& section, bool locked) {
        wdc5::SectionHeader header{
            .key_name = locked ? locked_key_name : 0,
            .file_offset = u32(out_.size()),
            .record_count = u32(section.records.size()),
            .copy_count = u32(section.copies.size()),
        };
        std::vector<std::uint32_t> ids;
        std::vector<wdc5::OffsetMapEntry> offset_map;
        ByteWriter strings;
        for (const Db2Record* record : section.records) {
            ids.push_back(record->id);
            if (style_.sparse) {
                offset_map.push_back(write_sparse_record(*record));
            } else {
                write_fixed_record(*record, strings);
            }
        }
        if (style_.sparse) header.records_end = u32(out_.size());
        header.offset_map_count = u32(offset_map.size());
        header.string_table_size = u32(strings.size());
        out_.bytes(strings.view());
        // Added only after the section's last record, because `add_string` counts this section's
        // strings separately.
        strings_written_ += strings.size();

        if (!id_field_) {
            header.id_list_size = u32(raw_bytes(ids).size());
            out_.write_all(ids);
        }
        out_.write_all(section.copies).write_all(offset_map);
        header.relationship_size = write_relations(section);
        // These match the offset map entry by entry, and are written even if the ID is also a
        // field.
        if (style_.sparse) out_.write_all(ids);
        // A locked section is blanked at the very end, so its sizes, and the string offsets of
        // later sections, are the same as if it were readable.
        if (locked) out_.patch_bytes(header.file_offset, Bytes(out_.size() - header.file_offset));
        return header;
    }

    // Text lies in the record itself, ended by a zero, so records differ in length and the offset
    // map has to give each one's start and size. The size has 16 bits, which limits a record to
    // 65535 bytes.
    wdc5::OffsetMapEntry write_sparse_record(const Db2Record& record) {
        const std::size_t start = out_.size();
        for (const Field& field : fields_) {
            const Elements elements = field.elements(record);
            for (std::size_t i = 0; i < elements.size(); ++i) {
                if (field.definition->is_text()) {
                    out_.c_string(field.text(record, i));
                } else {
                    out_.uint_le(elements[i], field.element_size());
                }
            }
        }
        return {u32(start), static_cast<std::uint16_t>(out_.size() - start)};
    }

    void write_fixed_record(const Db2Record& record, ByteWriter& strings) {
        Bytes bytes(record_size_);
        // Puts the lowest bit first and may cross bytes: 4 bits of value 11 from bit 6 on give the
        // bytes 0xC0 and 0x02. Bits are only ever set, so the record must start as zeros.
        const auto put = [&](std::size_t first_bit, std::size_t width, std::uint64_t value) {
            for (std::size_t i = 0; i < width; ++i)
                bytes[(first_bit + i) / 8] |= static_cast<std::uint8_t>((value >> i & 1) << (first_bit + i) % 8);
        };
        for (const Field& field : fields_) {
            if (field.kind != StorageKind::None) {
                // For common data the width is 0, so this writes nothing.
                put(field.info.bit_offset, field.info.packed_width, field.packed(record));
                continue;
            }
            const Elements elements = field.elements(record);
            const std::size_t width = field.element_size() * 8;
            for (std::size_t i = 0; i < elements.size(); ++i) {
                const std::size_t bit = field.info.bit_offset + i * width;
                put(bit, width,
                    field.definition->is_text() ? add_string(field.text(record, i), bit / 8, strings) : elements[i]);
            }
        }
        out_.bytes(bytes);
        // Counted only now, because the string offsets above treat this record as not yet written.
        ++records_written_;
    }

    /// The offset counts from the field, as if all sections' records were followed by all their strings.
    std::uint64_t add_string(std::string_view text, std::size_t field_offset, ByteWriter& strings) const {
        // In a table of 3 records of 8 bytes, a field at byte 4 of the second is 2 * 8 - 4 = 12
        // bytes from the first string. The strings of earlier sections and of this one so far are
        // added to that.
        const std::size_t to_strings = (record_count_ - records_written_) * record_size_ - field_offset;
        const std::size_t offset = to_strings + strings_written_ + strings.size();
        strings.c_string(text);
        return offset;
    }

    /// Gives the size of the relationship map. A record whose relation is 0 has no entry.
    std::uint32_t write_relations(const Section& section) {
        if (!relation_column_) return 0;
        std::vector<wdc5::RelationEntry> entries;
        for (std::size_t i = 0; i < section.records.size(); ++i) {
            const Db2Record& record = *section.records[i];
            const std::vector<double>& numbers = value_of(record, *relation_column_).numbers;
            // Without the style's IDs, an entry gives the record's position in its section, where
            // copies do not count.
            if (!numbers.empty() && numbers[0] != 0)
                entries.push_back(
                    {saturate_cast<std::uint32_t>(numbers[0]), style_.relations_by_id ? record.id : u32(i)});
        }
        // A section without relations gets no map header either, and the search for the lowest and
        // highest below needs at least one entry.
        if (entries.empty()) return 0;
        const auto [lowest, highest] = std::ranges::minmax(entries, {}, &wdc5::RelationEntry::foreign_id);
        const std::size_t start = out_.size();
        out_.write(wdc5::RelationHeader{u32(entries.size()), lowest.foreign_id, highest.foreign_id}).write_all(entries);
        return u32(out_.size() - start);
    }

    // Must be called after the sections are written, as it reports the total of string bytes. The
    // ID range covers copies too, although the record count leaves them out. Without an ID field
    // its index is given as 0, and the flag for ID lists tells the two cases apart. The layout
    // needs at least one hash, or `at` throws.
    [[nodiscard]] wdc5::Header header() const {
        return {
            .magic = four_cc(wdc5::magic),
            .version = format_version,
            .record_count = u32(record_count_),
            .field_count = u32(fields_.size()),
            .record_size = u32(record_size_),
            .string_table_size = u32(strings_written_),
            .layout_hash = layout_.hashes.at(0),
            .min_id = records_.empty() ? 0 : std::ranges::min_element(records_, {}, &Db2Record::id)->id,
            .max_id = records_.empty() ? 0 : std::ranges::max_element(records_, {}, &Db2Record::id)->id,
            .flags = static_cast<std::uint16_t>((style_.sparse ? wdc5::sparse_flag : 0) |
                                                (style_.relations_by_id ? wdc5::relations_by_id_flag : 0) |
                                                (id_field_ ? 0 : id_list_flag)),
            .id_field = static_cast<std::uint16_t>(id_field_.value_or(0)),
            .total_field_count = u32(fields_.size()),
            .lookup_column_count = relation_column_ ? 1U : 0U,
            .field_storage_size = u32(fields_.size() * sizeof(wdc5::FieldStorageInfo)),
            .common_data_size = u32(common_.size()),
            .pallet_data_size = u32(pallet_.size()),
            .section_count = u32(sections_.size()),
        };
    }

    const DbdLayout& layout_;
    std::span<const Db2Record> records_;
    const Db2Style& style_;

    std::vector<Field> fields_;
    /// Index in `fields_`. Without one, sections have an ID list.
    std::optional<std::size_t> id_field_;
    /// Index in the layout.
    std::optional<std::size_t> relation_column_;
    std::size_t record_size_ = 0;
    ByteWriter pallet_;
    ByteWriter common_;
    std::vector<Section> sections_;
    /// Copies are not counted.
    std::size_t record_count_ = 0;

    ByteWriter out_;
    // Together with the string bytes below, this is the state that `add_string` computes offsets
    // from; only fixed records advance it.
    std::size_t records_written_ = 0;
    std::size_t strings_written_ = 0;
};

} // namespace

Bytes write_db2(const DbdLayout& layout, std::span<const Db2Record> records, const Db2Style& style) {
    return TableWriter(layout, records, style).write();
}

} // namespace standin
