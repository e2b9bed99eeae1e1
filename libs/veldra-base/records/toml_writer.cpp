/*
 * Turns a Value tree into TOML text, or into an error message when TOML cannot hold it.
 * write_toml() checks the root and hands it to a TomlWriter, whose write_table() recurses through
 * write_section() for what gets a header, while the rest goes through write_line() and
 * write_inline(). The methods append to one shared text and note a failure on the side instead of
 * stopping; finish() then picks one of the two.
 */
#include <cmath>

#include "veldra-base/records/string_literal.hpp"
#include "veldra-base/records/toml.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/value_text.hpp"

// Written by hand because toml++ sorts keys, and players read and edit these files.

namespace veldra {
namespace {

// An empty array is no table array, since without an element there would be no header to write; it
// comes out inline as `[]`. A mixed array goes inline too, its objects as inline tables.
bool is_table_array(const Value& value) {
    const Value::Array* elements = value.as_array();
    return elements && !elements->empty() &&
           std::ranges::all_of(*elements, [](const Value& element) { return element.as_object() != nullptr; });
}

std::string key_text(std::string_view key) {
    const auto is_bare = [](unsigned char c) { return is_ascii_alphanumeric(c) || c == '_' || c == '-'; };
    // An empty key must be quoted, as a bare key needs at least one character. So must one with a
    // dot: bare `a.b` would mean `b` inside `a`.
    if (!key.empty() && std::ranges::all_of(key, is_bare)) return std::string(key);
    std::string text;
    detail::append_string_literal(text, key);
    return text;
}

class TomlWriter {
public:
    explicit TomlWriter(TomlLists lists) : lists_(lists) {}

    /// `prefix` is the table's dotted name with a closing dot, or empty for the root.
    void write_table(const Value::Object& members, const std::string& prefix) {
        // Plain lines must come before the sections, because a line after a header belongs to that
        // header's table. For {a: {b: 1}, n: 2} this gives `n = 2` first, then `[a]` and `b = 1`.
        // Null members are left out, as TOML has no null.
        for (const auto& [key, value] : members) {
            if (!value.is_null() && !value.as_object() && !is_table_array(value)) write_line(key, value);
        }
        for (const auto& [key, value] : members) {
            if (value.as_object()) write_section("[", prefix + key_text(key), "]", value);
            if (!is_table_array(value)) continue;
            for (const Value& table : *value.as_array())
                write_section("[[", prefix + key_text(key), "]]", table);
        }
    }

    std::expected<std::string, std::string> finish() && {
        if (!error_.empty()) return std::unexpected(std::move(error_));
        return std::move(text_);
    }

private:
    void write_section(std::string_view opening, const std::string& name, std::string_view closing,
                       const Value& table) {
        // The blank line goes between sections, so a document that opens with a header has none on
        // top.
        text_.append(text_.empty() ? "" : "\n").append(opening).append(name).append(closing).append("\n");
        write_table(*table.as_object(), name + '.');
    }

    void write_line(std::string_view key, const Value& value) {
        text_.append(key_text(key)).append(" = ");
        // Applies to the outer list alone: nested lists go through write_inline() and stay on one
        // line, as does a list of one element.
        if (lists_ == TomlLists::OnePerLine && value.as_array() && value.as_array()->size() > 1) {
            write_list(*value.as_array(), "[\n    ", ",\n    ", ",\n]");
        } else {
            write_inline(value);
        }
        text_ += '\n';
    }

    void write_inline(const Value& value) {
        switch (value.kind()) {
        // Unlike a member, an element cannot just be skipped: those after it would move up by one.
        case Value::Kind::Null: error_ = "a list holds an absent value"; break;
        case Value::Kind::Bool: text_ += debug_text(*value.as_bool()); break;
        case Value::Kind::Unsigned:
        case Value::Kind::Signed:
            // An unsigned number above the signed 64-bit maximum has no as_i64(). The 0 written in
            // its place is never seen, since finish() returns the error instead of the text.
            if (!value.as_i64()) error_ = "out-of-range value for u64 type";
            text_ += std::to_string(value.as_i64().value_or(0));
            break;
        // TOML knows `inf` and `nan` in lower case only.
        case Value::Kind::Float: text_ += ascii_lower(float_text_with_point(*value.as_f64())); break;
        case Value::Kind::Text: detail::append_string_literal(text_, *value.as_text()); break;
        case Value::Kind::Array: write_list(*value.as_array(), "[", ", ", "]"); break;
        case Value::Kind::Object: write_inline_table(*value.as_object()); break;
        }
    }

    void write_list(const Value::Array& elements, std::string_view opening, std::string_view separator,
                    std::string_view closing) {
        text_ += opening;
        std::string_view gap;
        for (const Value& element : elements) {
            // The exchange yields an empty gap for the first element and the separator from then
            // on.
            text_ += std::exchange(gap, separator);
            write_inline(element);
        }
        text_ += closing;
    }

    void write_inline_table(const Value::Object& members) {
        text_ += '{';
        std::string_view gap = " ";
        for (const auto& [key, value] : members) {
            if (value.is_null()) continue;
            text_.append(std::exchange(gap, ", ")).append(key_text(key)).append(" = ");
            write_inline(value);
        }
        text_ += " }";
    }

    TomlLists lists_;
    std::string text_;
    // Empty as long as nothing has failed.
    std::string error_;
};

} // namespace

std::expected<std::string, std::string> write_toml(const Value& document, TomlLists lists) {
    if (!document.as_object()) return std::unexpected("the root of a TOML document must be a table");
    TomlWriter writer(lists);
    writer.write_table(*document.as_object(), "");
    return std::move(writer).finish();
}

} // namespace veldra
