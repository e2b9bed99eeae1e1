#include "veldra-base/records/string_literal.hpp"

#include <fmt/format.h>

#include "veldra-base/text.hpp"

namespace veldra::detail {

void append_string_literal(std::string& output, std::string_view text) {
    constexpr std::string_view escaped = "\"\\\b\f\n\r\t";
    constexpr std::string_view escape_letters = "\"\\bfnrt";
    constexpr char delete_character = 0x7F;

    output += '"';
    for (const char c : lossy_utf8(text)) {
        if (const std::size_t index = escaped.find(c); index != std::string_view::npos) {
            output += {'\\', escape_letters[index]};
        } else if (static_cast<unsigned char>(c) < ' ' || c == delete_character) {
            output += fmt::format("\\u{:04x}", int{c});
        } else {
            output += c;
        }
    }
    output += '"';
}

} // namespace veldra::detail
