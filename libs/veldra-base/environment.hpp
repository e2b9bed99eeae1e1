#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "veldra-base/numbers.hpp"

// The one way to read environment switches. Safe from any thread.

namespace veldra {

/// The variable's value; an empty value counts as set.
std::optional<std::string> env_text(std::string_view name);

/// Whether the variable is present, whatever its value.
bool env_is_set(std::string_view name);

/// Nothing when the variable is absent or is not, as a whole, such a number.
template <class T>
std::optional<T> env_number(std::string_view name) {
    const auto text = env_text(name);
    return text ? parse_number<T>(*text) : std::nullopt;
}

/// Makes the accessors above see `value` (or no such variable) without touching the real environment, which is not
/// safe to change once threads run. Child processes do not see it.
void override_env(std::string_view name, std::optional<std::string> value);

} // namespace veldra
