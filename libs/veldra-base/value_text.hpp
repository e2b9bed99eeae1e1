#pragma once

#include <chrono>
#include <concepts>
#include <filesystem>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "veldra-base/enum_names.hpp"
#include "veldra-base/math.hpp"

namespace veldra {

/// The shortest digits that read back as the same value, never with an exponent: "5", "0.1", "NaN", "-inf".
std::string float_text(float value);
std::string float_text(double value);

/// As `float_text`, but a whole number keeps ".0", and below 1e-4 or from 1e16 on there is an exponent: "1.5e-7".
std::string float_text_with_point(float value);
std::string float_text_with_point(double value);

/// In the largest of "s", "ms", "µs" and "ns" that keeps a whole part: "1.50s". Without `decimals`, all that are
/// needed.
std::string duration_text(std::chrono::nanoseconds duration, std::optional<int> decimals = std::nullopt);

/// In double quotes, with quotes, backslashes and unprintable characters escaped.
std::string quoted_text(std::string_view text);

/// "[1, 2.5, 3]"
template <glm::length_t Length>
std::string vector_text(Vec<Length> vector) {
    std::string text = "[";
    for (glm::length_t i = 0; i < Length; ++i)
        text.append(i == 0 ? "" : ", ").append(float_text(vector[i]));
    return text + "]";
}

/// The diagnostic form of a value, for log lines: `Some("a")`, `None`, `[1.0, 2.5]`, `{"Saw": 5}`, `(1, true)`,
/// `Vec3(0.0, 1.0, 0.0)`, an enumerator's name. Another type joins in with a `debug_form(const T&)` beside it.
template <class T>
std::string debug_text(const T& value);

/// "Name(a, b)", for a `debug_form`.
template <class... Members>
std::string debug_tuple(std::string_view name, const Members&... members) {
    std::string text = std::string(name) + "(";
    [[maybe_unused]] std::string_view gap;
    (text.append(std::exchange(gap, ", ")).append(debug_text(members)), ...);
    return text + ")";
}

/// "Name { a: 1, b: 2 }", for a `debug_form`: `DebugRecord("Name").field("a", a).field("b", b).text()`.
class DebugRecord {
public:
    explicit DebugRecord(std::string_view name) : text_(name) {}

    template <class T>
    DebugRecord& field(std::string_view name, const T& value) {
        text_.append(std::exchange(opened_, true) ? ", " : " { ").append(name).append(": ").append(debug_text(value));
        return *this;
    }

    [[nodiscard]] std::string text() const { return opened_ ? text_ + " }" : text_; }

private:
    std::string text_;
    bool opened_ = false;
};

namespace detail {

template <std::ranges::range Range>
std::string debug_elements(const Range& range) {
    constexpr bool keyed = requires { typename Range::key_type; };
    std::string text = keyed ? "{" : "[";
    std::string_view gap;
    for (const auto& element : range) {
        text += std::exchange(gap, ", ");
        if constexpr (requires { typename Range::mapped_type; }) {
            text += debug_text(element.first) + ": " + debug_text(element.second);
        } else {
            text += debug_text(element);
        }
    }
    return text + (keyed ? "}" : "]");
}

template <glm::length_t Length, class T>
std::string debug_vector(glm::vec<Length, T> vector) {
    std::string text = std::floating_point<T> ? "Vec" : std::signed_integral<T> ? "IVec" : "UVec";
    text += std::to_string(Length);
    for (glm::length_t i = 0; i < Length; ++i)
        text.append(i == 0 ? "(" : ", ").append(debug_text(vector[i]));
    return text + ")";
}

} // namespace detail

template <class T>
std::string debug_text(const T& value) {
    if constexpr (requires { debug_form(value); }) {
        return std::string(debug_form(value));
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::integral<T>) {
        return std::to_string(value);
    } else if constexpr (std::floating_point<T>) {
        return float_text_with_point(value);
    } else if constexpr (NamedEnum<T>) {
        return std::string(enum_name(value));
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
        return quoted_text(value);
    } else if constexpr (std::same_as<T, std::filesystem::path>) {
        const std::u8string utf8 = value.u8string();
        return quoted_text(std::string(utf8.begin(), utf8.end()));
    } else if constexpr (std::convertible_to<T, std::chrono::nanoseconds>) {
        return duration_text(value);
    } else if constexpr (std::same_as<T, Quat>) {
        return debug_tuple("Quat", value.x, value.y, value.z, value.w);
    } else if constexpr (requires { detail::debug_vector(value); }) {
        return detail::debug_vector(value);
    } else if constexpr (requires { value.has_value(); }) {
        return value.has_value() ? debug_tuple("Some", *value) : "None";
    } else if constexpr (std::ranges::range<T>) {
        return detail::debug_elements(value);
    } else {
        static_assert(requires { std::tuple_size<T>::value; }, "Declare a debug_form function beside this type.");
        return std::apply([](const auto&... members) { return debug_tuple("", members...); }, value);
    }
}

} // namespace veldra
