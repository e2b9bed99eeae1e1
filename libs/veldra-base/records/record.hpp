#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ranges>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

#include <glm/fwd.hpp>

#include "veldra-base/enum_names.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/records/record_table.hpp"

// A record declares its fields once, and reading and writing as JSON (json.hpp) and TOML (toml.hpp) follow:
//
//     struct PieceFile {
//         std::uint32_t fdid = 0;
//         std::string collision = "mesh";
//
//         static Record<PieceFile> record(); // best defined in the source file
//     };
//
//     Record<PieceFile> PieceFile::record() {
//         return {"PieceFile", {field<&PieceFile::fdid>("fdid"),
//         field<&PieceFile::collision>("collision").defaulted()}};
//     }
//
// A type whose header should stay light can have a function `Record<T> record_of(const T*)` in its namespace instead.
//
// Fields are written in the table's order, and read from an object or, by position, from an array. A field is required
// unless it is an optional or `defaulted`; an unknown key is skipped; a known key given twice fails.
//
// A field can be a bool, number, string, `Value`, enumeration (by name with `enum_names`, else by number), optional,
// vector, set, map (keyed by text, integer or named enumeration), array, pair, tuple, GLM vector, record or variant
// (see `VariantForm`). Any other type joins in with two functions beside it:
//
//     ReadResult custom_read(const Value& value, T& target);
//     Value custom_write(const T& source);

namespace veldra {

/// Reads `value` over a default `target`, which after a failure holds nothing of use.
template <class T>
ReadResult read_value(const Value& value, T& target);

template <class T>
Value to_value(const T& source);

template <class T>
std::expected<T, ReadError> from_value(const Value& value) {
    T target{};
    if (auto read = read_value(value, target); !read) return ReadFailure(std::move(read.error()));
    return target;
}

/// One row of a record's table; made by `field`.
template <class Owner>
struct Field {
    /// When the key is missing, the member keeps its initial value.
    [[nodiscard]] Field defaulted() && {
        entry.when_missing = detail::WhenMissing::KeepDefault;
        return *this;
    }

    /// As `defaulted`, and the key is not written while the member has its initial value.
    [[nodiscard]] Field omit_default() && {
        entry.omit_default = true;
        return std::move(*this).defaulted();
    }

    /// A second name that is only read.
    [[nodiscard]] Field alias(std::string_view name) && {
        entry.alias = name;
        return *this;
    }

    detail::FieldEntry entry;
};

template <class Owner>
struct Record {
    /// `name` appears in error texts.
    Record(std::string_view name, std::initializer_list<Field<Owner>> fields) : table{name, {}} {
        for (const Field<Owner>& row : fields)
            table.fields.push_back(row.entry);
    }

    [[nodiscard]] Record all_defaulted() && {
        for (auto& entry : table.fields)
            entry.when_missing = detail::WhenMissing::KeepDefault;
        return std::move(*this);
    }

    /// An unknown key fails.
    [[nodiscard]] Record deny_unknown() && {
        table.deny_unknown = true;
        return std::move(*this);
    }

    /// Written and read only as an array of the fields.
    [[nodiscard]] Record as_array() && {
        table.shape = detail::RecordShape::Array;
        return std::move(*this);
    }

    /// Written and read as its one field, with nothing around it.
    [[nodiscard]] Record bare() && {
        table.shape = detail::RecordShape::Bare;
        return std::move(*this);
    }

