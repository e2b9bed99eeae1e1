/*
 * Turns floating-point numbers, durations and strings into text. A number is split into sign,
 * significant digits and decimal exponent, and its digits are then laid out again, either always
 * in positional form or, for the pointed form, with an exponent for very small and very large
 * values. Durations are scaled to a unit first and then use the plain form, unless a number of
 * decimals is given. Quoting goes through the text one decoded character at a time.
 */
#include "veldra-base/value_text.hpp"

#include <array>
#include <charconv>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

namespace veldra {
namespace {

/// A finite value as its shortest significant digits and the power of ten of the first one.
struct Decimal {
    std::string sign;
    std::string digits;
    int exponent = 0;
};

template <std::floating_point T>
Decimal shortest_decimal(T value) {
    // A double's shortest scientific form takes at most 23 characters without its sign, so this
    // always has room.
    std::array<char, 32> buffer{};
    const char* end = std::to_chars(buffer.begin(), buffer.end(), std::abs(value), std::chars_format::scientific).ptr;
    // 12.5 is written as "1.25e+01", which gives the digits "125" and the exponent 1.
    const auto [mantissa, exponent] = *split_once(std::string_view(buffer.data(), end), 'e');
    return {std::signbit(value) ? "-" : "", replace_all(mantissa, ".", ""), *parse_number<int>(exponent)};
}

std::string positional(Decimal decimal) {
    auto& [sign, digits, exponent] = decimal;
    // 0.05 has the digits "5" and the exponent -2, so one zero goes between the point and the
    // digits.
    if (exponent < 0) return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole_digits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() > whole_digits) return sign + digits.insert(whole_digits, 1, '.');
    // Zeros fill the places up to the units: 1500 has the digits "15" and the exponent 3, so it
    // needs four places.
    digits.resize(whole_digits, '0');
    return sign + digits;
}

template <std::floating_point T>
std::string plain_text(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return positional(shortest_decimal(value));
}

template <std::floating_point T>
std::string pointed_text(T value) {
    if (!std::isfinite(value)) return plain_text(value);
    Decimal decimal = shortest_decimal(value);
    if (decimal.exponent < -4 || decimal.exponent >= 16) {
        // With the exponent set to 0, the first digit lands in the units place: 1.5e-7 gives
        // "1.5", then "e-7".
        const int exponent = std::exchange(decimal.exponent, 0);
        return fmt::format("{}e{}", positional(decimal), exponent);
    }
    const std::string text = positional(decimal);
    return text.contains('.') ? text : text + ".0";
}

bool is_printable(char32_t character) {
    // The plain space belongs to the separators (Z), which are otherwise escaped, so it is let
    // through by itself.
    return character == ' ' || (U_GET_GC_MASK(static_cast<UChar32>(character)) & (U_GC_C_MASK | U_GC_Z_MASK)) == 0;
}

void append_escaped(std::string& text, char32_t character) {
    switch (character) {
    case '"': text += "\\\""; break;
    case '\\': text += "\\\\"; break;
    case '\n': text += "\\n"; break;
    case '\r': text += "\\r"; break;
    case '\t': text += "\\t"; break;
    case '\0': text += "\\0"; break;
    default:
        if (is_printable(character)) {
            append_char(text, character);
        } else {
            text += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(character));
        }
    }
}

} // namespace

std::string float_text(float value) {
    return plain_text(value);
}

std::string float_text(double value) {
    return plain_text(value);
}

std::string float_text_with_point(float value) {
    return pointed_text(value);
}

std::string float_text_with_point(double value) {
    return pointed_text(value);
}

std::string duration_text(std::chrono::nanoseconds duration, std::optional<int> decimals) {
    struct Unit {
        double nanoseconds;
        std::string_view suffix;
    };
    static constexpr std::array<Unit, 4> units{{{1e9, "s"}, {1e6, "ms"}, {1e3, "µs"}, {1.0, "ns"}}};

    const auto count = static_cast<double>(duration.count());
    // The search leaves out the last unit, so whatever reaches none of the others, zero included,
    // is given in "ns".
    const Unit& unit =
        *std::find_if(units.begin(), units.end() - 1, [&](const Unit& u) { return std::abs(count) >= u.nanoseconds; });
    const double amount = count / unit.nanoseconds;
    return (decimals ? fmt::format("{:.{}f}", amount, *decimals) : float_text(amount)).append(unit.suffix);
}

std::string quoted_text(std::string_view text) {
    std::string result = "\"";
    for (std::size_t offset = 0; offset < text.size();)
        append_escaped(result, next_char(text, offset));
    return result + '"';
}

} // namespace veldra
