/*
 * Turns hexadecimal text into a 16-byte key, or words the reason why it cannot. Blanks are trimmed
 * first, so a reported position counts from the first digit.
 */
#include "veldra-casc/key.hpp"

#include "veldra-base/bytes.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace veldra::casc {

CascResult<Key> parse_key(std::string_view text) {
    const std::string_view digits = trim(text);
    const auto bytes = from_hex(digits);
    if (!bytes) return malformed(fmt::format("invalid hex '{}': {}", text, describe_hex_fault(digits)));
    const auto key = read_at<Key>(*bytes, 0);
    // 30 digits make 15 bytes and fail here; 34 make 17, of which the last is ignored.
    if (!key) return malformed(fmt::format("hex key too short: '{}'", text));
    return *key;
}

std::string describe_hex_fault(std::string_view digits) {
    // Length is judged first: "abz" is reported as odd, not for its `z`.
    if (digits.size() % 2 != 0) return "Odd number of digits";
    const auto bad = std::ranges::find_if_not(digits, is_ascii_hex_digit);
    if (bad == digits.end()) return "Invalid string length";
    const auto position = static_cast<std::size_t>(bad - digits.begin());
    return fmt::format("Invalid character '{}' at position {}", first_chars(digits.substr(position), 1), position);
}

} // namespace veldra::casc
