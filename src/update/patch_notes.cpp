/*
 * Reads the embedded news and history texts and turns them into lists and titled sections. The
 * same line rules serve both: lines are trimmed, and empty ones and "#" comments are skipped. A
 * text that is not embedded counts as empty, so it yields no items and its section disappears.
 */
#include "update/patch_notes.hpp"

#include "veldra-base/embedded.hpp"
#include "veldra-base/text.hpp"

namespace halvoria::menu {
namespace {

std::string_view embedded_text(std::string_view name) {
    const EmbeddedFile* file = embedded::game_files().find(name);
    return file ? file->text() : std::string_view{};
}

std::string_view language_file(Language language, std::string_view english, std::string_view german) {
    return embedded_text(language == Language::English ? english : german);
}

/// A heading line of the history: "== 28 December 2026, evening".
constexpr std::string_view heading_mark = "==";

} // namespace

// "== 28 December 2026, evening" opens a section headed "28 December 2026, evening"; a following
// "Faster storms" becomes its first item.
void append_history(std::vector<NotesSection>& sections, std::string_view history) {
    // Items before the first heading belong to no section and are dropped.
    const std::size_t first_own = sections.size();
    for (const std::string_view line : split_lines(history)) {
        const std::string_view text = trim(line);
        if (const auto heading = strip_prefix(text, heading_mark)) {
            sections.push_back({std::string(trim(*heading)), {}});
        } else if (!text.empty() && !text.starts_with('#') && sections.size() > first_own) {
            sections.back().items.emplace_back(text);
        }
    }
}

std::vector<std::string> news_lines(std::string_view text, std::size_t limit) {
    std::vector<std::string> lines;
    for (const std::string_view line : split_lines(text)) {
        // Only kept lines count towards the limit, so comments and blank lines use up none of it.
        // A limit of 0 gives an empty list.
        if (lines.size() >= limit) break;
        const std::string_view item = trim(line);
        if (item.empty() || item.starts_with('#')) continue;
        lines.emplace_back(item);
    }
    return lines;
}

std::vector<std::string> whats_new(Language language) {
    return news_lines(language_file(language, "news/NEUES.en.txt", "news/NEUES.txt"), news_item_limit);
}

std::string version_label() {
    return translate("update-version", {{"version", std::string(game_version)}}) + " " +
           translate("update-edition-vavo");
}

std::vector<NotesSection> patch_notes(std::span<const std::string> release_notes) {
    std::vector<NotesSection> sections;
    // The news go in before the history, which keeps them at the front. Embedded news stop at
    // `news_item_limit`; a release's own notes are taken whole.
    sections.push_back({translate("update-news-title"),
                        // Release notes are written in German only, as in the news picker.
                        release_notes.empty() || current_language() == Language::English
                            ? whats_new(current_language())
                            : std::vector<std::string>(release_notes.begin(), release_notes.end())});
    const std::string_view history = language_file(current_language(), "news/PATCHNOTES.en.txt", "news/PATCHNOTES.txt");
    append_history(sections, history);
    // A heading without items, or news that are empty, would show as a title over nothing.
    std::erase_if(sections, [](const NotesSection& section) { return section.items.empty(); });
    return sections;
}

} // namespace halvoria::menu
