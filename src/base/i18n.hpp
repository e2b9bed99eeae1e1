#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/prelude.hpp"
#include "veldra-engine/l10n/text_argument.hpp"

// Every text that the player sees, by key (assets/locales). Safe from any thread.
namespace halvoria {

/// German is the reference, and the fallback for a key that English lacks.
enum class Language : std::uint8_t { German, English };

/// "de" or "en".
std::string_view language_tag(Language language);

/// Goes by the first two letters: "de-AT" and "Deutsch" are German.
std::optional<Language> language_of_tag(std::string_view tag);

/// The language to start in: that of `HALVORIA_LANG`, of the settings, or of the system, else English.
Language choose_language(std::string_view from_settings);

Language current_language();
void set_language(Language language);

/// Counts the changes of language. A screen remembers it, and rebuilds its texts when it differs.
std::uint32_t language_changes();

/// The text in the current language: `translate("race-fell", {{"name", racer.name}})`. An unknown key gives itself.
std::string translate(std::string_view key, std::initializer_list<TextArgument> arguments = {});
std::string translate(std::string_view key, std::span<const TextArgument> arguments);

/// The text in that language alone, without fallback or warning.
std::optional<std::string> translate_in(Language language, std::string_view key);

bool has_text(std::string_view key);

/// A written number as the interface shows it: with a decimal comma, unless it speaks English. `translate` does this
/// to its number arguments; a number formatted into a text argument needs it too.
std::string decimal_comma(std::string text);

/// The value with that many decimals, as the interface shows numbers.
std::string decimal_text(double value, int decimals);

/// The key made from a German name: "site" and "Verheerte Küste" give "site-verheerte-kueste".
std::string slug(std::string_view prefix, std::string_view name);

/// The text under `slug(prefix, name)`; a name without one, such as a player's own title, comes back as it is.
std::string named(std::string_view prefix, std::string_view name);

/// Our own wording of a server's notice, or `fallback` for a code that we do not know.
std::string server_text(std::string_view code, std::string_view fallback,
                        std::span<const std::pair<std::string, std::string>> arguments = {});

} // namespace halvoria
