#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "veldra-base/records/read_error.hpp"

// The rules of records and variants, compiled once. record.hpp is the typed face over them.

namespace veldra::detail {

enum class WhenMissing {
    Fail,
    /// An optional: may be left out of an object, but not out of an array.
    StayEmpty,
    KeepDefault,
};

struct FieldEntry {
    std::string_view name;
    ReadResult (*read)(const Value& value, void* record);
    Value (*write)(const void* record);
    WhenMissing when_missing = WhenMissing::Fail;
    bool omit_default = false;
    std::string_view alias{};
};

enum class RecordShape { Object, Array, Bare };

struct RecordTable {
    std::string_view name;
    std::vector<FieldEntry> fields;
    RecordShape shape = RecordShape::Object;
    bool deny_unknown = false;
};

ReadResult read_record(const RecordTable& table, const Value& value, void* record);
Value write_record(const RecordTable& table, const void* record, const void* defaults);

/// Which alternative a value names, and what is left for that alternative to read.
struct Tagged {
    std::size_t index = 0;
    Value payload;
};

std::expected<Tagged, ReadError> take_tag(const Value& value, std::string_view variant_name, std::string_view tag_key,
                                          std::span<const std::string_view> names);
/// No payload stands for an alternative without fields.
Value put_tag(std::string_view tag_key, std::string_view name, std::optional<Value> payload);

/// The name in an enumeration's value: a text, or an object of one empty member.
std::expected<std::string_view, ReadError> read_enumerator_name(const Value& value);

/// Checks that `value` is an integer from `min` to `max`, which are the limits of a type.
ReadResult check_integer(const Value& value, std::int64_t min, std::uint64_t max);
/// Checks that `value` is an array of exactly `count` elements.
ReadResult check_length(const Value& value, std::size_t count, std::string_view expected_prefix);

} // namespace veldra::detail