    detail::RecordTable table;
};

/// How a `std::variant` names its alternative. Each alternative is a record or an empty struct, and has a
/// `static constexpr std::string_view wire_name`; a function beside them gives the form:
///
///     constexpr VariantForm variant_form(const Message*) { return {"Message", "t"}; }
struct VariantForm {
    /// For error texts.
    std::string_view name;
    /// With a key: {"t":"Name","a":1}. Without: {"Name":{"a":1}}, or "Name" for an empty struct.
    std::string_view tag_key{};
};

namespace detail {

template <class T, template <class...> class Template>
inline constexpr bool is_instance = false;
template <template <class...> class Template, class... Args>
inline constexpr bool is_instance<Template<Args...>, Template> = true;

/// The element count of a `std::array` or a GLM vector.
template <class T>
inline constexpr std::optional<std::size_t> fixed_length = std::nullopt;
template <class T, std::size_t Length>
inline constexpr std::optional<std::size_t> fixed_length<std::array<T, Length>> = Length;
template <glm::length_t Length, class T, glm::qualifier Precision>
inline constexpr std::optional<std::size_t> fixed_length<glm::vec<Length, T, Precision>> = Length;

template <class T>
concept HasRecord = requires { T::record(); } || requires(const T* type) { record_of(type); };

template <class Owner, class Member>
Owner owner_of(Member Owner::*);

/// Never destroyed, like `to_value`'s defaults: a detached thread may still read or write a record while the process
/// ends.
template <HasRecord T>
const RecordTable& table_of() {
    static const RecordTable* const table = [] {
        if constexpr (requires { T::record(); }) {
            return new RecordTable(T::record().table);
        } else {
            return new RecordTable(record_of(static_cast<const T*>(nullptr)).table);
        }
    }();
    return *table;
}

template <class T>
ReadResult read_element(const Value& array, std::size_t index, T& target) {
    if (auto read = read_value((*array.as_array())[index], target); !read)
        return inside(index, std::move(read.error()));
    return {};
}

template <class T>
ReadResult read_scalar(const Value& value, T& target) {
    if constexpr (std::same_as<T, bool>) {
        if (!value.as_bool()) return invalid_type(value, "a boolean");
        target = *value.as_bool();
    } else if constexpr (std::integral<T>) {
        using Limits = std::numeric_limits<T>;
        if (auto checked = check_integer(value, Limits::min(), Limits::max()); !checked) return checked;
        target = value.as_u64() ? static_cast<T>(*value.as_u64()) : static_cast<T>(*value.as_i64());
    } else if constexpr (std::floating_point<T>) {
        if (!value.as_f64()) return invalid_type(value, std::same_as<T, float> ? "f32" : "f64");
        // A number beyond a float's range becomes its largest or infinity, never an undefined conversion.
        if constexpr (std::same_as<T, float>)
            target = nearest_float(*value.as_f64());
        else
            target = static_cast<T>(*value.as_f64());
    } else {
        if (!value.as_text()) return invalid_type(value, "a string");
        target = *value.as_text();
    }
    return {};
}

template <class Enum>
ReadResult read_enum(const Value& value, Enum& target) {
    if constexpr (NamedEnum<Enum>) {
        const auto name = read_enumerator_name(value);
        if (!name) return ReadFailure(name.error());
        const auto found = enum_from_name<Enum>(*name);
        if (!found) {
            std::vector<std::string_view> known;
            for (const auto& entry : enum_names(target))
                known.push_back(entry.name);
            return unknown_variant(*name, known);
        }
        target = *found;
        return {};
    } else {
        std::underlying_type_t<Enum> number{};
        ReadResult read = read_scalar(value, number);
        target = static_cast<Enum>(number);
        return read;
    }
}

template <class T>
ReadResult read_fixed(const Value& value, T& target) {
    ReadResult result =
        check_length(value, *fixed_length<T>, std::ranges::range<T> ? "an array of length" : "a sequence of length");
    for (unsigned i = 0; result && i < *fixed_length<T>; ++i)
        result = read_element(value, i, target[i]);
    return result;
}

template <class Tuple>
ReadResult read_tuple(const Value& value, Tuple& target) {
    ReadResult result = check_length(value, std::tuple_size_v<Tuple>, "a tuple of size");
    std::size_t index = 0;
    const auto read_next = [&](auto& element) {
        if (result) result = read_element(value, index++, element);
    };
    std::apply([&](auto&... elements) { (read_next(elements), ...); }, target);
    return result;
}

template <class List>
ReadResult read_list(const Value& value, List& target) {
    if (!value.as_array()) return invalid_type(value, "a sequence");
    target.clear();
    for (std::size_t i = 0; i < value.as_array()->size(); ++i) {
        typename List::value_type element{};
        if (auto read = read_element(value, i, element); !read) return read;
        target.insert(target.end(), std::move(element));
    }
    return {};
}

template <class Key>
ReadResult read_key(const std::string& name, Key& key) {
    if constexpr (std::integral<Key> || (std::is_enum_v<Key> && !NamedEnum<Key>)) {
        if (const auto number = parse_number<std::uint64_t>(name)) return read_value(*number, key);
        if (const auto number = parse_number<std::int64_t>(name)) return read_value(*number, key);
    }
    return read_value(name, key);
}

template <class Map>
ReadResult read_map(const Value& value, Map& target) {
    if (!value.as_object()) return invalid_type(value, "a map");
    target.clear();
    for (const auto& [name, member] : *value.as_object()) {
        typename Map::key_type key{};
        ReadResult read = read_key(name, key);
        if (read) read = read_value(member, target[std::move(key)]);
        if (!read) return inside(name, std::move(read.error()));
    }
    return {};
}

template <class Map>
Value write_map(const Map& source) {
    Value::Object members;
    for (const auto& [key, mapped] : source) {
        const Value name = to_value(key);
        members.emplace_back(name.as_text()  ? std::string(*name.as_text())
                             : name.as_u64() ? std::to_string(*name.as_u64())
                                             : std::to_string(name.as_i64().value()),
                             to_value(mapped));
    }
    // A hash map's own order would change from save to save.
    if constexpr (requires { typename Map::hasher; }) std::ranges::sort(members, {}, &Value::Member::first);
    return members;
}

template <class Alternative, class Variant>
ReadResult read_alternative(const Value& payload, Variant& target) {
    [[maybe_unused]] auto& alternative = target.template emplace<Alternative>();
    if constexpr (HasRecord<Alternative> || !std::is_empty_v<Alternative>) {
        return read_value(payload, alternative);
    } else if (payload.as_array() && !payload.as_array()->empty()) {
        return too_many_elements(payload.as_array()->size(), 0);
    }
    return {};
}

template <class... Alternatives>
ReadResult read_variant(const Value& value, std::variant<Alternatives...>& target) {
    static constexpr std::array<std::string_view, sizeof...(Alternatives)> names{Alternatives::wire_name...};
    static constexpr std::array readers{&read_alternative<Alternatives, std::variant<Alternatives...>>...};
    const VariantForm form = variant_form(&target);
    const auto tagged = take_tag(value, form.name, form.tag_key, names);
    if (!tagged) return ReadFailure(tagged.error());
    return readers[tagged->index](tagged->payload, target);
}

template <class Variant>
Value write_variant(const Variant& source) {
    const auto write = [key = variant_form(&source).tag_key]<class T>([[maybe_unused]] const T& alternative) {
        if constexpr (HasRecord<T> || !std::is_empty_v<T>) {
            return put_tag(key, T::wire_name, to_value(alternative));
        } else {
            return put_tag(key, T::wire_name, std::nullopt);
        }
    };
    return std::visit(write, source);
}

} // namespace detail

/// The row for the data member `Member`, under the key `name`.
template <auto Member>
auto field(std::string_view name) {
    using Owner = decltype(detail::owner_of(Member));
    using Type = std::remove_cvref_t<decltype(std::declval<Owner&>().*Member)>;
    return Field<Owner>{{
        .name = name,
        .read = [](const Value& value, void* owner) { return read_value(value, static_cast<Owner*>(owner)->*Member); },
        .write = [](const void* owner) { return to_value(static_cast<const Owner*>(owner)->*Member); },
        .when_missing =
            detail::is_instance<Type, std::optional> ? detail::WhenMissing::StayEmpty : detail::WhenMissing::Fail,
    }};
}

template <class T>
ReadResult read_value(const Value& value, T& target) {
    if constexpr (requires { custom_read(value, target); }) {
        return custom_read(value, target);
    } else if constexpr (detail::HasRecord<T>) {
        target = T{};
        return detail::read_record(detail::table_of<T>(), value, &target);
    } else if constexpr (std::same_as<T, Value>) {
        target = value;
        target.sort_members();
        return {};
    } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, std::string>) {
        return detail::read_scalar(value, target);
    } else if constexpr (std::is_enum_v<T>) {
        return detail::read_enum(value, target);
    } else if constexpr (detail::is_instance<T, std::optional>) {
        target.reset();
        return value.is_null() ? ReadResult() : read_value(value, target.emplace());
    } else if constexpr (detail::is_instance<T, std::variant>) {
        return detail::read_variant(value, target);
    } else if constexpr (detail::fixed_length<T>.has_value()) {
        return detail::read_fixed(value, target);
    } else if constexpr (requires { typename T::mapped_type; }) {
        return detail::read_map(value, target);
    } else if constexpr (std::ranges::range<T>) {
        return detail::read_list(value, target);
    } else {
        return detail::read_tuple(value, target);
    }
}

