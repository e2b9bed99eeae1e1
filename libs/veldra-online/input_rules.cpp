/*
 * Checks and tidies what the player types: group codes, guest keys and guest names. The functions
 * are independent of each other and keep no state. The two that tidy return the cleaned text or
 * nothing, so callers should go on with the result and not with what was typed.
 */
#include "veldra-online/input_rules.hpp"

#include <algorithm>

#include "veldra-base/text.hpp"

namespace veldra::online {
namespace {

constexpr std::size_t guest_key_length = 32;
constexpr std::size_t guest_name_shortest = 2;
constexpr std::size_t guest_name_longest = 16;
/// Letters and digits beyond Latin-1 look alike too often to tell players apart.
constexpr char32_t last_name_character = U'\u00FF';

bool is_name_letter(char32_t character) {
    // The bound turns away lookalikes: "é" (U+00E9) can pass, while the Cyrillic "а" (U+0430)
    // cannot.
    return character <= last_name_character && is_alphanumeric(character);
}

bool is_name_mark(char32_t character) {
    return character == U' ' || character == U'-' || character == U'.' || character == U'_';
}

} // namespace

std::optional<std::string> normalize_group_code(std::string_view typed) {
    std::string code;
    for (std::size_t offset = 0; offset < typed.size();) {
        const std::size_t start = offset;
        const char32_t character = next_char(typed, offset);
        if (is_white_space(character) || character == U'-') continue;
        if (character >= U'a' && character <= U'z') {
            code += static_cast<char>(character - U'a' + U'A');
        } else {
            // Copies the whole character, which may be several bytes. Such bytes are not in the
            // alphabet, so the check below rejects them.
            code.append(typed.substr(start, offset - start));
        }
        // The code only ever grows, so a long paste can be given up early.
        if (code.size() > group_code_length) return std::nullopt;
    }
    if (code.size() != group_code_length) return std::nullopt;
    // "abc-d23" has become "ABCD23" and passes, while "abc-d20" fails here on its 0.
    if (!std::ranges::all_of(code, [](char c) { return group_code_alphabet.contains(c); })) return std::nullopt;
    return code;
}

bool is_guest_key(std::string_view text) {
    return text.size() == guest_key_length && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::optional<std::string> check_guest_name(std::string_view typed) {
    std::string name;
    for (const std::string_view word : split_white_space(typed)) {
        if (!name.empty()) name += ' ';
        name.append(word);
    }
    const std::u32string characters = decode_utf8(name);
    // Counts characters, not bytes: "Zoë" has 3, though it takes 4 bytes in UTF-8.
    if (characters.size() < guest_name_shortest || characters.size() > guest_name_longest) return std::nullopt;
    if (!std::ranges::all_of(characters, [](char32_t c) { return is_name_letter(c) || is_name_mark(c); })) {
        return std::nullopt;
    }
    // Marks alone, such as "-.", get through the checks above but make no name.
    if (!std::ranges::any_of(characters, is_name_letter)) return std::nullopt;
    return name;
}

} // namespace veldra::online
