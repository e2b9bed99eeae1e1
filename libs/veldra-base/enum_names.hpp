#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace veldra {

/// One name of an enumerator. An enumeration gets its names from a function beside it:
///
///     constexpr auto enum_names(Mode) {
///         return std::to_array<EnumName<Mode>>({{Mode::Solo, "Solo"}, {Mode::Endlos, "Endlos"}, {Mode::Endlos,
///         "Hardcore"}});
///     }
///
/// The first name of an enumerator is the one written; later ones are aliases that are only read.
template <class Enum>
struct EnumName {
    Enum value;
    std::string_view name;
};

template <class Enum>
concept NamedEnum = std::is_enum_v<Enum> && requires(Enum value) { enum_names(value); };

/// Empty for a value without a name.
template <NamedEnum Enum>
constexpr std::string_view enum_name(Enum value) {
    for (const auto& entry : enum_names(value)) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

template <NamedEnum Enum>
constexpr std::optional<Enum> enum_from_name(std::string_view name) {
    for (const auto& entry : enum_names(Enum{})) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

} // namespace veldra
