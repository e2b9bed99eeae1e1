/*
 * Turns JSON text into a `Value` and a `Value` back into text. For reading, the nlohmann parser
 * sends its events to a builder, which keeps a stack of the containers still open and moves each
 * finished one into the container around it. For writing, a recursive writer appends to a single
 * string, with one shared loop for array elements and object members.
 */
#include "veldra-base/records/json.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "veldra-base/records/string_literal.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/value_text.hpp"

namespace veldra {
namespace {

constexpr std::size_t max_depth = 127;

/// Builds a `Value` from the parser's events, which still show duplicate keys and the kinds of numbers.
class ValueBuilder final : public nlohmann::json::json_sax_t {
public:
    bool null() override { return add(nullptr); }
    bool boolean(bool truth) override { return add(truth); }
    bool number_integer(std::int64_t number) override { return add(number); }
    bool number_unsigned(std::uint64_t number) override { return add(number); }
    bool number_float(double number, const std::string&) override { return add(number); }
    bool string(std::string& text) override { return add(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Value::Object{}); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value::Array{}); }
    bool end_array() override { return close(); }

    // Appends the member with null as a placeholder, which the next finished value replaces.
    // Appending without a search is what keeps duplicate keys, in the order of the text.
    bool key(std::string& name) override {
        open_.back().as_object()->emplace_back(std::move(name), nullptr);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
        // Without the library's error number in front, and without the echo of the input, which may hold a secret.
        const std::string_view description = split_once(error.what(), "] ").value_or(TextPair{}).second;
        // A root that is already set means that one whole value was read before the error: `1 2`
        // fails at the 2, with 1 as the root.
        error_ = root_ ? "trailing characters" : description.substr(0, description.find("; last read"));
        return false;
    }

    // Call it once, after the parse has ended. The error goes first, because the root is empty
    // when the parse stopped inside a value.
    std::expected<Value, std::string> finish() && {
        if (error_) return std::unexpected(std::move(*error_));
        return std::move(*root_);
    }

private:
    bool add(Value value) {
        if (open_.empty()) {
            root_ = std::move(value);
        } else if (Value::Array* elements = open_.back().as_array()) {
            elements->push_back(std::move(value));
        } else {
            // The value belongs to the key that came last, so it takes the place of that member's
            // null.
            open_.back().as_object()->back().second = std::move(value);
        }
        return true;
    }

    bool open(Value container) {
        // With 127 containers open, one more is refused; returning false makes the parser stop.
        if (open_.size() == max_depth) error_ = "recursion limit exceeded";
        open_.push_back(std::move(container));
        return !error_;
    }

    // The container has to leave the stack before it is added, so that `add` sees its parent on
    // top. For `{"a":[1]}` the array closes first and replaces the null of `a`; then the object
    // closes, finds the stack empty and becomes the root.
    bool close() {
        Value container = std::move(open_.back());
        open_.pop_back();
        return add(std::move(container));
    }

    // Outermost first. A container is not yet part of its parent while it is here; the parent gets
    // it on closing.
    std::vector<Value> open_;
    std::optional<Value> root_;
    std::optional<std::string> error_;
};

class JsonWriter {
public:
    explicit JsonWriter(JsonLayout layout) : indented_(layout == JsonLayout::Indented) {}

    void write(const Value& value) {
        switch (value.kind()) {
        case Value::Kind::Null: text_ += "null"; break;
        case Value::Kind::Bool: text_ += debug_text(*value.as_bool()); break;
        case Value::Kind::Unsigned: text_ += std::to_string(*value.as_u64()); break;
        case Value::Kind::Signed: text_ += std::to_string(*value.as_i64()); break;
        case Value::Kind::Float:
            text_ += std::isfinite(*value.as_f64()) ? float_text_with_point(*value.as_f64()) : "null";
            break;
        case Value::Kind::Text: detail::append_string_literal(text_, *value.as_text()); break;
        case Value::Kind::Array: write_all('[', *value.as_array(), ']'); break;
        case Value::Kind::Object: write_all('{', *value.as_object(), '}'); break;
        }
    }

    std::string take() { return std::move(text_); }

private:
    void write(const Value::Member& member) {
        detail::append_string_literal(text_, member.first);
        text_ += indented_ ? ": " : ":";
        write(member.second);
    }

    template <class Item>
    void write_all(char opening, const std::vector<Item>& items, char closing) {
        text_ += opening;
        ++depth_;
        for (const Item& item : items) {
            // Compares addresses, not values, so an element equal to the first one still gets its
            // comma.
            if (&item != &items.front()) text_ += ',';
            break_line();
            write(item);
        }
        // The depth drops before the last line break, so the closing bracket lines up with the
        // line that opened it. Empty containers get no break and stay `[]` or `{}` in both
        // layouts.
        --depth_;
        if (!items.empty()) break_line();
        text_ += closing;
    }

    void break_line() {
        // At depth 2 this gives a new line and four blanks; in the compact layout it does nothing.
        if (indented_) text_.append("\n").append(2 * depth_, ' ');
    }

    bool indented_;
    std::size_t depth_ = 0;
    std::string text_;
};

} // namespace

std::expected<Value, std::string> parse_json(std::string_view text) {
    ValueBuilder builder;
    // The library takes a zero byte for the end of the text, and would not see what follows it.
    if (nlohmann::json::sax_parse(text, &builder) && text.contains('\0')) return std::unexpected("trailing characters");
    return std::move(builder).finish();
}

std::string write_json(const Value& value, JsonLayout layout) {
    JsonWriter writer(layout);
    writer.write(value);
    return writer.take();
}

} // namespace veldra
