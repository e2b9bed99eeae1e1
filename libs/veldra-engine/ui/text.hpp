#pragma once

#include "veldra-engine/ui/style.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace veldra {

/// Names one of the program's `Typefaces`. Any enumerator of one enumeration will do: `.role = FontRole::Display`.
/// The default, and any role without a typeface, is the engine's own font.
struct TextRole {
    int number = -1;

    constexpr TextRole() = default;
    template <class Enum>
        requires std::is_enum_v<Enum>
    constexpr TextRole(Enum role) : number(static_cast<int>(role)) {}

    constexpr bool operator==(const TextRole&) const = default;
};

struct TextShadow {
    Vec2 offset{0.0f};
    Color color = Color::transparent;
    /// Pixels of a ring in the shadow's colour round every glyph, besides the offset copy, so that the text reads
    /// over a ground as bright as itself; 0 for none.
    float ring = 0.0f;

    bool operator==(const TextShadow&) const = default;
};

/// Where the lines of a text sit in its node.
enum class TextAlign : std::uint8_t { Left, Center, Right };

/// Where a line may be broken. A line feed always breaks it.
enum class TextWrap : std::uint8_t {
    /// Between words; a word that is too long sticks out.
    Word,
    /// Between words, and inside one that is too long.
    WordOrCharacter,
    Character,
    None,
};

struct TextStyle {
    TextRole role{};
    /// Pixels to the em. A line is 1.2 times as high, also when the text is empty.
    float size = 20.0f;
    Color color = Color::white;
    /// Pixels added after every letter.
    float spacing = 0.0f;
    TextAlign align = TextAlign::Left;
    TextWrap wrap = TextWrap::Word;
    /// Left out, the shadow of the role's typeface.
    std::optional<TextShadow> shadow{};

    bool operator==(const TextStyle&) const = default;
};

/// Component: a text inside a node's padding. Writing the value that it has already costs no shaping or layout.
struct Text {
    using Requires = Required<Style>;

    std::string value{};
    TextStyle style{};

    bool operator==(const Text&) const = default;
};

} // namespace veldra
