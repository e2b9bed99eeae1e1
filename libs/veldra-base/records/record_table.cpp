#include "veldra-base/records/record_table.hpp"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

namespace veldra::detail {
namespace {

ReadResult read_field(const FieldEntry& field, const Value& value, void* record) {
    if (auto read = field.read(value, record); !read) return inside(field.name, std::move(read.error()));
    return {};
}

ReadFailure refuse_unknown(const RecordTable& table, std::string_view name) {
    std::vector<std::string_view> known;
    known.reserve(table.fields.size());
    for (const FieldEntry& field : table.fields)
        known.push_back(field.name);
    return unknown_field(name, known);
}

ReadResult read_members(const RecordTable& table, const Value::Object& members, void* record) {
    std::vector<bool> filled(table.fields.size());
    for (const Value::Member& member : members) {
        const auto field = std::ranges::find_if(table.fields, [&](const FieldEntry& entry) {
            return entry.name == member.first || (!entry.alias.empty() && entry.alias == member.first);
        });
        if (field == table.fields.end()) {
            if (table.deny_unknown) return refuse_unknown(table, member.first);
            continue;
        }
        const auto index = static_cast<std::size_t>(field - table.fields.begin());
        if (filled[index]) return duplicate_field(field->name);
        filled[index] = true;
        if (auto read = read_field(*field, member.second, record); !read) return read;
    }
    for (std::size_t i = 0; i < filled.size(); ++i) {
        if (!filled[i] && table.fields[i].when_missing == WhenMissing::Fail) return missing_field(table.fields[i].name);
    }
    return {};
}

ReadResult read_elements(const RecordTable& table, const Value::Array& elements, void* record) {
    const std::size_t count = table.fields.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i < elements.size()) {
            if (auto read = read_field(table.fields[i], elements[i], record); !read) return read;
        } else if (table.fields[i].when_missing != WhenMissing::KeepDefault) {
            return invalid_length(i,
                                  fmt::format("struct {} with {} element{}", table.name, count, count == 1 ? "" : "s"));
        }
    }
    if (elements.size() > count) return too_many_elements(elements.size(), count);
    return {};
}

std::expected<Tagged, ReadError> name_alternative(const Value& tag, std::span<const std::string_view> names,
                                                  Value payload) {
    const auto name = tag.as_text();
    if (!name) return invalid_type(tag, "variant identifier");
    const auto found = std::ranges::find(names, *name);
    if (found == names.end()) return unknown_variant(*name, names);
    return Tagged{static_cast<std::size_t>(found - names.begin()), std::move(payload)};
}

std::expected<Tagged, ReadError> take_tag_member(const Value::Object& members, std::string_view tag_key,
                                                 std::span<const std::string_view> names) {
    const Value* tag = nullptr;
    Value::Object rest;
    for (const Value::Member& member : members) {
        if (member.first != tag_key) {
            rest.push_back(member);
        } else if (std::exchange(tag, &member.second)) {
            return duplicate_field(tag_key);
        }
    }
    if (!tag) return missing_field(tag_key);
    return name_alternative(*tag, names, std::move(rest));
}

/// The one member of an object whose name is a tag.
std::expected<const Value::Member*, ReadError> sole_member(const Value& value) {
    const Value::Object* members = value.as_object();
    if (!members) return invalid_type(value, "string or map");
    if (members->size() != 1) return invalid_value(value, "map with a single key");
    return &members->front();
}

} // namespace

ReadResult read_record(const RecordTable& table, const Value& value, void* record) {
    if (table.shape == RecordShape::Bare) return table.fields.front().read(value, record);
    if (const auto* elements = value.as_array()) return read_elements(table, *elements, record);
    const auto* members = value.as_object();
    if (members && table.shape == RecordShape::Object) return read_members(table, *members, record);
    return invalid_type(value, fmt::format("struct {}", table.name));
}

Value write_record(const RecordTable& table, const void* record, const void* defaults) {
    if (table.shape == RecordShape::Bare) return table.fields.front().write(record);
    if (table.shape == RecordShape::Array) {
        Value::Array elements;
        for (const FieldEntry& field : table.fields)
            elements.push_back(field.write(record));
        return elements;
    }
    Value::Object members;
    members.reserve(table.fields.size());
    for (const FieldEntry& field : table.fields) {
        Value value = field.write(record);
        if (!field.omit_default || value != field.write(defaults)) members.emplace_back(field.name, std::move(value));
    }
    return members;
}

std::expected<Tagged, ReadError> take_tag(const Value& value, std::string_view variant_name, std::string_view tag_key,
                                          std::span<const std::string_view> names) {
    if (tag_key.empty()) {
        if (value.as_text()) return name_alternative(value, names, nullptr);
        const auto member = sole_member(value);
        if (!member) return ReadFailure(member.error());
        return name_alternative((*member)->first, names, (*member)->second);
    }
    if (const auto* members = value.as_object()) return take_tag_member(*members, tag_key, names);
    const auto* elements = value.as_array();
    if (!elements) return invalid_type(value, fmt::format("internally tagged enum {}", variant_name));
    if (elements->empty()) return missing_field(tag_key);
    return name_alternative(elements->front(), names, Value::Array(elements->begin() + 1, elements->end()));
}

Value put_tag(std::string_view tag_key, std::string_view name, std::optional<Value> payload) {
    if (tag_key.empty()) return payload ? Value().set(name, std::move(*payload)) : Value(name);
    Value::Object members;
    if (payload && payload->as_object()) members = std::move(*payload->as_object());
    members.emplace(members.begin(), tag_key, name);
    return members;
}

std::expected<std::string_view, ReadError> read_enumerator_name(const Value& value) {
    if (const auto name = value.as_text()) return *name;
    const auto member = sole_member(value);
    if (!member) return ReadFailure(member.error());
    const auto& [name, payload] = **member;
    if (!payload.is_null() && payload != Value(Value::Object{})) return invalid_type(payload, "unit");
    return name;
}

ReadResult check_integer(const Value& value, std::int64_t min, std::uint64_t max) {
    const auto type_name = [&] { return fmt::format("{}{}", min < 0 ? 'i' : 'u', std::bit_width(max) + (min < 0)); };
    if (value.kind() != Value::Kind::Unsigned && value.kind() != Value::Kind::Signed) {
        return invalid_type(value, type_name());
    }
    const bool fits = value.kind() == Value::Kind::Unsigned ? *value.as_u64() <= max : *value.as_i64() >= min;
    if (!fits) return invalid_value(value, type_name());
    return {};
}

ReadResult check_length(const Value& value, std::size_t count, std::string_view expected_prefix) {
    const auto expected = [&] { return fmt::format("{} {}", expected_prefix, count); };
    const auto* elements = value.as_array();
    if (!elements) return invalid_type(value, expected());
    if (elements->size() < count) return invalid_length(elements->size(), expected());
    if (elements->size() > count) return too_many_elements(elements->size(), count);
    return {};
}

} // namespace veldra::detail
