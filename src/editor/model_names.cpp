/*
 * Builds a readable name from a model's file name by looking its words up in two tables.
 * `model_words` cuts the file name into words and picks at most one style row and one object row;
 * `compose_name` joins their names for one language or falls back on the caller's text.
 * `model_name` and `piece_names` wrap these two steps, and nothing here keeps state between calls.
 */
#include "editor/model_names.hpp"

#include "veldra-base/text.hpp"

#include <vector>

namespace halvoria::editor {
namespace {

/// Style keywords shorter than this are file-name prefixes such as "vr" or "ne", and must be whole words.
constexpr std::size_t style_prefix_length = 4;

// Lower-cased because the keywords are lower-case and compared byte by byte.
std::string file_stem(std::string_view path) {
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    while (const auto bare = strip_suffix(path, ".m2"))
        path = *bare;
    return to_lower(path);
}

bool is_word_break(char c) {
    return c == ' ' || c == '-' || c == '_' || is_ascii_digit(static_cast<unsigned char>(c));
}

// Digits separate words too: "8kt_crate01" gives "kt" and "crate". The loop runs one past the end
// to close the last word. The views point into `stem`, which must outlive them.
std::vector<std::string_view> words_of(std::string_view stem) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= stem.size(); ++at) {
        if (at < stem.size() && !is_word_break(stem[at])) continue;
        if (at > start) words.push_back(stem.substr(start, at - start));
        start = at + 1;
    }
    return words;
}

const NameRow* find_object(std::span<const std::string_view> words) {
    const NameRow* best = nullptr;
    // One past the last word means no match yet. The first match therefore always counts as
    // earlier, and `best` is set before its keyword length is read.
    std::size_t best_word = words.size();
    for (const NameRow& row : object_words()) {
        for (std::size_t word = 0; word < words.size() && word <= best_word; ++word) {
            if (words[word].find(row.keyword) == std::string_view::npos) continue;
            // Earlier word first, then the longer keyword; on a full tie the earlier row stays.
            if (word < best_word || row.keyword.size() > best->keyword.size()) {
                best = &row;
                best_word = word;
            }
            break;
        }
    }
    return best;
}

// The earliest word with a match decides, then table order; unlike `find_object`, a longer keyword
// gains nothing. The keyword "ne" matches the word "ne" but not "nest".
const NameRow* find_style(std::span<const std::string_view> words) {
    for (const std::string_view word : words) {
        for (const NameRow& row : style_words()) {
            if (word == row.keyword || (row.keyword.size() >= style_prefix_length && word.starts_with(row.keyword)))
                return &row;
        }
    }
    return nullptr;
}

} // namespace

ModelWords model_words(std::string_view path) {
    const std::string stem = file_stem(path);
    const std::vector<std::string_view> words = words_of(stem);
    return {.style = find_style(words), .object = find_object(words)};
}

std::string compose_name(Language language, const NameRow* style, const NameRow* object, std::string_view fallback) {
    const std::string_view separator = language == Language::German ? "-" : " ";
    if (object) {
        const std::string_view thing = object->name_in(language);
        if (!style) return std::string(thing);
        const std::string_view prefix = style->name_in(language);
        // Avoids saying the style twice: with the prefix "Orc", "Orc Crate" stays as it is. The
        // space is required, so "Orcish Crate" is not mistaken for it.
        if (language == Language::English && thing.starts_with(prefix) && thing.substr(prefix.size()).starts_with(' '))
            return std::string(thing);
        return std::string(prefix).append(separator).append(thing);
    }
    if (!style) return std::string(fallback);
    const std::string_view prefix = style->name_in(language);
    if (to_lower(fallback).find(to_lower(prefix)) != std::string::npos) return std::string(fallback);
    std::vector<std::string_view> kept;
    // Pieces holding the raw keyword give way to the proper prefix: keyword "kultiras", prefix
    // "Kul Tiran" and fallback "Kultiras Crate" give "Kul Tiran Crate".
    for (const std::string_view piece : split(fallback, ' ')) {
        if (to_lower(piece).find(style->keyword) == std::string::npos) kept.push_back(piece);
    }
    if (kept.empty()) return std::string(prefix);
    return std::string(prefix).append(separator).append(join(kept, " "));
}

std::string model_name(Language language, std::optional<std::string_view> path, std::string_view fallback) {
    if (!path) return std::string(fallback);
    const ModelWords words = model_words(*path);
    return compose_name(language, words.style, words.object, fallback);
}

std::pair<std::string, std::string> piece_names(std::pair<Language, Language> languages, const ModelWords& words,
                                                const std::pair<std::string, std::string>& fallbacks) {
    return {compose_name(languages.first, words.style, words.object, fallbacks.first),
            compose_name(languages.second, words.style, words.object, fallbacks.second)};
}

} // namespace halvoria::editor
