#include <sstream>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "veldra-base/records/toml.hpp"

namespace veldra {
namespace {

/// The library limits the nesting of brackets but not of dotted keys, and walks its tree by recursion: a shared course
/// with a key of many thousand parts would overflow the stack.
constexpr std::size_t max_key_parts = 16;

/// The offset just past the string that starts at `start`.
std::size_t string_end(std::string_view text, std::size_t start) {
    const char quote = text[start];
    const std::string triple(3, quote);
    const std::string_view delimiter = text.substr(start, text.substr(start).starts_with(triple) ? 3 : 1);
    std::size_t at = start + delimiter.size();
    while (at < text.size() && !text.substr(at).starts_with(delimiter))
        at += quote == '"' && text[at] == '\\' ? 2 : 1;
    // A multi-line string may end in quotes of its own, right before the closing three.
    return delimiter.size() == 1 ? at + 1 : text.find_first_not_of(quote, at);
}

bool has_overlong_key(std::string_view text) {
    std::size_t dots = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '\n' || c == '=' || c == ',') dots = 0;
        if (c == '.' && ++dots == max_key_parts) return true;
        at = c == '"' || c == '\'' ? string_end(text, at) : c == '#' ? text.find('\n', at) : at + 1;
    }
    return false;
}

Value convert(const toml::node& node);

Value convert_table(const toml::table& table) {
    // The library sorts keys by name.
    std::vector<std::pair<const toml::key*, const toml::node*>> entries;
    for (const auto& [key, node] : table)
        entries.emplace_back(&key, &node);
    std::ranges::sort(entries,
                      [](const auto& a, const auto& b) { return a.first->source().begin < b.first->source().begin; });

    Value::Object members;
    members.reserve(entries.size());
    for (const auto& [key, node] : entries)
        members.emplace_back(key->str(), convert(*node));
    return members;
}

Value convert(const toml::node& node) {
    return node.visit([]<class Node>(const Node& concrete) -> Value {
        if constexpr (toml::is_table<Node>) {
            return convert_table(concrete);
        } else if constexpr (toml::is_array<Node>) {
            Value::Array elements;
            for (const toml::node& element : concrete)
                elements.push_back(convert(element));
            return elements;
        } else if constexpr (toml::is_date<Node> || toml::is_time<Node> || toml::is_date_time<Node>) {
            return (std::ostringstream() << concrete.get()).str();
        } else {
            return concrete.get();
        }
    });
}

} // namespace

std::expected<Value, std::string> parse_toml(std::string_view text) {
    if (has_overlong_key(text)) return std::unexpected("TOML parse error: a key has too many parts");
    try {
        return convert_table(toml::parse(text));
    } catch (const toml::parse_error& error) {
        return std::unexpected(fmt::format("TOML parse error at line {}, column {}: {}", error.source().begin.line,
                                           error.source().begin.column, error.description()));
    }
}

} // namespace veldra
