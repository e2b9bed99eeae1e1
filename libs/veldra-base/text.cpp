/*
 * Implements the UTF-8 helpers on top of ICU. Forward scans go through decode_next, which moves an
 * offset and reports invalid bytes as a negative value; next_char turns that into U+FFFD. Cuts
 * from the back use char_start to find a character's first byte. The splitting functions for given
 * separators meet in split_at, and replace_all is a split followed by a join. Functions that
 * return views copy nothing, so the caller's text must outlive the result.
 */
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace veldra {
namespace {

constexpr std::size_t npos = std::string_view::npos;

/// Negative for an invalid sequence, of which the longest valid beginning is skipped.
UChar32 decode_next(std::string_view text, std::size_t& offset) {
    // The macro reads the byte at `offset` unchecked, so `offset` must be below the size. It
    // consumes at least one byte even when the sequence is invalid, which is what ends the loops
    // built on this function.
    UChar32 character = 0;
    // ICU's macro steps `offset` in its own conditions.
    U8_NEXT(text.data(), offset, text.size(), character); // NOLINT(bugprone-inc-dec-in-conditions)
    return character;
}

/// Where the character that holds the byte at `offset` begins.
std::size_t char_start(std::string_view text, std::size_t offset) {
    // Steps back over trail bytes without validating them. In "aä🙂", offset 6 leads back to 3,
    // where the emoji starts.
    while (offset > 0 && U8_IS_TRAIL(text[offset]))
        --offset;
    return offset;
}

template <class Convert>
std::string convert_case(std::string_view text, Convert convert) {
    constexpr const char* root_locale = "";
    std::string converted;
    icu::StringByteSink<std::string> sink(&converted);
    // Must start as success, because ICU functions return at once when handed a failed status.
    UErrorCode status = U_ZERO_ERROR;
    convert(root_locale, 0, icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())), sink, nullptr,
            status);
    // A failure is not reported: the caller gets the text unchanged, and partial output is
    // dropped.
    return U_SUCCESS(status) ? converted : std::string(text);
}

std::optional<TextPair> split_at(std::string_view text, std::size_t at, std::size_t separator_size) {
    // Takes the result of a find as it is, so callers need no check of their own. For "k=v" with
    // `at` 1 and size 1 the halves are "k" and "v".
    if (at == npos) return std::nullopt;
    return TextPair{text.substr(0, at), text.substr(at + separator_size)};
}

} // namespace

bool is_utf8(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        if (decode_next(text, offset) < 0) return false;
    }
    return true;
}

std::string lossy_utf8(std::string_view text) {
    // Valid text is only copied. Otherwise decoding puts U+FFFD where sequences are invalid, and
    // encoding writes it out.
    return is_utf8(text) ? std::string(text) : encode_utf8(decode_utf8(text));
}

char32_t next_char(std::string_view text, std::size_t& offset) {
    const UChar32 character = decode_next(text, offset);
    // The sign must be tested before the cast, as char32_t is unsigned.
    return character < 0 ? replacement_character : static_cast<char32_t>(character);
}

void append_char(std::string& text, char32_t character) {
    // U8_APPEND_UNSAFE checks nothing, so surrogates and values above U+10FFFF are replaced first;
    // what remains fits the four-byte buffer.
    if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = replacement_character;
    std::array<char, U8_MAX_LENGTH> units{};
    std::size_t length = 0;
    U8_APPEND_UNSAFE(units, length, character);
    text.append(units.data(), length);
}

std::u32string decode_utf8(std::string_view text) {
    std::u32string characters;
    for (std::size_t offset = 0; offset < text.size();)
        characters += next_char(text, offset);
    return characters;
}

std::string encode_utf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters)
        append_char(text, character);
    return text;
}

std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    // An invalid sequence counts as one character, which agrees with the length of decode_utf8.
    for (std::size_t offset = 0; offset < text.size(); ++count)
        decode_next(text, offset);
    return count;
}

std::string_view first_chars(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count)
        decode_next(text, end);
    return text.substr(0, end);
}

std::string_view first_bytes(std::string_view text, std::size_t count) {
    // The first test also guarantees that a byte exists at `count` for char_start to look at. Two
    // bytes of "aä" would split the "ä", so only "a" is returned.
    return count >= text.size() ? text : text.substr(0, char_start(text, count));
}

void pop_char(std::string& text) {
    // On an empty string, size() - 1 would wrap around to a huge offset.
    if (!text.empty()) text.resize(char_start(text, text.size() - 1));
}

bool is_white_space(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character)) != 0;
}

