/*
 * Builds two windows on the same frame: a short one with the news, and a scrolling one with the
 * whole history. Both are given the updater's release notes and fall back to embedded texts, the
 * first by choosing its lines here, the second through `patch_notes`. Both draw their entries with
 * `bullet_line`.
 */
#include "menu/pickers/news_picker.hpp"

#include "menu/pickers/picker_window.hpp"
#include "update/patch_notes.hpp"

namespace halvoria::menu {
namespace {

constexpr float news_window_width = 760;
constexpr float notes_window_width = 860;
constexpr float notes_list_height = 560;

// The row keeps its height in a full column, while the text in it may shrink in width, so a long
// line wraps beside its bullet.
void bullet_line(UiBuilder list, const std::string& line, float size) {
    const UiBuilder row = list.row({.shrink = 0, .gap = 10});
    row.text("\u2022", body_text(size, picker_colors::accent));
    row.text(line, body_text(size, picker_colors::body), {.shrink = 1});
}

} // namespace

void spawn_news_picker(UiBuilder parent, std::span<const std::string> release_notes) {
    const UiBuilder window = spawn_picker_window(parent, translate("update-news-label"), news_window_width);
    window.text(version_label(), body_text(15, picker_colors::muted));
    const UiBuilder list = window.column({.gap = 10, .padding = {6, 0}});
    // Release notes are written in German only, so an English player reads the embedded text.
    const bool release_applies = !release_notes.empty() && current_language() == Language::German;
    // Copies the notes, so that both sources end up in one vector of the same type. Release notes
    // are shown in full, whereas `whats_new` limits its number of lines.
    const std::vector<std::string> lines = release_applies
                                               ? std::vector<std::string>(release_notes.begin(), release_notes.end())
                                               : whats_new(current_language());
    for (const std::string& line : lines)
        bullet_line(list, line, 16);
    const UiBuilder buttons = window.row({.gap = 10, .margin = edge::top(8)});
    button(buttons, translate("update-on"), Action::NewsFold,
           {.primary = true, .width = 200, .height = 46, .font_size = 15});
    button(buttons, translate("update-all-notes"), Action::PatchNotes, {.width = 220, .height = 46, .font_size = 15});
}

void spawn_patch_notes_picker(UiBuilder parent, std::span<const std::string> release_notes) {
    const UiBuilder window = spawn_picker_window(parent, translate("update-patch-notes"), notes_window_width);
    // The fixed height makes the list scroll. Its children are set not to shrink, as they would
    // otherwise be squeezed into the 560 pixels instead of running over.
    const UiBuilder list =
        window.column({.height = notes_list_height, .gap = 8, .padding = {4, 16, 4, 4}, .overflow = Overflow::Scroll});
    bool first = true;
    for (const NotesSection& section : patch_notes(release_notes)) {
        // The line goes before each section but the first, so three sections get two lines and
        // none is left at the end.
        if (!first)
            list.node({.height = 1, .shrink = 0, .margin = {12, 0}, .fill = picker_colors::accent.with_alpha(0.3f)});
        first = false;
        list.text(section.heading, body_text(22, picker_colors::light), {.shrink = 0, .margin = edge::bottom(4)});
        for (const std::string& item : section.items)
            bullet_line(list, item, 15);
    }
    picker_hint(window, "menu-picker-keys");
}

} // namespace halvoria::menu
