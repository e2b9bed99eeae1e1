/*
 * Checks the contents of the editor's windows and side columns through the texts and actions they
 * spawn. A test usually writes the state that opens a window or chooses a piece, calls rebuild()
 * and then counts what is there; without that call it would still see the panels of the state
 * before. Tests that send actions or keys need no rebuild() after them. Whole texts are compared,
 * in upper case where a button writes its label that way. Two plain tests at other places call
 * shown_code and trap_rows without an app.
 */
#include "base/i18n.hpp"
#include "editor/display/editor_display_plugin.hpp"
#include "editor/display/editor_hud.hpp"
#include "editor/display/panel_parts.hpp"
#include "editor/testing/editor_app.hpp"
#include "shell/tests/language_scope.hpp"
#include "veldra-base/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace halvoria::editor {
namespace {

using testing::block;
using testing::EditorApp;
using testing::point_on;

/// The windows and side columns, built into a headless editor.
class EditorPanels : public ::testing::Test {
protected:
    EditorPanels() {
        app.app->add_plugin<EditorDisplayPlugin>();
        app.enter();
    }

    Editor& editor() { return app.editor(); }

    // Needed after each direct change of the state, since the panels are built from it only when
    // they are stale.
    void rebuild() {
        editor().hud_dirty = true;
        app.frames();
    }

    // The order matters here: some tests find a text and take the next one as its neighbour in the
    // same row.
    std::vector<std::string> texts() {
        std::vector<std::string> all;
        for (auto [text] : app.world().query<const Text>().in_spawn_order())
            all.push_back(text.value);
        return all;
    }

    // Counts whole texts, so "Track 1" is not found in "Track 10".
    std::size_t times_shown(std::string_view wanted) { return std::ranges::count(texts(), wanted); }

    bool shows(std::string_view wanted) { return times_shown(wanted) > 0; }

    /// A label as the kit's buttons write it.
    static std::string label(std::string_view key) { return to_upper(translate(key)); }

    // The arguments belong to the comparison: deleting level 3 and deleting level 4 are different
    // actions.
    std::size_t count_actions(Action action) {
        std::size_t found = 0;
        for (auto [carried] : app.world().query<const Action>())
            found += carried == action ? 1 : 0;
        return found;
    }

    /// Three crates in a row after the start, each with its route point.
    void three_pieces() {
        auto& course = editor().course;
        for (int step = 1; step <= 3; ++step) {
            const Vec3 top(0.0f, 0.5f * static_cast<float>(step), -4.0f * static_cast<float>(step));
            // The piece goes in first, because its point refers to it by index: after the push
            // that is size() - 1, whatever the course already held.
            course.pieces.push_back(block(testing::crate, top));
            course.route.push_back(point_on(course.pieces.size() - 1, top));
        }
    }

    const LanguageScope english{Language::English};
    EditorApp app;
};

TEST_F(EditorPanels, ListsTenOwnTracksAndArmsOneDelete) {
    editor().panels.levels = true;
    // Starts from an empty list, so exactly the twelve tracks below are offered, whatever was
    // loaded on entering.
    editor().panels.own_tracks.clear();
    for (int index = 0; index < 12; ++index)
        editor().panels.own_tracks.push_back({.name = "Track " + std::to_string(index)});
    // The index of the row whose delete button has been pressed once. Of the ten rows listed, this
    // one asks whether the player is sure and the other 10 - 1 = 9 still say delete.
    editor().selection.delete_armed = 3;
    rebuild();
    EXPECT_TRUE(shows("Track 9"));
    EXPECT_FALSE(shows("Track 10")) << "only the first ten are listed";
    EXPECT_EQ(times_shown(label("editor-sure")), 1u);
    EXPECT_EQ(times_shown(label("editor-delete")), 9u);
    // Arming changes only the label; the button keeps the same action with the same index.
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::LevelDelete, 3})), 1u);
    EXPECT_EQ(count_actions(Action(EditorAction::Share)), 2u) << "Paste code opens the share window, as the top bar";
}

