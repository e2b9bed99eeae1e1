#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "veldra-base/records/record.hpp"

namespace veldra {

enum class JsonLayout {
    Compact,
    /// One member or element per line, indented by two blanks.
    Indented,
};

/// Exactly one value, nested at most 127 levels deep.
std::expected<Value, std::string> parse_json(std::string_view text);

/// NaN and the infinities are written as null.
std::string write_json(const Value& value, JsonLayout layout = JsonLayout::Compact);

/// The error of a value that does not fit is its bare message, with no place.
template <class T>
std::expected<T, std::string> from_json(std::string_view text) {
    const auto document = parse_json(text);
    if (!document) return std::unexpected(document.error());
    auto result = from_value<T>(*document);
    if (!result) return std::unexpected(std::move(result.error().message));
    return std::move(*result);
}

template <class T>
std::string to_json(const T& source, JsonLayout layout = JsonLayout::Compact) {
    return write_json(to_value(source), layout);
}

} // namespace veldra
