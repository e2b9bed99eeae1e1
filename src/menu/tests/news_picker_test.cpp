/*
 * Checks how news and patch-note text is split into items and sections, and what the two pickers
 * show of them. The parser tests feed short literal strings; the picker tests spawn the interface
 * in a ScreenStudio, run one update and query the resulting components. set_language changes
 * global state that outlasts a test, so a test that reads text in the current language sets it
 * first.
 */
#include "menu/pickers/news_picker.hpp"
#include "ui/testing/screen_shots.hpp"
#include "update/patch_notes.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

TEST(NewsLines, SkipCommentsAndBlanksAndStopAtTheLimit) {
    // The hash needs no space after it to mark a comment, and the spaces around an item are
    // trimmed.
    std::string text = "# about\n\n  erstens  \n#nicht\n";
    for (int item = 0; item < 14; ++item)
        text += "punkt " + std::to_string(item) + "\n";
    // Comments and blanks do not use up the limit. Fifteen lines qualify and twelve are kept:
    // "erstens" takes one place, which leaves eleven for "punkt 0" to "punkt 10".
    const auto lines = news_lines(text, news_item_limit);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.front(), "erstens");
    EXPECT_EQ(lines.back(), "punkt 10");
}

TEST(NewsLines, BothLanguagesListTheSameItems) {
    // The count is pinned, so adding or removing a news item means changing this number and both
    // languages.
    EXPECT_EQ(whats_new(Language::German).size(), 6u);
    EXPECT_EQ(whats_new(Language::English).size(), whats_new(Language::German).size());
    // A heading mark means nothing in the news.
    EXPECT_EQ(news_lines("== Neu\r\nmehr", 3), (std::vector<std::string>{"== Neu", "mehr"}));
}

TEST(PatchNotes, HeadingsOpenSectionsAndEmptyOnesAreDropped) {
    std::vector<NotesSection> sections{{"This update", {"news"}}};
    // The stray item stands before the first heading and belongs to no section, so it is dropped.
    // A double hash is still a comment, while "==empty" opens a section without needing a space.
    // That makes four new sections after the existing one.
    append_history(sections, "# about\nstray item\n==  1 May, evening \r\n  first \n\n## not a heading\n==empty\n"
                             "== 2 May\nsecond\n== last\n");
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_EQ(sections[0].items, std::vector<std::string>{"news"});
    EXPECT_EQ(sections[1].heading, "1 May, evening");
    EXPECT_EQ(sections[1].items, std::vector<std::string>{"first"});
    EXPECT_EQ(sections[3].heading, "2 May");
    // append_history keeps a heading without items; in the result of patch_notes each section must
    // have some.
    EXPECT_TRUE(sections[4].items.empty());
}

TEST(PatchNotes, BothLanguagesHaveTheSameSectionsAfterThisUpdate) {
    std::vector<std::size_t> sizes[2];
    for (const Language language : {Language::German, Language::English}) {
        set_language(language);
        const auto sections = patch_notes({});
        EXPECT_EQ(sections.size(), 6u);
        for (const NotesSection& section : sections) {
            EXPECT_FALSE(section.items.empty()) << section.heading;
            // The comparison serves as the index: German fills sizes[0], English sizes[1].
            sizes[language == Language::English].push_back(section.items.size());
        }
    }
    // Comparing section by section catches an item that was added in one language, even where the
    // number of sections agrees.
    EXPECT_EQ(sizes[0], sizes[1]);
    // Release notes in a German interface stand for this update; with none, the built-in news do.
    set_language(Language::German);
    const std::vector<std::string> notes{"Schnellere Stürme"};
    EXPECT_EQ(patch_notes(notes).front().items, notes);
    EXPECT_EQ(patch_notes({}).front().heading, "Dieses Update");
}

std::vector<std::string> shown(World& world) {
    std::vector<std::string> texts;
    for (auto [text] : world.query<const Text>().in_spawn_order())
        texts.push_back(text.value);
    return texts;
}

TEST(NewsPicker, ReleaseNotesOnlyInGerman) {
    const std::vector<std::string> notes{"Neue Strecke am Kristallsee"};
    for (const Language language : {Language::English, Language::German}) {
        set_language(language);
        // A new studio per language keeps the texts of the two rounds apart.
        screens::ScreenStudio studio({1280, 720}, false);
        spawn_news_picker(UiBuilder::root(studio.world.commands(), overlay()), notes);
        studio.app.update();
        const auto texts = shown(studio.world);
        // The same notes are passed in both rounds. English must leave them out and show the first
        // built-in item, German the reverse, so a picker that showed both sources would fail.
        const bool has_notes = std::ranges::find(texts, notes[0]) != texts.end();
        EXPECT_EQ(has_notes, language == Language::German);
        const bool has_news = std::ranges::find(texts, whats_new(language)[0]) != texts.end();
        EXPECT_EQ(has_news, language == Language::English) << "the embedded text in its place";
        studio.expect_texts_fit();
        studio.expect_no_raw_keys();
    }
}

TEST(PatchNotes, SectionsAreSeparatedAndTheListScrolls) {
    set_language(Language::English);
    const auto sections = patch_notes({});
    // This has to stop the test on failure, because the first section is read next and size() - 1
    // would wrap around for an empty list.
    ASSERT_GE(sections.size(), 2u);
    EXPECT_EQ(sections[0].heading, "This update");
    EXPECT_EQ(sections[0].items, whats_new(Language::English));

    screens::ScreenStudio studio({1280, 720}, false);
    spawn_patch_notes_picker(UiBuilder::root(studio.world.commands(), overlay()), {});
    studio.app.update();
    std::size_t separators = 0;
    std::size_t scrolling = 0;
    for (auto [style] : studio.world.query<const Style>()) {
        // A separator is recognised purely by its height of 1, so any other node of that height in
        // the picker would be counted too.
        separators += style.height == Length(1) ? 1 : 0;
        scrolling += style.overflow == Overflow::Scroll ? 1 : 0;
    }
    EXPECT_EQ(separators, sections.size() - 1) << "none above the first section";
    // One container scrolls the whole list; sections must not scroll on their own.
    EXPECT_EQ(scrolling, 1u);
}

} // namespace
} // namespace halvoria::menu
