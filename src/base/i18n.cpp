/*
 * Turns message keys into text in the language of the process. The embedded locale files are read
 * into one bundle per language, and `translate` asks the current bundle, then the German one, and
 * at last returns the key itself. The other lookups build a key first, from a name or a server's
 * code, and test it with `has_text`, so that an unknown one yields the caller's own words and no
 * warning. Numbers get a decimal comma on the way unless the language is English.
 */
#include "base/i18n.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "veldra-base/embedded.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/desktop.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/l10n/message_bundle.hpp"

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::i18n"};

// The language of the whole process: `translate` is asked everywhere, by tasks on worker threads as well as by
// systems, so it is an atomic rather than a resource.
std::atomic<Language> language_in_use = Language::German;
// Goes up only when the language really changes, so a reader can compare it with the count it last
// saw.
std::atomic<std::uint32_t> change_count = 0;

MessageBundle load_bundle(Language language) {
    const std::string_view tag = language_tag(language);
    const std::string folder = fmt::format("locales/{}/", tag);
    MessageBundle bundle(tag);
    for (const EmbeddedFile& file : embedded::game_files()) {
        const auto name = strip_prefix(file.name, folder);
        if (!name) continue;
        const auto [errors, repeats] = bundle.add_resource(file.text());
        if (!errors.empty()) logger.warn("i18n: {}/{}: {} error(s), e.g. {}", tag, *name, errors.size(), errors[0]);
        if (!repeats.empty()) {
            logger.warn("i18n: {}/{}: {} key(s) twice, e.g. {}", tag, *name, repeats.size(), quoted_text(repeats[0]));
        }
    }
    return bundle;
}

const MessageBundle& bundle_of(Language language) {
    // The first call loads both languages, whichever it asks for, since the German one also serves
    // as the fallback. Initialising a static is thread-safe, so worker threads may come first.
    static const MessageBundle german = load_bundle(Language::German);
    static const MessageBundle english = load_bundle(Language::English);
    return language == Language::English ? english : german;
}

void report_missing(std::string_view key) {
    // Once a run, whichever thread asks first.
    static std::mutex mutex;
    static HashSet<std::string> reported;
    const std::scoped_lock lock(mutex);
    if (reported.emplace(key).second) logger.warn("i18n: no text for '{}'", key);
}

/// How a letter is written in a key; empty for a separator.
std::string key_spelling(char32_t letter) {
    switch (letter) {
    case U'ä': return "ae";
    case U'ö': return "oe";
    case U'ü': return "ue";
    case U'ß': return "ss";
    default: return is_ascii_alphanumeric(letter) ? std::string(1, static_cast<char>(letter)) : "";
    }
}

/// A remaining time in the largest unit of which there are at least two, rounded up.
std::string time_left_text(std::optional<std::int64_t> minutes) {
    constexpr std::uint64_t hour = 60;
    constexpr std::uint64_t day = 24 * hour;
    // No time and a negative time both mean "forever". Otherwise 0 shows as 1 minute, 119 stays in
    // minutes, 121 becomes 3 hours, 2880 becomes 2 days and 2881 becomes 3.
    if (!minutes || *minutes < 0) return translate("time-forever");
    const auto left = static_cast<std::uint64_t>(*minutes);
    if (left < 2 * hour) return translate("time-minutes", {{"n", std::max<std::uint64_t>(left, 1)}});
    if (left < 2 * day) return translate("time-hours", {{"n", div_ceil(left, hour)}});
    return translate("time-days", {{"n", div_ceil(left, day)}});
}

bool has_decimals(const TextArgument& argument) {
    // A dot in a plain text argument, such as a name, is no decimal point and stays.
    return argument.number && argument.text.contains('.');
}

} // namespace

std::string_view language_tag(Language language) {
    return language == Language::English ? "en" : "de";
}

std::optional<Language> language_of_tag(std::string_view tag) {
    for (const Language language : {Language::German, Language::English}) {
        // Two letters decide, in either case: "de-DE" and "EN_us" match, while "fr", "d" and an
        // empty tag do not.
        if (equals_ignore_ascii_case(tag.substr(0, 2), language_tag(language))) return language;
    }
    return std::nullopt;
}

