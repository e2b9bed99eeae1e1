#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-formats/format_error.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <variant>

namespace veldra::casc {
class CascStorage;
}

namespace veldra::render {

/// Why a model, texture, building or tile could not be loaded. `what` names the thing.
struct LoadError {
    struct Storage {
        std::string what;
        casc::CascError cause;
    };
    struct Format {
        std::string what;
        formats::FormatError cause;
    };
    struct Other {
        std::string message;
    };

    std::variant<Storage, Format, Other> kind;

    /// One English line for the log.
    [[nodiscard]] std::string text() const;
};

template <class T>
using Loaded = std::expected<T, LoadError>;

/// The failure that is nothing but a message.
inline std::unexpected<LoadError> load_failure(std::string message) {
    return std::unexpected(LoadError{LoadError::Other{std::move(message)}});
}

/// A reader's result, with a failure blamed on `what`.
template <class T>
Loaded<T> format_error_in(std::string what, formats::Parsed<T> parsed) {
    if (parsed) return *std::move(parsed);
    return std::unexpected(LoadError{LoadError::Format{std::move(what), std::move(parsed).error()}});
}

/// What messages call a file: its listfile path, or else its number.
std::string file_label(const casc::CascStorage& storage, std::uint32_t file);

/// A file's content, with a failure blamed on `what`.
Loaded<Bytes> read_game_file(const casc::CascStorage& storage, std::uint32_t file, std::string what);

/// Reads a file and parses it with `Record::parse`, with either failure blamed on `what`.
template <class Record>
Loaded<Record> parse_game_file(const casc::CascStorage& storage, std::uint32_t file, std::string what) {
    Loaded<Bytes> bytes = read_game_file(storage, file, what);
    if (!bytes) return std::unexpected(std::move(bytes).error());
    return format_error_in(std::move(what), Record::parse(*bytes));
}

} // namespace veldra::render
