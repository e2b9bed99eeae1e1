#pragma once

#include <string>
#include <string_view>

namespace veldra::os {

/// Windows hands a program one line instead of a list. This gives the text that its runtime reads back as exactly
/// `argument`: backslashes are literal except before a quote. Portable, so that it is tested everywhere.
inline std::string quote_windows_argument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '"') text.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        text += c;
    }
    return text.append(backslashes, '\\') + '"';
}

} // namespace veldra::os
