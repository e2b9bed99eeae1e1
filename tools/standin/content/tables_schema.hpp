#pragma once

#include "standin/writers/db2.hpp"
#include "veldra-formats/dbd/definition.hpp"

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace standin {

/// The stand-in's own definition of one client table. It has only the columns that the game reads.
struct TableSchema {
    std::string name;
    /// The text of the table's `.dbd` file, and the one layout in it.
    std::string definition;
    veldra::formats::DbdLayout layout;
    /// The columns for which 0 would be a poor default.
    std::map<std::string, double, std::less<>> defaults;
    Db2Style style;

    /// Throws `std::invalid_argument` when the table has no such column.
    [[nodiscard]] const veldra::formats::DbdField& field(std::string_view column) const;
};

/// Every table that the game opens.
std::span<const TableSchema> table_schemas();

/// Throws `std::invalid_argument` when there is no such table.
const TableSchema& table_schema(std::string_view name);

} // namespace standin
