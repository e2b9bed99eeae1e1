#pragma once

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/l10n/fluent_syntax.hpp"
#include "veldra-engine/l10n/text_argument.hpp"

namespace veldra {

/// The Fluent messages of one language. Once filled, it is safe from any thread.
class MessageBundle {
public:
    struct Faults {
        std::vector<std::string> syntax_errors;
        /// Keys that were already there; their first definition stays.
        std::vector<std::string> repeated_keys;
    };

    /// The tag ("de", "en") chooses the plural and ordinal rules.
    explicit MessageBundle(std::string_view language_tag);

    /// Adds every good entry of a file's text.
    Faults add_resource(std::string_view source);

    [[nodiscard]] bool contains(std::string_view key) const { return messages_.contains(key); }

    /// Nothing for an unknown key. A missing argument shows as "{$name}", and selects the default variant.
    [[nodiscard]] std::optional<std::string> format(std::string_view key,
                                                    std::span<const TextArgument> arguments = {}) const;

    [[nodiscard]] std::set<std::string> keys() const;
    /// The names of the arguments that a message uses.
    [[nodiscard]] std::set<std::string> variables(std::string_view key) const;

private:
    struct PluralRules;
    class Formatter;

    std::shared_ptr<const PluralRules> plural_rules_;
    HashMap<std::string, fluent::Pattern> messages_;
};

} // namespace veldra