bool is_control(char32_t character) {
    return u_charType(static_cast<UChar32>(character)) == U_CONTROL_CHAR;
}

bool is_alphabetic(char32_t character) {
    return u_isUAlphabetic(static_cast<UChar32>(character)) != 0;
}

bool is_alphanumeric(char32_t character) {
    // The mask covers every number category, not just decimal digits, so "½" counts too.
    return is_alphabetic(character) || (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_N_MASK) != 0;
}

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    // The call picks the char overload from the header. Bytes outside A to Z stay as they are, so
    // multi-byte characters are not damaged.
    for (char& c : lower)
        c = ascii_lower(c);
    return lower;
}

std::string ascii_upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = ascii_upper(c);
    return upper;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
    // Texts of different length are unequal, and non-ASCII characters must match byte for byte:
    // "Ä" differs from "ä".
    return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::string to_upper(std::string_view text) {
    // The ICU function is overloaded, so its name alone could not be passed as a template
    // argument. Arguments are handed on as lvalues, so the sink and the status are still written
    // through.
    return convert_case(text, [](auto&&... arguments) { icu::CaseMap::utf8ToUpper(arguments...); });
}

std::string to_lower(std::string_view text) {
    return convert_case(text, [](auto&&... arguments) { icu::CaseMap::utf8ToLower(arguments...); });
}

std::string_view trim(std::string_view text) {
    return trim_end(trim_start(text));
}

std::string_view trim_start(std::string_view text) {
    std::size_t start = 0;
    // `next` runs one character ahead; `start` follows only once that character has proved to be
    // white space.
    for (std::size_t next = 0; next < text.size() && is_white_space(next_char(text, next));)
        start = next;
    return text.substr(start);
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        const std::size_t start = char_start(text, text.size() - 1);
        std::size_t end = start;
        // In malformed text the character found may end before the last byte. For a space followed
        // by a stray 0x80, `end` is 1 and the size 2, so nothing is trimmed.
        if (!is_white_space(next_char(text, end)) || end != text.size()) break;
        text = text.substr(0, start);
    }
    return text;
}

std::string_view trim(std::string_view text, std::string_view characters) {
    return trim_end(trim_start(text, characters), characters);
}

std::string_view trim_start(std::string_view text, std::string_view characters) {
    // When every byte is trimmed the search gives npos, for which substr would throw; the minimum
    // turns it into an empty result.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view trim_end(std::string_view text, std::string_view characters) {
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(0, last == npos ? 0 : last + 1);
}

std::optional<std::string_view> strip_prefix(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return std::nullopt;
    return text.substr(prefix.size());
}

std::optional<std::string_view> strip_suffix(std::string_view text, std::string_view suffix) {
    if (!text.ends_with(suffix)) return std::nullopt;
    return text.substr(0, text.size() - suffix.size());
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    // The view points at a local parameter, which is fine because the pieces refer to `text`, not
    // to the separator.
    return split(text, std::string_view(&separator, 1));
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    while (const auto halves = split_once(text, separator)) {
        pieces.push_back(halves->first);
        text = halves->second;
    }
    // What follows the last separator is added even when empty, so "a|" gives "a" and an empty
    // piece.
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> words;
    for (text = trim_start(text); !text.empty();) {
        // `text` starts with a non-space here, so each word has at least one character and the
        // loop advances. `end` stays before the white space that `next` has already passed.
        std::size_t end = 0;
        for (std::size_t next = 0; next < text.size() && !is_white_space(next_char(text, next));)
            end = next;
        words.push_back(text.substr(0, end));
        text = trim_start(text.substr(end));
    }
    return words;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (const auto halves = split_once(text, '\n')) {
        // One "\r" is removed, and only before a "\n"; a last line without a line end keeps its
        // own.
        lines.push_back(strip_suffix(halves->first, "\r").value_or(halves->first));
        text = halves->second;
    }
    if (!text.empty()) lines.push_back(text);
    return lines;
}

std::optional<TextPair> split_once(std::string_view text, char separator) {
    return split_at(text, text.find(separator), 1);
}

std::optional<TextPair> split_once(std::string_view text, std::string_view separator) {
    // An empty separator would be found at 0 and leave the rest unchanged, so split would never
    // finish. Treated as not found, it yields the whole text as one piece.
    return split_at(text, separator.empty() ? npos : text.find(separator), separator.size());
}

std::optional<TextPair> rsplit_once(std::string_view text, char separator) {
    return split_at(text, text.rfind(separator), 1);
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // Inserted text is not searched again: replacing "XX" by "X" in "XXX" gives "XX".
    return join(split(text, from), to);
}

} // namespace veldra
