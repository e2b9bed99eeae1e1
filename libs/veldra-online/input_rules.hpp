#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What is accepted from the player before it reaches the server.

namespace veldra::online {

/// Leaves out what is easily mistaken: I, L, O, 0 and 1.
inline constexpr std::string_view group_code_alphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t group_code_length = 6;

/// The code in capitals, without white space and hyphens; nothing when what is left is no code.
std::optional<std::string> normalize_group_code(std::string_view typed);

/// Whether the text is 32 hexadecimal digits.
bool is_guest_key(std::string_view text);

/// The name with its white space tidied. It has 2 to 16 characters: Latin-1 letters and digits, of which there must be
/// one, blanks, "-", "." and "_".
std::optional<std::string> check_guest_name(std::string_view typed);

/// "Name#1234" without its number.
constexpr std::string_view short_name(std::string_view name) {
    return name.substr(0, name.find('#'));
}

} // namespace veldra::online
