#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace veldra {

/// A named value for a message: `{"name", player.name}`, `{"n", 3}`. Only numbers select plural forms.
struct TextArgument {
    TextArgument(std::string_view name, std::string_view text);
    TextArgument(std::string_view name, float number);
    TextArgument(std::string_view name, double number);

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TextArgument(std::string_view name, T number) : TextArgument(name, static_cast<double>(number)) {}

    TextArgument(const TextArgument&);
    ~TextArgument();

    std::string name;
    /// As it is shown: a number has no digit grouping and no needless fraction.
    std::string text;
    std::optional<double> number;
};

} // namespace veldra
