#pragma once

#include "veldra-formats/db2/file.hpp"
#include "veldra-formats/dbd/definition.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace veldra::formats {

class Db2Table;

/// A field of the table's layout, and where its values come from.
struct Db2Column : DbdField {
    enum class Kind : std::uint8_t { Inline, Id, Relation };

    Kind kind = Kind::Inline;
    /// Of an inline column: its index among the file's fields.
    std::size_t field = 0;
};

/// A view of one row, valid as long as its table stays where it is. Reading gives nothing for a column that the
/// layout lacks and for an element beyond the column's array.
class Db2Row {
public:
    [[nodiscard]] std::uint32_t id() const { return entry_->id; }

    [[nodiscard]] std::optional<std::int64_t> integer(std::string_view column, std::uint64_t element = 0) const;
    [[nodiscard]] std::optional<float> real(std::string_view column, std::uint64_t element = 0) const;
    /// Element 0 of a text column, as valid UTF-8.
    [[nodiscard]] std::optional<std::string> string(std::string_view column) const;
    /// All elements of the column.
    [[nodiscard]] std::optional<std::vector<std::int64_t>> int_array(std::string_view column) const;

    /// For loops that have looked their column up once.
    [[nodiscard]] std::optional<std::int64_t> integer(const Db2Column& column, std::uint64_t element = 0) const;

    /// The value cut to 32 bits, or `absent`.
    [[nodiscard]] std::uint32_t u32_or(std::string_view column, std::uint32_t absent, std::uint64_t element = 0) const {
        return static_cast<std::uint32_t>(integer(column, element).value_or(absent));
    }
    [[nodiscard]] std::int32_t i32_or(std::string_view column, std::int32_t absent, std::uint64_t element = 0) const {
        return static_cast<std::int32_t>(integer(column, element).value_or(absent));
    }
    [[nodiscard]] float real_or(std::string_view column, float absent, std::uint64_t element = 0) const {
        return real(column, element).value_or(absent);
    }

    /// The value when it is above 0, which is how the tables say that a reference is set.
    [[nodiscard]] std::optional<std::uint32_t> reference(std::string_view column, std::uint64_t element = 0) const;

    /// The value when it is above 0, else `otherwise`.
    [[nodiscard]] float positive_or(std::string_view column, float otherwise, std::uint64_t element = 0) const {
        const float value = real_or(column, 0.0f, element);
        return value > 0.0f ? value : otherwise;
    }

private:
    friend class Db2Table;

    Db2Row(const Db2Table& table, const Db2RowEntry& entry) : table_(&table), entry_(&entry) {}

    [[nodiscard]] std::optional<std::uint64_t> raw(const Db2Column& column, std::uint64_t element,
                                                   std::uint32_t bits) const;

    const Db2Table* table_;
    const Db2RowEntry* entry_;
};

/// A DB2 file joined with its layout, so that values can be read by column name. Immutable, so safe from any thread.
class Db2Table {
public:
    /// `name` serves the error texts.
    static Parsed<Db2Table> open(std::string name, Bytes bytes, const DbdDefinition& definition);

    Db2Table(Db2Table&&) noexcept;
    Db2Table& operator=(Db2Table&&) noexcept;
    ~Db2Table();

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] std::uint32_t layout_hash() const { return file_.layout_hash; }
    [[nodiscard]] std::uint64_t encrypted_sections_skipped() const { return file_.encrypted_sections_skipped; }

    /// Null when the layout has no such column.
    [[nodiscard]] const Db2Column* column(std::string_view name) const;

    [[nodiscard]] std::size_t row_count() const { return file_.rows.size(); }
    /// `index` must be below `row_count()`.
    [[nodiscard]] Db2Row row(std::size_t index) const { return {*this, file_.rows[index]}; }

    /// Of two rows with one record ID, the later.
    [[nodiscard]] std::optional<std::size_t> row_index(std::uint32_t id) const;
    /// The row with this record ID. Takes an optional so that a reference can be followed in one step.
    [[nodiscard]] std::optional<Db2Row> find(std::optional<std::int64_t> id) const;

    /// Every row, in table order.
    [[nodiscard]] auto rows() const {
        return file_.rows | std::views::transform([this](const Db2RowEntry& entry) { return Db2Row(*this, entry); });
    }

    /// The rows whose `column` holds `value`, in table order. Scans the whole table.
    [[nodiscard]] std::vector<Db2Row> rows_where(std::string_view column, std::int64_t value) const;

private:
    friend class Db2Row;
    struct Lookup;

    Db2Table(std::string name, Db2File file, std::vector<Db2Column> columns);

    /// Where an element lies in a record of a sparse file, whose fields follow each other without gaps.
    [[nodiscard]] std::optional<std::uint64_t> sparse_position(std::uint64_t record, const Db2Column& wanted,
                                                               std::uint64_t element) const;

    std::string name_;
    Db2File file_;
    std::vector<Db2Column> columns_;
    std::unique_ptr<const Lookup> lookup_;
};

} // namespace veldra::formats