TEST_F(EditorPanels, RebuildsAnOpenWindowInPlaceOfTheOldOne) {
    editor().panels.help = true;
    rebuild();
    // An open window is told from the standing panels by its height: it is the EditorPanel at
    // look::modal_z.
    const auto backdrops = [&] {
        std::vector<Entity> found;
        for (auto [entity, style] : app.world().query<Entity, const Style, With<EditorPanel>>())
            if (style.z == look::modal_z) found.push_back(entity);
        return found;
    };
    const std::vector<Entity> first = backdrops();
    ASSERT_EQ(first.size(), 1u);
    rebuild();
    const std::vector<Entity> second = backdrops();
    ASSERT_EQ(second.size(), 1u);
    // A different entity shows that the window was built anew; the count of one above shows that
    // the old one is gone.
    EXPECT_NE(second, first);
    // The orbit row says "turn", and the save row the key's own text.
    const auto all = texts();
    // The row's key and its meaning are spawned one after the other, so the next text is the
    // meaning.
    const auto orbit = std::ranges::find(all, translate("editor-help-orbit-keys"));
    ASSERT_NE(orbit, all.end());
    EXPECT_EQ(*std::next(orbit), translate("editor-help-turn"));
    EXPECT_TRUE(shows("Ctrl+S"));
    editor().panels.help = false;
    rebuild();
    EXPECT_TRUE(backdrops().empty());
}

TEST_F(EditorPanels, AsksWhyTheChangesWouldBeLost) {
    // Each action that can wait for the answer, with the reason the question gives for it. Playing
    // and loading a level share one reason.
    const std::pair<EditorAction, std::string_view> cases[] = {
        {EditorAction(EditorAction::Leave), "editor-confirm-leave"},
        {EditorAction(EditorAction::LevelNew), "editor-confirm-new"},
        {EditorAction{EditorAction::LevelPlay, 1, 0}, "editor-confirm-load"},
        {EditorAction{EditorAction::LevelLoad, 0}, "editor-confirm-load"},
    };
    for (const auto& [waiting, reason] : cases) {
        // The panel holds the waiting action itself, and that action picks the wording.
        editor().panels.confirm = waiting;
        rebuild();
        EXPECT_TRUE(shows(translate("editor-confirm-text", {{"what", translate(reason)}}))) << reason;
    }
    // Four questions were opened one after another, and each replaced the last, so one Save button
    // remains.
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::Confirm, ConfirmChoice::Save})), 1u);
}

TEST_F(EditorPanels, IntroducesThreeStepsEndingWithTheTest) {
    editor().panels.intro = true;
    rebuild();
    for (const std::string_view number : {"1", "2", "3"})
        EXPECT_TRUE(shows(number));
    const auto all = texts();
    // The title of a step is spawned right after its number, which ties "Test" to the third step.
    const auto third = std::ranges::find(all, "3");
    ASSERT_NE(third, all.end());
    EXPECT_EQ(*std::next(third), "Test");
    EXPECT_EQ(count_actions(Action(EditorAction::IntroDone)), 1u);
}

// Sixty characters are still shown whole. From 61 on the code is cut to 56, further than the
// limit, and the note beside it gives the full length.
TEST(ShareCode, IsCutAfterSixtyCharacters) {
    const LanguageScope english(Language::English);
    const std::string sixty(60, 'A');
    EXPECT_EQ(shown_code(sixty), sixty);
    const std::string long_code(61, 'B');
    EXPECT_EQ(shown_code(long_code), translate("editor-code-cut", {{"code", std::string(56, 'B')}, {"n", 61}}));
}

TEST_F(EditorPanels, SummarisesAPastedLevelOnTheEditedSite) {
    editor().panels.community.share_open = true;
    // The pasted level names no site of its own here; the summary starts with the site being
    // edited.
    editor().course.site = SiteId::Kristallsee;
    course::LevelFile level{.name = "Fremde Strecke"};
    // Only the numbers are summarised, so default pieces and points will do.
    level.pieces.resize(2);
    level.route.resize(3);
    // A paste holds either a level or a message about why there is none; the second half of the
    // test turns this round.
    editor().panels.paste = {.level = level, .message = std::nullopt};
    rebuild();
    EXPECT_TRUE(shows("Fremde Strecke"));
    const auto all = texts();
    const std::string site = named("site", course::site_row(SiteId::Kristallsee).title);
    EXPECT_TRUE(std::ranges::any_of(
        all, [&](const std::string& text) { return text.starts_with(site + " · 2 pieces · 3 points · 0 traps · "); }));
    EXPECT_EQ(count_actions(Action(EditorAction::ShareImport)), 1u);

    editor().panels.paste = {.level = std::nullopt, .message = "Not a code."};
    rebuild();
    EXPECT_TRUE(shows("Not a code."));
    EXPECT_EQ(count_actions(Action(EditorAction::ShareImport)), 0u) << "a failed paste offers no import";
}

