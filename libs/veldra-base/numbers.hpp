#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace veldra {

/// Truncates towards zero and stops at the ends of `To`; NaN gives 0. A plain cast is undefined in those cases.
template <std::integral To, std::floating_point From>
constexpr To saturate_cast(From value) {
    using Limits = std::numeric_limits<To>;
    if (std::isnan(value)) return 0;
    if (value <= static_cast<From>(Limits::min())) return Limits::min();
    if (value >= static_cast<From>(Limits::max())) return Limits::max();
    return static_cast<To>(value);
}

/// The nearest float, as IEEE rounding gives it: beyond the float's range that is the largest float or an infinity,
/// where a plain cast is undefined.
constexpr float nearest_float(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two, where rounding turns to infinity.
    constexpr double overflow = largest + 0x1p103;
    if (std::isnan(value) || (value <= largest && value >= -largest)) return static_cast<float>(value);
    const float end = value < overflow && value > -overflow ? std::numeric_limits<float>::max()
                                                            : std::numeric_limits<float>::infinity();
    return value < 0 ? -end : end;
}

/// Stops at the ends of `To` instead of wrapping.
template <std::integral To, std::integral From>
constexpr To saturate_cast(From value) {
    if (std::in_range<To>(value)) return static_cast<To>(value);
    return std::cmp_less(value, 0) ? std::numeric_limits<To>::min() : std::numeric_limits<To>::max();
}

/// Rounds halves away from zero, then saturates.
template <std::integral To, std::floating_point From>
To round_to(From value) {
    return saturate_cast<To>(std::round(value));
}

template <std::integral To, std::floating_point From>
To floor_to(From value) {
    return saturate_cast<To>(std::floor(value));
}

template <std::integral To, std::floating_point From>
To ceil_to(From value) {
    return saturate_cast<To>(std::ceil(value));
}

template <std::integral T>
constexpr T saturating_add(T a, std::type_identity_t<T> b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T saturating_sub(T a, std::type_identity_t<T> b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

template <std::integral T>
constexpr std::optional<T> checked_mul(T a, std::type_identity_t<T> b) {
    T product{};
    return __builtin_mul_overflow(a, b, &product) ? std::nullopt : std::optional(product);
}

template <std::unsigned_integral T>
constexpr T saturating_mul(T a, std::type_identity_t<T> b) {
    return checked_mul(a, b).value_or(std::numeric_limits<T>::max());
}

/// The quotient rounded up.
template <std::unsigned_integral T>
constexpr T div_ceil(T value, std::type_identity_t<T> divisor) {
    return static_cast<T>(value / divisor + (value % divisor != 0 ? 1 : 0));
}

/// The smaller of the two; when one is NaN, the other.
template <std::floating_point T>
constexpr T min_num(T a, std::type_identity_t<T> b) {
    return b < a || std::isnan(a) ? b : a;
}

/// The larger of the two; when one is NaN, the other.
template <std::floating_point T>
constexpr T max_num(T a, std::type_identity_t<T> b) {
    return b > a || std::isnan(a) ? b : a;
}

/// The IEEE 754 total order: -NaN, the negative numbers, -0, +0, the positive numbers, NaN.
constexpr std::strong_ordering total_order(float a, float b) {
    const auto rank = [](float value) {
        const auto bits = std::bit_cast<std::int32_t>(value);
        return bits < 0 ? bits ^ std::numeric_limits<std::int32_t>::max() : bits;
    };
    return rank(a) <=> rank(b);
}

constexpr std::strong_ordering total_order(double a, double b) {
    const auto rank = [](double value) {
        const auto bits = std::bit_cast<std::int64_t>(value);
        return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
    };
    return rank(a) <=> rank(b);
}

/// A comparison that is safe to sort by even when a NaN is among the values.
inline constexpr auto total_less = [](std::floating_point auto a, decltype(a) b) { return total_order(a, b) < 0; };

/// An optional sign and digits, and nothing else: no blanks, no prefix, no overflow, no "-" for an unsigned type.
template <std::integral T>
std::optional<T> parse_number(std::string_view text, int base = 10) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc{} && end == last ? std::optional(value) : std::nullopt;
}

/// A decimal number with optional sign and exponent, or "inf", "infinity" or "nan" in any case, and nothing else.
/// A number beyond the type's range gives infinity or zero. For `float` and `double`.
template <std::floating_point T>
std::optional<T> parse_number(std::string_view text);

} // namespace veldra
