#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "veldra-base/records/value.hpp"

namespace veldra {

/// Why a value does not fit its type.
struct ReadError {
    /// "missing field `name`"
    std::string message;
    /// The keys and indices that lead to the fault, such as "pieces.3"; empty at the top.
    std::string path{};
};

using ReadResult = std::expected<void, ReadError>;
using ReadFailure = std::unexpected<ReadError>;

// `expected` completes "expected ...", as in "a string".
ReadFailure invalid_type(const Value& found, std::string_view expected);
ReadFailure invalid_value(const Value& found, std::string_view expected);
ReadFailure invalid_length(std::size_t found, std::string_view expected);
ReadFailure too_many_elements(std::size_t found, std::size_t expected);
ReadFailure missing_field(std::string_view name);
ReadFailure duplicate_field(std::string_view name);
ReadFailure unknown_field(std::string_view name, std::span<const std::string_view> known);
ReadFailure unknown_variant(std::string_view name, std::span<const std::string_view> known);

/// The error of a member or element, as its parent reports it.
ReadFailure inside(std::string_view key, ReadError error);
ReadFailure inside(std::size_t index, ReadError error);

} // namespace veldra
