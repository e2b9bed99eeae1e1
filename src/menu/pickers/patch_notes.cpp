/*
 * Reads the embedded news and history files in the player's language and cuts them into lines and
 * sections for the pickers. `whats_new` gives the short list, and `patch_notes` puts the current
 * news in front of the history as its first section.
 */
#include "menu/pickers/patch_notes.hpp"

#include "veldra-base/embedded.hpp"
#include "veldra-base/text.hpp"

namespace halvoria::menu {
namespace {

// A name that is not embedded gives an empty text, which leads to an empty list and not to an
// error.
std::string_view embedded_text(std::string_view name) {
    const EmbeddedFile* file = embedded::game_files().find(name);
    return file ? file->text() : std::string_view{};
}

std::string_view language_file(Language language, std::string_view english, std::string_view german) {
    return embedded_text(language == Language::English ? english : german);
}

/// A heading line of the history: "## Version 1.0.0".
constexpr std::string_view heading_mark = "## ";

} // namespace

// Blank lines and those starting with '#' do not count towards `limit`: with a limit of 2, the
// lines "# News", "", "A", "B", "C" give "A" and "B".
std::vector<std::string> news_lines(std::string_view text, std::size_t limit) {
    std::vector<std::string> lines;
    for (const std::string_view line : split_lines(text)) {
        if (lines.size() >= limit) break;
        const std::string_view item = trim(line);
        if (item.empty() || item.starts_with('#')) continue;
        lines.emplace_back(item);
    }
    return lines;
}

std::vector<std::string> whats_new(Language language) {
    return news_lines(language_file(language, "news/en.txt", "news/de.txt"), news_item_limit);
}

std::string version_label() {
    return translate("update-version", {{"version", std::string(game_version)}}) + " " +
           translate("update-edition-vavo");
}

std::vector<NotesSection> patch_notes(std::span<const std::string> release_notes) {
    std::vector<NotesSection> sections;
    // Must be added before the history is read, because the size check in the loop counts on it.
    sections.push_back({translate("update-news-title"),
                        // Release notes are written in German only, as in the news picker.
                        release_notes.empty() || current_language() == Language::English
                            ? whats_new(current_language())
                            : std::vector<std::string>(release_notes.begin(), release_notes.end())});
    const std::string_view history = language_file(current_language(), "news/history-en.txt", "news/history-de.txt");
    for (const std::string_view line : split_lines(history)) {
        const std::string_view text = trim(line);
        // Headings are tested first, since they start with '#' too and would otherwise be skipped
        // as comments. Text ahead of the first heading is dropped: with only the news section
        // present, it would be added to the news.
        if (const auto heading = strip_prefix(text, heading_mark)) {
            sections.push_back({std::string(trim(*heading)), {}});
        } else if (!text.empty() && !text.starts_with('#') && sections.size() > 1) {
            sections.back().items.emplace_back(text);
        }
    }
    return sections;
}

} // namespace halvoria::menu
