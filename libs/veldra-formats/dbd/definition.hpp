#pragma once

#include "veldra-formats/format_error.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldra::formats {

enum class ColumnType : std::uint8_t { Int, Float, String, LocString };

/// One field of a record layout.
struct DbdField {
    std::string name;
    std::uint64_t array_length = 1;
    /// Bits of one element, where the definition gives them.
    std::optional<std::uint8_t> size;
    bool is_signed = true;
    bool id = false;
    bool relation = false;
    /// The value lies beside the records, in the ID list or the relationship map.
    bool noninline = false;
    ColumnType type = ColumnType::Int;

    [[nodiscard]] bool is_text() const { return type == ColumnType::String || type == ColumnType::LocString; }

    /// Bits of one element.
    [[nodiscard]] std::uint32_t bits() const { return size.value_or(32); }

    bool operator==(const DbdField&) const = default;
};

/// The fields of a table's records in the builds that share one layout.
struct DbdLayout {
    std::vector<std::uint32_t> hashes;
    /// Versions and version ranges, as written.
    std::vector<std::string> builds;
    std::vector<DbdField> fields;
};

/// A WoWDBDefs `.dbd` file: the column names and types that a DB2 file does not carry itself.
struct DbdDefinition {
    /// In file order. None is without fields.
    std::vector<DbdLayout> layouts;
    std::map<std::string, ColumnType, std::less<>> columns;

    static Parsed<DbdDefinition> parse(std::string_view text);

    /// The first layout that lists the hash, or null.
    [[nodiscard]] const DbdLayout* layout_for(std::uint32_t layout_hash) const;
};

} // namespace veldra::formats
