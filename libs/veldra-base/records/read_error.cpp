/*
 * Words the errors that arise when a `Value` does not fit the type it is read into. Each maker
 * fills in one fixed sentence, and `inside` then adds the place, one step at a time, as the error
 * passes outwards through the containers.
 */
#include "veldra-base/records/read_error.hpp"

#include <fmt/format.h>

#include "veldra-base/value_text.hpp"

namespace veldra {
namespace {

template <class... Args>
ReadFailure failure(fmt::format_string<Args...> format, Args&&... args) {
    return ReadFailure(ReadError{fmt::format(format, std::forward<Args>(args)...)});
}

// Single values are shown with their content, such as integer `5`, while arrays and objects are
// named by kind only, which keeps the message short however much they hold.
std::string describe(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return fmt::format("boolean `{}`", *value.as_bool());
    case Value::Kind::Unsigned: return fmt::format("integer `{}`", *value.as_u64());
    case Value::Kind::Signed: return fmt::format("integer `{}`", *value.as_i64());
    case Value::Kind::Float: return fmt::format("floating point `{}`", float_text_with_point(*value.as_f64()));
    case Value::Kind::Text: return "string " + quoted_text(*value.as_text());
    case Value::Kind::Array: return "sequence";
    case Value::Kind::Object: return "map";
    }
    // Every kind has to return above. A new kind without a case would end up here, which is
    // undefined behaviour.
    std::unreachable();
}

// Two names give `a` or `b`, three give one of `a`, `b`, `c`. The outer backquotes come from the
// format, the inner ones from the separator.
std::string one_of(std::span<const std::string_view> names) {
    if (names.size() <= 2) return fmt::format("`{}`", fmt::join(names, "` or `"));
    return fmt::format("one of `{}`", fmt::join(names, "`, `"));
}

} // namespace

ReadFailure invalid_type(const Value& found, std::string_view expected) {
    return failure("invalid type: {}, expected {}", describe(found), expected);
}

ReadFailure invalid_value(const Value& found, std::string_view expected) {
    return failure("invalid value: {}, expected {}", describe(found), expected);
}

ReadFailure invalid_length(std::size_t found, std::string_view expected) {
    return failure("invalid length {}, expected {}", found, expected);
}

ReadFailure too_many_elements(std::size_t found, std::size_t expected) {
    // With 3 found and 1 expected this reads: invalid length 3, expected 1 element in sequence.
    return invalid_length(found, fmt::format("{} element{} in sequence", expected, expected == 1 ? "" : "s"));
}

ReadFailure missing_field(std::string_view name) {
    return failure("missing field `{}`", name);
}

ReadFailure duplicate_field(std::string_view name) {
    return failure("duplicate field `{}`", name);
}

ReadFailure unknown_field(std::string_view name, std::span<const std::string_view> known) {
    return failure("unknown field `{}`, expected {}", name, one_of(known));
}

ReadFailure unknown_variant(std::string_view name, std::span<const std::string_view> known) {
    return failure("unknown variant `{}`, expected {}", name, one_of(known));
}

// Puts the key in front of the path so far, so the innermost place must be added first. An error
// in field `name` of element 3 of `items` grows from `name` to `3.name` to `items.3.name`. The
// point is left out while the path is empty.
ReadFailure inside(std::string_view key, ReadError error) {
    error.path = fmt::format("{}{}{}", key, error.path.empty() ? "" : ".", error.path);
    return ReadFailure(std::move(error));
}

ReadFailure inside(std::size_t index, ReadError error) {
    return inside(std::to_string(index), std::move(error));
}

} // namespace veldra
