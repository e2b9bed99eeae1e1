// Readable names for models, which the game data know only by their file paths: the thing a file name shows (crate,
// bench) and whose style it is (a people, place or faction), in German and in English. Safe from any thread.
#pragma once

#include "base/i18n.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace halvoria::editor {

/// One row of a dictionary: a lower-case ASCII keyword and its names.
struct NameRow {
    std::string_view keyword;
    std::string_view german;
    std::string_view english;

    std::string_view name_in(Language language) const { return language == Language::German ? german : english; }
};

/// What things are. Table order breaks ties.
std::span<const NameRow> object_words();

/// Whose style things are; the names are prefixes.
std::span<const NameRow> style_words();

/// The words found in a model's file name.
struct ModelWords {
    const NameRow* style = nullptr;
    const NameRow* object = nullptr;
};

/// `path` is a listfile path; only the file name after its last "/" counts.
ModelWords model_words(std::string_view path);

/// The name in that language; without an object word, `fallback` (with the style word, if there is one).
std::string compose_name(Language language, const NameRow* style, const NameRow* object, std::string_view fallback);

/// The name of a model by its listfile path, if it has one; `fallback` stands in for a missing object word.
std::string model_name(Language language, std::optional<std::string_view> path, std::string_view fallback);

/// `compose_name` for each of the two languages, each with its own fallback.
std::pair<std::string, std::string> piece_names(std::pair<Language, Language> languages, const ModelWords& words,
                                                const std::pair<std::string, std::string>& fallbacks);

} // namespace halvoria::editor