Language choose_language(std::string_view from_settings) {
    // A value that names neither language is passed over like a missing one, so "fr" here leaves
    // the choice to the settings, then to the system's locale, then to English.
    if (const auto forced = language_of_tag(env_text("HALVORIA_LANG").value_or(""))) return *forced;
    if (const auto chosen = language_of_tag(from_settings)) return *chosen;
    return language_of_tag(os::user_locale().value_or("")).value_or(Language::English);
}

Language current_language() {
    return language_in_use;
}

void set_language(Language language) {
    // The exchange stores and compares in one step, so two threads that set the same language
    // count one change. The count rises after the store: whoever sees the new count also gets the
    // new language.
    if (language_in_use.exchange(language) != language) ++change_count;
}

std::uint32_t language_changes() {
    return change_count;
}

std::string translate(std::string_view key, std::span<const TextArgument> arguments) {
    std::vector<TextArgument> with_commas;
    if (current_language() != Language::English && std::ranges::any_of(arguments, has_decimals)) {
        with_commas.assign(arguments.begin(), arguments.end());
        for (TextArgument& argument : with_commas)
            if (argument.number) argument.text = decimal_comma(std::move(argument.text));
        // The span now points into the local copy, which therefore has to live until the end of
        // the function. The caller's arguments stay as they were.
        arguments = with_commas;
    }
    // A key without English text comes out in German, though its numbers keep the English point.
    for (const Language language : {current_language(), Language::German}) {
        if (auto text = bundle_of(language).format(key, arguments)) return std::move(*text);
    }
    report_missing(key);
    return std::string(key);
}

std::string translate(std::string_view key, std::initializer_list<TextArgument> arguments) {
    return translate(key, std::span(arguments));
}

std::optional<std::string> translate_in(Language language, std::string_view key) {
    // Asks this one language: no German fallback, and a missing key is not reported.
    return bundle_of(language).format(key);
}

std::string decimal_comma(std::string text) {
    // Replaces every dot in the text, so it is meant for a bare number: "2.5" becomes "2,5".
    if (current_language() != Language::English) std::ranges::replace(text, '.', ',');
    return text;
}

std::string decimal_text(double value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // A value that rounds to zero has no sign: a piece a hair below the start stood "-0.0 m above the start".
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    // The comma comes last because the sign check above looks for a point. With one decimal, -0.04
    // is first "-0.0", then "0.0", then "0,0" in German; -0.06 keeps its sign as "-0,1".
    return decimal_comma(std::move(text));
}

bool has_text(std::string_view key) {
    return bundle_of(current_language()).contains(key) || bundle_of(Language::German).contains(key);
}

std::string slug(std::string_view prefix, std::string_view name) {
    std::string key = std::string(prefix) + '-';
    for (const char32_t letter : decode_utf8(to_lower(name))) {
        const std::string spelling = key_spelling(letter);
        // A run of separators gives a single hyphen, and the prefix's own hyphen swallows leading
        // ones. With the prefix "site", "Turm: Süd!" becomes "site-turm-sued-", and the trim takes
        // the last hyphen off. Letters that `key_spelling` does not know, such as "é", separate as
        // well.
        key += spelling.empty() && !key.ends_with('-') ? "-" : spelling;
    }
    return std::string(trim_end(key, "-"));
}

std::string named(std::string_view prefix, std::string_view name) {
    const std::string key = slug(prefix, name);
    return has_text(key) ? translate(key) : std::string(name);
}

std::string server_text(std::string_view code, std::string_view fallback,
                        std::span<const std::pair<std::string, std::string>> arguments) {
    const std::string key = fmt::format("server-{}", code);
    // A code without a text of its own shows the fallback as it came, untranslated.
    if (code.empty() || !has_text(key)) return std::string(fallback);
    std::vector<TextArgument> values;
    for (const auto& [name, text] : arguments) {
        const auto number = parse_number<std::int64_t>(text);
        values.push_back(number ? TextArgument(name, *number) : TextArgument(name, text));
        // Gives the message a ready-worded time beside the bare number: "180" adds a `left` made
        // from "time-hours" with 3. Minutes that are no number give "forever".
        if (name == "minutes") values.emplace_back("left", time_left_text(number));
    }
    return translate(key, values);
}

} // namespace halvoria
