/*
 * Turns decimal text into a float or double with std::from_chars, which leaves the value unset
 * when a number is out of range; the text itself then decides between infinity and zero.
 */
#include "veldra-base/numbers.hpp"

#include <algorithm>

namespace veldra {
namespace {

/// For a well-formed number that is out of range: whether it is too large, as against too small.
bool is_huge(std::string_view number) {
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    const std::string_view exponent = number.substr(std::min(mantissa.size() + 1, number.size()));
    // Only the sign of the estimate counts: "1e400" gives 1 - 0 + 400, so huge, while "0.001e-400"
    // gives 1 - 4 - 400, so tiny.
    const auto point = static_cast<std::int64_t>(std::min(mantissa.find('.'), mantissa.size()));
    const auto first_digit = static_cast<std::int64_t>(mantissa.find_first_of("123456789"));
    const auto power = exponent.empty() ? 0 : parse_number<std::int32_t>(exponent);
    // An exponent too long for 32 bits leaves no power, and its sign alone decides.
    return power ? point - first_digit + *power > 0 : !exponent.starts_with('-');
}

} // namespace

template <std::floating_point T>
std::optional<T> parse_number(std::string_view text) {
    // from_chars takes no plus. In "+-5" it stays, so that the text is refused.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The standard reader also takes "nan(anything)".
    if (error == std::errc::invalid_argument || end != last || text.ends_with(')')) return std::nullopt;
    if (error == std::errc{}) return value;
    const T magnitude = is_huge(text) ? std::numeric_limits<T>::infinity() : T{0};
    return text.starts_with('-') ? -magnitude : magnitude;
}

template std::optional<float> parse_number<float>(std::string_view);
template std::optional<double> parse_number<double>(std::string_view);

} // namespace veldra
