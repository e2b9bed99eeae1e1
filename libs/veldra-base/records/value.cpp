/*
 * Implements the value type on top of a variant whose index doubles as its kind. The accessors
 * give nothing on a mismatch instead of converting, apart from numbers that fit the asked type.
 * Objects are plain vectors of members, so a look-up is a linear scan, and find() sets the rule
 * for repeated names that operator[], set() and sort_members() follow.
 */
#include "veldra-base/records/value.hpp"

#include <algorithm>
#include <ranges>

#include "veldra-base/numbers.hpp"
#include "veldra-base/value_text.hpp"

namespace veldra {
namespace {

/// The double with the float's shortest digits; the exact one in the rare case that this would read back otherwise.
double widen_by_digits(float number) {
    // Going through the text turns 0.8f into the double 0.8, where a direct conversion would give
    // about 0.800000012.
    const double widened = *parse_number<double>(float_text(number));
    return static_cast<float>(widened) == number ? widened : number;
}

template <class T, class Content>
std::optional<T> copy_if_held(const Content& content) {
    const T* held = std::get_if<T>(&content);
    return held ? std::optional(*held) : std::nullopt;
}

} // namespace

Value::Value() = default;
Value::Value(float number) : content_(widen_by_digits(number)) {}
Value::Value(double number) : content_(number) {}
Value::Value(std::string text) : content_(std::move(text)) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
Value::Value(const char* text) : Value(std::string(text)) {}
// Names the alternative outright rather than leaving the choice to overload resolution.
Value::Value(Array elements) : content_(std::in_place_type<Array>, std::move(elements)) {}
Value::Value(Object members) : content_(std::in_place_type<Object>, std::move(members)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value::~Value() = default;

// Both go through a temporary, since `other` may be a part of this value.
Value& Value::operator=(const Value& other) {
    return *this = Value(other);
}

Value& Value::operator=(Value&& other) noexcept {
    // For `v = std::move(child)` with the child inside v, replacing the content destroys the
    // child, so its content must be out by then.
    Value taken(std::move(other));
    content_ = std::move(taken.content_);
    return *this;
}

bool Value::operator==(const Value& other) const {
    // The kinds must match as well: 1 and 1.0 differ, and so do two objects with the same members
    // in another order.
    return content_ == other.content_;
}

std::optional<bool> Value::as_bool() const {
    return copy_if_held<bool>(content_);
}

std::optional<std::uint64_t> Value::as_u64() const {
    return copy_if_held<std::uint64_t>(content_);
}

std::optional<std::int64_t> Value::as_i64() const {
    // A number above the signed maximum falls through to the last line, which finds no signed
    // integer and gives nothing.
    if (const auto number = as_u64(); number && std::in_range<std::int64_t>(*number)) {
        return static_cast<std::int64_t>(*number);
    }
    return copy_if_held<std::int64_t>(content_);
}

std::optional<double> Value::as_f64() const {
    // Integers beyond 2^53 may be rounded here.
    if (const auto number = as_u64()) return static_cast<double>(*number);
    if (const auto number = as_i64()) return static_cast<double>(*number);
    return copy_if_held<double>(content_);
}

std::optional<std::string_view> Value::as_text() const {
    const auto* text = std::get_if<std::string>(&content_);
    // The view points into this value and must not outlive its text.
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

const Value* Value::find(std::string_view name) const {
    if (const Object* members = as_object()) {
        for (const auto& [key, value] : *members | std::views::reverse) {
            if (key == name) return &value;
        }
    }
    return nullptr;
}

const Value& Value::operator[](std::string_view name) const {
    static const Value null;
    const Value* member = find(name);
    return member ? *member : null;
}

Value& Value::set(std::string_view name, Value value) {
    if (!as_object()) content_.emplace<Object>();
    if (const Value* member = find(name)) {
        // The cast is sound because this method is not const, so the member is not either. Of
        // repeated names, the last is replaced, the one that find() sees.
        const_cast<Value&>(*member) = std::move(value);
    } else {
        as_object()->emplace_back(name, std::move(value));
    }
    return *this;
}

void Value::sort_members() {
    if (Array* elements = as_array()) {
        for (Value& element : *elements)
            element.sort_members();
    } else if (Object* members = as_object()) {
        // `unique` keeps the first of equal names, so the reversal puts the last one there and the
        // stable sort leaves it there: b=1, a=2, b=3 becomes b=3, a=2, b=1, then a=2, b=3, b=1,
        // and ends as a=2, b=3.
        std::ranges::reverse(*members);
        std::ranges::stable_sort(*members, {}, &Member::first);
        members->erase(std::ranges::unique(*members, {}, &Member::first).begin(), members->end());
        for (Member& member : *members)
            member.second.sort_members();
    }
}

} // namespace veldra
