// What is new in this build, and the history of changes before it.
#pragma once

#include "base/i18n.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria::menu {

/// The version that players see.
inline constexpr std::string_view game_version = "1.0.0";
/// The news picker shows at most this many items.
inline constexpr std::size_t news_item_limit = 12;

/// Up to `limit` lines of a text, trimmed, leaving out empty lines and lines that begin with "#".
std::vector<std::string> news_lines(std::string_view text, std::size_t limit);

/// This build's list of changes in a language, as embedded; English for English, German otherwise.
std::vector<std::string> whats_new(Language language);

/// "Version 1.0.0 Vavo".
std::string version_label();

struct NotesSection {
    std::string heading;
    std::vector<std::string> items;
};

/// Appends the sections of a history text: a line that begins with "==" opens one, headed by the rest of the line;
/// every other line that is neither empty nor a "#" comment is an item of the section opened last.
void append_history(std::vector<NotesSection>& sections, std::string_view history);

/// The patch notes: first this update (a newer release's notes, or this build's changes), then the embedded
/// history, one section per heading. Sections without items are left out.
std::vector<NotesSection> patch_notes(std::span<const std::string> release_notes);

} // namespace halvoria::menu