TEST_F(EditorPanels, OffersPublishingOnlyToSignedInPlayers) {
    editor().panels.community.open = true;
    editor().course.name = "Mein Turm";
    // The title is listed in lower case while the course is called "Mein Turm", so only a
    // comparison that ignores case offers the update.
    editor().panels.community.own = {{"mein turm", 7}};
    rebuild();
    EXPECT_TRUE(shows(label("editor-update-mine"))) << "titles match whatever their case";
    EXPECT_EQ(count_actions(Action(EditorAction::Publish)), 1u);
    editor().panels.community.guest = true;
    rebuild();
    EXPECT_EQ(count_actions(Action(EditorAction::Publish)), 0u);
}

TEST_F(EditorPanels, AClickOnTheStartWhileBuildingOpensItsCardAndTheHintSaysItStays) {
    ASSERT_FALSE(editor().course.route.empty());
    ASSERT_EQ(editor().tool, EditTool::Place);
    // Shows first that no card is open, so the card found later can only come from the click.
    rebuild();
    ASSERT_FALSE(shows(label("editor-selected")));
    // Aims slightly below the point, into the piece it stands on, not along its upper face. There
    // is no pixel for a place behind the camera.
    const auto pixel = app.on_screen(editor().course.route[0].position + Vec3(0.0f, -0.05f, 0.0f));
    ASSERT_TRUE(pixel) << "the start is behind the camera";
    app.click_at(*pixel);
    app.frames();
    EXPECT_EQ(editor().selection.selected, 0u);
    // The click also changes the tool, without which the card would stay hidden, as the next test
    // shows.
    EXPECT_EQ(editor().tool, EditTool::Select);
    EXPECT_EQ(editor().message.text, translate("editor-start-stays")) << "nothing on its card turns or deletes it";
    EXPECT_TRUE(shows(label("editor-selected"))) << "no card";
    EXPECT_TRUE(shows("Start"));
}

TEST_F(EditorPanels, ShowsTheChosenPieceOnlyWithTheEditTools) {
    three_pieces();
    editor().course.pieces[2].scale = Vec3(1.5f);
    editor().selection.selected = 2;
    // The selection is kept while the Place tool is active, but its card is not shown.
    editor().tool = EditTool::Place;
    rebuild();
    EXPECT_FALSE(shows(label("editor-selected")));

    editor().tool = EditTool::Select;
    rebuild();
    EXPECT_TRUE(shows(label("editor-selected")));
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::Turn, 1})), 1u);
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::Tab, Tab::Traps})), 2u) << "the tab, and Add trap";
    EXPECT_TRUE(std::ranges::any_of(texts(), [](const std::string& text) { return text.starts_with("Size ×1.5 · "); }));
    {
        const LanguageScope german(Language::German);
        // The card's texts are fixed when it is built, so it has to be rebuilt inside the scope to
        // turn German; the next rebuild after the scope is English again.
        rebuild();
        EXPECT_TRUE(
            std::ranges::any_of(texts(), [](const std::string& text) { return text.starts_with("Größe ×1,5"); }));
    }

    // Piece 0 is the start, which gets a card with a note in place of the buttons that would
    // change it.
    editor().selection.selected = 0;
    rebuild();
    EXPECT_TRUE(shows("Start"));
    EXPECT_TRUE(shows(translate("editor-start-stays")));
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::Turn, 1})), 0u) << "the start cannot be changed";

    // An index past the last piece, as can remain after pieces were deleted, counts as nothing
    // chosen.
    editor().selection.selected = 40;
    rebuild();
    EXPECT_FALSE(shows(label("editor-selected"))) << "a piece that is gone shows nothing";
}

