/*
 * Stores parsed messages by key and turns them into text. `add_resource` fills the map, and
 * `format` looks up a pattern and lets a short-lived `Formatter` write it, going down into the
 * variant that each selection picks. Plural and ordinal categories come from ICU, through rules
 * opened once per bundle and shared by its copies. Filling changes the map without a lock, so it
 * has to be finished before other threads read.
 */
#include "veldra-engine/l10n/message_bundle.hpp"

#include <algorithm>

#include <unicode/upluralrules.h>

#include "veldra-base/numbers.hpp"

namespace veldra {

using fluent::Element;
using fluent::Pattern;
using fluent::Variant;

namespace {

// Visits every variant, not just one that some argument would select, and the variable that a
// selection tests.
void collect_variables(const Pattern& pattern, std::set<std::string>& names) {
    for (const Element& element : pattern) {
        if (element.kind == Element::Kind::Variable) names.insert(element.text);
        for (const Variant& variant : element.variants)
            collect_variables(variant.value, names);
    }
}

} // namespace

struct MessageBundle::PluralRules {
    explicit PluralRules(const std::string& tag) {
        UErrorCode status = U_ZERO_ERROR;
        cardinal.adoptInstead(uplrules_openForType(tag.c_str(), UPLURAL_TYPE_CARDINAL, &status));
        // ICU does nothing when the status already holds a failure, so a failed first call leaves
        // both pointers null, and `category` then answers "other".
        ordinal.adoptInstead(uplrules_openForType(tag.c_str(), UPLURAL_TYPE_ORDINAL, &status));
    }

    /// "zero", "one", "two", "few", "many" or "other".
    [[nodiscard]] std::string category(double number, bool is_ordinal) const {
        const UPluralRules* rules = (is_ordinal ? ordinal : cardinal).getAlias();
        // The longest keyword, "other", fits with its terminator.
        UChar keyword[8];
        UErrorCode status = U_ZERO_ERROR;
        const int length = rules ? uplrules_select(rules, number, keyword, std::size(keyword), &status) : 0;
        return length > 0 && U_SUCCESS(status) ? std::string(keyword, keyword + length) : "other";
    }

    icu::LocalUPluralRulesPointer cardinal;
    icu::LocalUPluralRulesPointer ordinal;
};

class MessageBundle::Formatter {
public:
    Formatter(const PluralRules& rules, std::span<const TextArgument> arguments)
        : rules_(rules), arguments_(arguments) {}

    void write(const Pattern& pattern, std::string& text) const {
        for (const Element& element : pattern) {
            if (!element.variants.empty()) {
                write(select(element).value, text);
            } else if (const auto value = evaluate(element)) {
                text += value->text;
            } else {
                // Only a variable can lack a value, so the element's text is its name here.
                text.append("{$").append(element.text).append("}");
            }
        }
    }

private:
    struct Value {
        std::string_view text;
        std::optional<double> number;
    };

    [[nodiscard]] std::optional<Value> evaluate(const Element& element) const {
        if (element.kind == Element::Kind::Text) return Value{element.text};
        if (element.kind == Element::Kind::Number) return Value{element.text, parse_number<double>(element.text)};
        // If two arguments share a name, the first one counts.
        const auto found = std::ranges::find(arguments_, element.text, &TextArgument::name);
        return found == arguments_.end() ? std::nullopt : std::optional(Value{found->text, found->number});
    }

    [[nodiscard]] const Variant& select(const Element& selection) const {
        if (const auto value = evaluate(selection)) {
            const auto word =
                value->number ? rules_.category(*value->number, selection.ordinal) : std::string(value->text);
            for (const Variant& variant : selection.variants) {
                // The check that there is a number matters: a text argument has none and a key
                // such as `one` parses to none, and two empty optionals compare equal. Without it,
                // a text would select the first variant with a word as its key.
                const bool exact = value->number && parse_number<double>(variant.key) == value->number;
                // The first match in the order of the file wins, so for 1 in English a `[one]`
                // placed above `[1]` hides it.
                if (exact || variant.key == word) return variant;
            }
        }
        // The parser accepts only selections with exactly one default, so this is never the end
        // iterator.
        return *std::ranges::find_if(selection.variants, &Variant::is_default);
    }

    const PluralRules& rules_;
    std::span<const TextArgument> arguments_;
};

MessageBundle::MessageBundle(std::string_view language_tag)
    : plural_rules_(std::make_shared<const PluralRules>(std::string(language_tag))) {}

MessageBundle::Faults MessageBundle::add_resource(std::string_view source) {
    auto [messages, errors] = fluent::parse_resource(source);
    Faults faults{.syntax_errors = std::move(errors)};
    for (auto& [key, value] : messages) {
        // The key is copied, not moved, because it may still have to be reported. A key repeated
        // within one source is caught as well.
        if (!messages_.try_emplace(key, std::move(value)).second) faults.repeated_keys.push_back(key);
    }
    return faults;
}

std::optional<std::string> MessageBundle::format(std::string_view key, std::span<const TextArgument> arguments) const {
    const Pattern* pattern = find_value(messages_, key);
    if (!pattern) return std::nullopt;
    std::string text;
    Formatter(*plural_rules_, arguments).write(*pattern, text);
    return text;
}

std::set<std::string> MessageBundle::keys() const {
    std::set<std::string> keys;
    for (const auto& message : messages_)
        keys.insert(message.first);
    return keys;
}

std::set<std::string> MessageBundle::variables(std::string_view key) const {
    std::set<std::string> names;
    // An unknown key gives an empty set, just like a message without variables.
    if (const Pattern* pattern = find_value(messages_, key)) collect_variables(*pattern, names);
    return names;
}

} // namespace veldra
