#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace veldra {

/// A JSON or TOML document, or a part of one. Integers and floats stay apart, and an object keeps its members in the
/// order of the text, a name that stands twice included.
///
///     const Value request = Value::Object{{"kind", "crash"}, {"size", 3}};
///     const std::optional<std::uint64_t> size = request["size"].as_u64();
class Value {
public:
    using Array = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member>;

    /// `Signed` is only ever a negative integer.
    enum class Kind { Null, Bool, Unsigned, Signed, Float, Text, Array, Object };

    Value();
    Value(std::nullptr_t) : Value() {}
    Value(std::same_as<bool> auto truth) : content_(truth) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T number) : content_(static_cast<std::uint64_t>(number)) {
        if constexpr (std::signed_integral<T>) {
            if (number < 0) content_ = std::int64_t{number};
        }
    }
    /// Holds the float's shortest decimal, so that 0.8f is written as "0.8".
    Value(float number);
    Value(double number);
    Value(std::string text);
    Value(std::string_view text);
    Value(const char* text);
    Value(Array elements);
    Value(Object members);

    // Out of line, because the recursive variant is costly to compile in every user.
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();
    bool operator==(const Value& other) const;

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(content_.index()); }
    [[nodiscard]] bool is_null() const { return kind() == Kind::Null; }

    [[nodiscard]] std::optional<bool> as_bool() const;
    /// A float is never taken for an integer, not even a whole one.
    [[nodiscard]] std::optional<std::uint64_t> as_u64() const;
    [[nodiscard]] std::optional<std::int64_t> as_i64() const;
    /// Any number.
    [[nodiscard]] std::optional<double> as_f64() const;
    [[nodiscard]] std::optional<std::string_view> as_text() const;
    [[nodiscard]] const Array* as_array() const { return std::get_if<Array>(&content_); }
    [[nodiscard]] Array* as_array() { return std::get_if<Array>(&content_); }
    [[nodiscard]] const Object* as_object() const { return std::get_if<Object>(&content_); }
    [[nodiscard]] Object* as_object() { return std::get_if<Object>(&content_); }

    /// The last member of that name; null when there is none or this is no object.
    [[nodiscard]] const Value* find(std::string_view name) const;
    /// As `find`, but gives a null value, so that look-ups chain.
    const Value& operator[](std::string_view name) const;

    /// Replaces or appends a member. What is no object becomes an empty one first.
    Value& set(std::string_view name, Value value);

    /// Orders the members of every object by name, keeping the last of those that share one.
    void sort_members();

private:
    std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> content_;
};

} // namespace veldra
