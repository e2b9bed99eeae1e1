#pragma once

#include "veldra-casc/error.hpp"
#include "veldra-formats/format_error.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace veldra::data {

/// Why game data could not be read.
struct DataError {
    struct Storage {
        std::string context;
        casc::CascError source;
    };
    struct Format {
        std::string context;
        formats::FormatError source;
    };
    struct MissingDefinition {
        std::filesystem::path path;
    };
    struct NoRow {
        /// Must be a literal.
        std::string_view table;
        std::uint32_t id = 0;
    };
    struct NotInListfile {
        std::string path;
    };
    struct Other {
        std::string context;
        std::string message;
    };

    std::variant<Storage, Format, MissingDefinition, NoRow, NotInListfile, Other> kind;

    /// One English line for the log.
    [[nodiscard]] std::string text() const;
};

/// Lets fmt print the error.
inline std::string format_as(const DataError& error) {
    return error.text();
}

template <typename T>
using DataResult = std::expected<T, DataError>;

/// The failure for a record that a table lacks.
inline std::unexpected<DataError> no_row(std::string_view table, std::uint32_t id) {
    return std::unexpected(DataError{DataError::NoRow{table, id}});
}

} // namespace veldra::data
