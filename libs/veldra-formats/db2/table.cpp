/*
 * Joins a parsed DB2 file with the layout that matches its hash and reads values by column name.
 * `Db2Table::open` checks that the two fit, and the constructor builds the hash lookups that later
 * calls only read. A numeric read of an inline column goes through `Db2Row::raw`, which asks the
 * file for the field directly, or in a sparse file first walks the record with `sparse_position`.
 * Texts take their own path in `Db2Row::string`, because outside sparse files the field holds only
 * an offset.
 */
#include "veldra-formats/db2/table.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <utility>

namespace veldra::formats {
namespace {

// Only inline fields advance `next_field`, so it stays in step with the file's own field list. For
// a noninline ID followed by inline A and B, A gets 0 and B gets 1.
std::vector<Db2Column> columns_of(const DbdLayout& layout) {
    std::vector<Db2Column> columns;
    std::size_t next_field = 0;
    for (const DbdField& field : layout.fields) {
        if (field.noninline) {
            // The ID flag wins when a field carries both flags, and a noninline field with neither
            // is treated as the ID too.
            columns.push_back({field, field.relation && !field.id ? Db2Column::Kind::Relation : Db2Column::Kind::Id});
        } else {
            columns.push_back({field, Db2Column::Kind::Inline, next_field++});
        }
    }
    return columns;
}

/// The text from `start` to the next zero byte or the end; nothing when `start` lies beyond the end.
std::optional<std::string> text_at(ByteView bytes, std::uint64_t start) {
    // A start equal to the size passes and gives an empty text; a larger one would break the
    // precondition of `subspan`.
    if (start > bytes.size()) return std::nullopt;
    const std::string_view rest = text_of(bytes.subspan(start));
    return lossy_utf8(rest.substr(0, rest.find('\0')));
}

/// The position behind `count` elements of a column in a sparse record.
std::optional<std::uint64_t> skip_elements(ByteView bytes, std::uint64_t position, const Db2Column& column,
                                           std::uint64_t count) {
    // A width below 8 bits counts as one byte. Three 16-bit elements at position 100 end at 106.
    // Saturation keeps a huge array length from wrapping round to a position inside the file.
    if (!column.is_text()) return saturating_add(position, saturating_mul(count, std::max(column.bits() / 8, 1U)));
    for (std::uint64_t i = 0; i < count; ++i) {
        // A text's length is known only from its zero byte, so each one has to be searched. A
        // position beyond the end finds nothing either.
        const std::size_t end = text_of(bytes).find('\0', position);
        if (end == std::string_view::npos) return std::nullopt;
        position = end + 1;
    }
    return position;
}

} // namespace

// Maps column names to indexes in `columns_`, and record IDs to indexes in `file_.rows`. Neither
// vector may change after the constructor has filled this.
struct Db2Table::Lookup {
    HashMap<std::string, std::size_t> columns;
    HashMap<std::uint32_t, std::size_t> rows;
};

Parsed<Db2Table> Db2Table::open(std::string name, Bytes bytes, const DbdDefinition& definition) {
    VELDRA_TRY(Db2File file, Db2File::parse(std::move(bytes)));
    const DbdLayout* layout = definition.layout_for(file.layout_hash);
    if (!layout) {
        return std::unexpected(FormatError::other(
            "DB2", fmt::format("{}: no WoWDBDefs definition for layout {:08X} - update the definitions", name,
                               file.layout_hash)));
    }
    // `Db2Row::string` indexes `file.fields` with the number that `columns_of` hands out, so the
    // counts must agree before a table exists. `count` returns a signed number, hence the
    // comparison with `cmp_not_equal`.
    const auto inline_fields = std::ranges::count(layout->fields, false, &DbdField::noninline);
    if (std::cmp_not_equal(inline_fields, file.fields.size())) {
        return std::unexpected(
            FormatError::other("DB2", fmt::format("{}: definition for layout {:08X} has {} inline fields, file has {}",
                                                  name, file.layout_hash, inline_fields, file.fields.size())));
    }
    return Db2Table(std::move(name), std::move(file), columns_of(*layout));
}

// The lookups are built from the members and not from the parameters, which have been moved from
// by then. Rows that share an ID all stay in `file_.rows`, although the lookup leads to just one
// of them.
Db2Table::Db2Table(std::string name, Db2File file, std::vector<Db2Column> columns)
    : name_(std::move(name)), file_(std::move(file)), columns_(std::move(columns)) {
    auto lookup = std::make_unique<Lookup>();
    for (std::size_t i = 0; i < columns_.size(); ++i)
        lookup->columns.insert_or_assign(columns_[i].name, i);
    lookup->rows.reserve(file_.rows.size());
    for (std::size_t i = 0; i < file_.rows.size(); ++i)
        lookup->rows.insert_or_assign(file_.rows[i].id, i);
    lookup_ = std::move(lookup);
}

// Defaulted here and not in the header, because `unique_ptr` can destroy a `Lookup` only where
// that type is complete.
Db2Table::Db2Table(Db2Table&&) noexcept = default;
Db2Table& Db2Table::operator=(Db2Table&&) noexcept = default;
Db2Table::~Db2Table() = default;

const Db2Column* Db2Table::column(std::string_view name) const {
    const std::size_t* index = find_value(lookup_->columns, name);
    return index ? &columns_[*index] : nullptr;
}

std::optional<std::size_t> Db2Table::row_index(std::uint32_t id) const {
    const std::size_t* index = find_value(lookup_->rows, id);
    return index ? std::optional(*index) : std::nullopt;
}

// An absent `id` gives no row, so the result of `Db2Row::reference` can be passed in unchecked.
std::optional<Db2Row> Db2Table::find(std::optional<std::int64_t> id) const {
    const auto index = id ? row_index(static_cast<std::uint32_t>(*id)) : std::nullopt;
    return index ? std::optional(row(*index)) : std::nullopt;
}

// Compares element 0 only. An unknown column gives an empty list, and a row whose value cannot be
// read never matches, since an empty optional equals no number.
std::vector<Db2Row> Db2Table::rows_where(std::string_view column_name, std::int64_t value) const {
    std::vector<Db2Row> matches;
    if (const Db2Column* searched = column(column_name)) {
        for (const Db2Row candidate : rows()) {
            if (candidate.integer(*searched) == value) matches.push_back(candidate);
        }
    }
    return matches;
}

// Texts make the fields' places differ from record to record, so each call walks from the record's
// start. Take a 32-bit number, the text "ab" and a 16-bit array in a record at 1000: the number
// ends at 1004, the text with its zero byte at 1007, and element 1 of the array lies at 1009.
std::optional<std::uint64_t> Db2Table::sparse_position(std::uint64_t record, const Db2Column& wanted,
                                                       std::uint64_t element) const {
    std::optional position = record;
    for (const Db2Column& earlier : columns_) {
        if (earlier.kind != Db2Column::Kind::Inline) continue;
        if (earlier.field == wanted.field) break;
        position = skip_elements(file_.bytes, *position, earlier, std::max<std::uint64_t>(earlier.array_length, 1));
        if (!position) return std::nullopt;
    }
    return skip_elements(file_.bytes, *position, wanted, element);
}

std::optional<std::uint64_t> Db2Row::raw(const Db2Column& column, std::uint64_t element, std::uint32_t bits) const {
    // The array bound is checked here for both storage forms, before any position is computed from
    // `element`.
    if (column.kind != Db2Column::Kind::Inline || element >= column.array_length) return std::nullopt;
    const Db2File& file = table_->file_;
    if (!file.sparse) return file.read_field(entry_->position, column.field, element, bits, entry_->id);
    const auto position = table_->sparse_position(entry_->position, column, element);
    return position ? std::optional(file.read_plain(*position, 0, bits)) : std::nullopt;
}

// ID and relation columns ignore `element`, and a row without a relation reads as 0. An 8-bit 0xFF
// becomes -1 in a signed integer column and 255 in an unsigned one. A float column yields its bit
// pattern, not a rounded number.
std::optional<std::int64_t> Db2Row::integer(const Db2Column& column, std::uint64_t element) const {
    if (column.kind == Db2Column::Kind::Id) return entry_->id;
    if (column.kind == Db2Column::Kind::Relation) return entry_->relation.value_or(0);
    const std::uint32_t bits = column.bits();
    const auto value = raw(column, element, bits);
    if (!value) return std::nullopt;
    // The bounds on `bits` keep the shift in `sign_extend` below 64; a full 64-bit value needs no
    // extension.
    if (column.type == ColumnType::Int && column.is_signed && bits > 0 && bits < 64) return sign_extend(*value, bits);
    return static_cast<std::int64_t>(low_bits(*value, bits));
}

std::optional<std::int64_t> Db2Row::integer(std::string_view column, std::uint64_t element) const {
    const Db2Column* found = table_->column(column);
    return found ? integer(*found, element) : std::nullopt;
}

std::optional<std::uint32_t> Db2Row::reference(std::string_view column, std::uint64_t element) const {
    const std::int64_t value = integer(column, element).value_or(0);
    return value > 0 ? std::optional(static_cast<std::uint32_t>(value)) : std::nullopt;
}

// Reads 32 bits whatever the column's type and reinterprets them without converting. ID and
// relation columns give nothing, because `raw` refuses them.
std::optional<float> Db2Row::real(std::string_view column, std::uint64_t element) const {
    const Db2Column* found = table_->column(column);
    const auto bits = found ? raw(*found, element, 32) : std::nullopt;
    return bits ? std::optional(std::bit_cast<float>(static_cast<std::uint32_t>(*bits))) : std::nullopt;
}

std::optional<std::string> Db2Row::string(std::string_view column) const {
    const Db2Column* found = table_->column(column);
    if (!found || found->kind != Db2Column::Kind::Inline) return std::nullopt;
    const Db2File& file = table_->file_;
    if (file.sparse) {
        // With element 0 the walk stops at the start of the text itself, which lies in the record.
        const auto position = table_->sparse_position(entry_->position, *found, 0);
        return position ? text_at(file.bytes, *position) : std::nullopt;
    }

    // The offset counts from the field itself, as if all sections' records were followed by all their strings.
    const auto offset = static_cast<std::uint32_t>(file.read_field(entry_->position, found->field, 0, 32, entry_->id));
    // With 3 records of 20 bytes, a field at byte 4 of record 1 and an offset of 40, the position
    // is 20 + 4 + 40 = 64. The records take up 60, so the text starts at byte 4 of `strings`.
    const std::uint64_t position =
        entry_->row_index * file.record_size + file.fields[found->field].bit_offset / 8 + offset;
    // A position inside the records, as an offset of 0 gives, means an empty text. Returning here
    // also keeps the subtraction below from wrapping.
    if (position < file.total_records_size) return "";
    return text_at(file.strings, position - file.total_records_size).value_or("");
}

// One unreadable element discards the whole array, so a caller never gets a shortened one.
std::optional<std::vector<std::int64_t>> Db2Row::int_array(std::string_view column) const {
    const Db2Column* found = table_->column(column);
    // The length comes from a downloaded definition, so it must not size anything unchecked.
    if (!found || found->array_length > table_->file_.bytes.size()) return std::nullopt;
    std::vector<std::int64_t> values;
    for (std::uint64_t element = 0; element < found->array_length; ++element) {
        const auto value = integer(*found, element);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

} // namespace veldra::formats