TEST_F(EditorPanels, EditsTheTrapOfTheChosenPoint) {
    three_pieces();
    editor().panels.advanced = true;
    rebuild();
    EXPECT_TRUE(shows(translate("editor-pick-to-set")));

    // For a Float the panel looks one node back: with point 3 selected it finds the trap at node
    // 2, and with point 2 it finds none.
    editor().course.traps.push_back({.kind = TrapKind::Float, .node = 2, .reach = 2.0f});
    editor().selection.selected_point = 2;
    rebuild();
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::TrapParam, TrapField::Reach, 1})), 0u)
        << "a platform belongs to the point after its node";
    editor().selection.selected_point = 3;
    rebuild();
    EXPECT_TRUE(shows("Travel 2.0 m"));
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::TrapParam, TrapField::Reach, 1})), 1u);
    EXPECT_TRUE(shows(label("editor-section-here")));
}

TEST_F(EditorPanels, ASectionNameBeingTypedShowsItsCaretFromAnyPoint) {
    three_pieces();
    editor().panels.advanced = true;
    editor().selection.selected_point = 0;
    rebuild();
    EXPECT_TRUE(shows(translate("editor-start")));

    app.act(EditorAction{EditorAction::SectionName});
    // Starting to type puts the section's present name into section_names; at() would throw if
    // there were no entry for section 0, shown as section 1.
    const std::string shown = editor().course.section_names.at(0);
    EXPECT_TRUE(shows("Section 1: " + shown + "|")) << "the start point names section 1";
    // Typed letters go to the end of the name, in front of the caret.
    app.key(KeyCode::KeyU, LogicalKey::Character, "U");
    EXPECT_TRUE(shows("Section 1: " + shown + "U|"));

    // Enter ends the typing, so the start's usual text returns and no text ends with a caret any
    // more.
    app.key(KeyCode::Enter, LogicalKey::Enter);
    EXPECT_TRUE(shows(translate("editor-start")));
    EXPECT_EQ(std::ranges::count_if(texts(), [](const std::string& text) { return text.ends_with("|"); }), 0);

    editor().selection.selected_point = 2;
    app.act(EditorAction{EditorAction::SectionName});
    // The typed U made the name one longer than shown, so the loop runs shown.size() + 1 times to
    // empty it.
    for (std::size_t stroke = 0; stroke <= shown.size(); ++stroke)
        app.key(KeyCode::Backspace, LogicalKey::Backspace);
    EXPECT_TRUE(shows("Section 1: |")) << "an emptied name is shown empty, not as the site's";
}

TEST(TrapRows, FollowTheKindAndKeepASpinsWay) {
    const LanguageScope english(Language::English);
    const auto texts_of = [](const CourseTrap& trap) {
        std::vector<std::string> texts;
        for (const auto& [field, text] : trap_rows(trap))
            texts.push_back(text);
        return texts;
    };
    // The speed is kept in radians per second and shown in whole degrees: 1.5 × 180 / π is about
    // 85.9, so 86. Its sign is the direction and has to survive the rounding.
    EXPECT_EQ(texts_of({.kind = TrapKind::Spin, .period = 2.25f, .reach = 1.5f}),
              (std::vector<std::string>{"Cycle 2.25 s", "Offset 0.0", "Direction", "Spin 86°/s"}));
    EXPECT_EQ(texts_of({.kind = TrapKind::Spin, .reach = -1.5f}).back(), "Spin -86°/s");
    EXPECT_EQ(texts_of({.kind = TrapKind::Mount, .reach = 4.0f}).back(), translate("editor-trap-ridden", {{"n", 4}}));
    // For a Mount the reach is shown as a whole number, and a negative one is shown as 0.
    EXPECT_EQ(texts_of({.kind = TrapKind::Mount, .reach = -2.0f}).back(), translate("editor-trap-ridden", {{"n", 0}}));
    EXPECT_EQ(trap_rows({.kind = TrapKind::Ice}).size(), 5u);
    EXPECT_EQ(trap_rows({.kind = TrapKind::Saw}).size(), 3u);
    // The English scope is still open; the inner one applies until the test ends, and the row
    // takes both the German word and the decimal comma.
    const LanguageScope german(Language::German);
    EXPECT_EQ(texts_of({.kind = TrapKind::Saw, .period = 2.25f}).front(), "Takt 2,25 s");
}

} // namespace
} // namespace halvoria::editor