template <class T>
Value to_value(const T& source) {
    if constexpr (requires { custom_write(source); }) {
        return custom_write(source);
    } else if constexpr (detail::HasRecord<T>) {
        static const T* const defaults = new T{};
        return detail::write_record(detail::table_of<T>(), &source, defaults);
    } else if constexpr (std::same_as<T, Value> || std::is_arithmetic_v<T> ||
                         std::convertible_to<T, std::string_view>) {
        return source;
    } else if constexpr (NamedEnum<T>) {
        return enum_name(source);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_underlying(source);
    } else if constexpr (detail::is_instance<T, std::optional>) {
        return source ? to_value(*source) : Value();
    } else if constexpr (detail::is_instance<T, std::variant>) {
        return detail::write_variant(source);
    } else if constexpr (requires { typename T::mapped_type; }) {
        return detail::write_map(source);
    } else if constexpr (std::ranges::range<T>) {
        Value::Array elements;
        for (const auto& element : source)
            elements.push_back(to_value(element));
        return elements;
    } else if constexpr (detail::fixed_length<T>.has_value()) {
        Value::Array elements;
        for (glm::length_t i = 0; i < T::length(); ++i)
            elements.push_back(to_value(source[i]));
        return elements;
    } else {
        return std::apply([](const auto&... elements) { return Value::Array{to_value(elements)...}; }, source);
    }
}

} // namespace veldra
