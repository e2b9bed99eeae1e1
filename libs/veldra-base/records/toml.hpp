#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "veldra-base/records/record.hpp"

namespace veldra {

enum class TomlLists {
    Inline,
    /// A list of two or more elements has one element per line.
    OnePerLine,
};

/// The root table, with the keys of every table in the order of the text. Dates and times become texts.
std::expected<Value, std::string> parse_toml(std::string_view text);

/// Writes each table's simple keys first, then its tables and arrays of tables. A null member is left out. Fails for
/// what TOML cannot hold: a root that is no object, a null in a list, an integer beyond 63 bits.
std::expected<std::string, std::string> write_toml(const Value& document, TomlLists lists = TomlLists::Inline);

/// The error of a value that does not fit names its place: "missing field `yaw` in `pieces.3`".
template <class T>
std::expected<T, std::string> from_toml(std::string_view text) {
    const auto document = parse_toml(text);
    if (!document) return std::unexpected(document.error());
    auto result = from_value<T>(*document);
    if (result) return std::move(*result);
    const auto& [message, path] = result.error();
    return std::unexpected(path.empty() ? message : message + " in `" + path + "`");
}

template <class T>
std::expected<std::string, std::string> to_toml(const T& source, TomlLists lists = TomlLists::Inline) {
    return write_toml(to_value(source), lists);
}

} // namespace veldra
