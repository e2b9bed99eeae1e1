#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The part of the Fluent syntax that the engine reads: messages with variables, literals and selections.
namespace veldra::fluent {

struct Variant;

/// A stretch of a message's value.
struct Element {
    enum class Kind : std::uint8_t { Text, Number, Variable };

    Kind kind = Kind::Text;
    /// The text, the number as it shows, or the variable's name.
    std::string text;
    /// A number selects by its ordinal category (1st, 2nd) in place of its plural category.
    bool ordinal = false;
    /// When there are any, the value selects one of them and is not shown itself.
    std::vector<Variant> variants;
};

using Pattern = std::vector<Element>;

struct Variant {
    std::string key;
    bool is_default = false;
    Pattern value;
};

struct Message {
    std::string key;
    Pattern value;
};

struct Resource {
    std::vector<Message> messages;
    /// One line for each entry that was left out.
    std::vector<std::string> errors;
};

/// A bad entry costs only itself.
Resource parse_resource(std::string_view source);

} // namespace veldra::fluent
