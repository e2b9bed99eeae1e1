#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Texts are UTF-8. A "character" is a code point, and "white space" is Unicode's. Views point into the argument.

namespace veldra {

inline constexpr char32_t replacement_character = U'\uFFFD';

bool is_utf8(std::string_view text);
/// The text with each invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view text);

/// Decodes the character at `offset`, which must be inside the text, and steps past it. Invalid gives U+FFFD.
char32_t next_char(std::string_view text, std::size_t& offset);
void append_char(std::string& text, char32_t character);
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view characters);

std::size_t char_count(std::string_view text);
/// At most the first `count` characters.
std::string_view first_chars(std::string_view text, std::size_t count);
/// At most the first `count` bytes, never ending inside a character.
std::string_view first_bytes(std::string_view text, std::size_t count);
/// Removes the last character, if there is one.
void pop_char(std::string& text);

bool is_white_space(char32_t character);
bool is_control(char32_t character);
bool is_alphabetic(char32_t character);
bool is_alphanumeric(char32_t character);

constexpr bool is_ascii_digit(char32_t c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_ascii_alphabetic(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_ascii_alphanumeric(char32_t c) {
    return is_ascii_digit(c) || is_ascii_alphabetic(c);
}

constexpr bool is_ascii_hex_digit(char32_t c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

/// Full casing, the same in every locale: "ß" becomes "SS".
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
/// Trims any of the given ASCII characters instead of white space.
std::string_view trim(std::string_view text, std::string_view characters);
std::string_view trim_start(std::string_view text, std::string_view characters);
std::string_view trim_end(std::string_view text, std::string_view characters);

std::optional<std::string_view> strip_prefix(std::string_view text, std::string_view prefix);
std::optional<std::string_view> strip_suffix(std::string_view text, std::string_view suffix);

/// Keeps empty pieces, so there is always at least one.
std::vector<std::string_view> split(std::string_view text, char separator);
std::vector<std::string_view> split(std::string_view text, std::string_view separator);
/// The runs between white space; none is empty.
std::vector<std::string_view> split_white_space(std::string_view text);
/// Lines end at "\n" or "\r\n"; a final line end starts no further line.
std::vector<std::string_view> split_lines(std::string_view text);

using TextPair = std::pair<std::string_view, std::string_view>;
/// What stands before and after the first separator.
std::optional<TextPair> split_once(std::string_view text, char separator);
std::optional<TextPair> split_once(std::string_view text, std::string_view separator);
/// What stands before and after the last separator.
std::optional<TextPair> rsplit_once(std::string_view text, char separator);

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

template <class Texts>
std::string join(const Texts& texts, std::string_view separator) {
    std::string joined;
    std::string_view gap;
    for (const auto& text : texts)
        joined.append(std::exchange(gap, separator)).append(text);
    return joined;
}

} // namespace veldra
