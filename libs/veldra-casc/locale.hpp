#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldra::casc {

constexpr std::string_view default_locale = "enUS";

/// The bit that the root table uses for a locale name such as "deDE". Letter case counts.
std::optional<std::uint32_t> locale_flag(std::string_view name);

/// The installed text locale named in the Tags cell of a `.build.info` row.
std::optional<std::string> locale_from_tags(std::string_view tags);

} // namespace veldra::casc
