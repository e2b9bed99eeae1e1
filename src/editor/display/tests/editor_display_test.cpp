/*
 * Drives the editor's display inside an EditorApp and judges it by what it leaves in the world:
 * texts, actions, styles and computed rectangles. The fixture tests change the Editor state or
 * send an action, run frames and query again. Panels are rebuilt when hud_dirty is set, so tests
 * that write the state directly set it themselves, while the live lines and overlays follow
 * without it. The plain tests between them call helpers such as chip_state, hint_text and
 * tile_card directly. The last two tests load fonts and a scale, because they compare rectangles
 * on the screen.
 */
#include "base/i18n.hpp"
#include "base/online.hpp"
#include "course/own_tracks.hpp"
#include "editor/display/chip_hints.hpp"
#include "editor/display/editor_display_plugin.hpp"
#include "editor/display/editor_hud.hpp"
#include "editor/display/expansions.hpp"
#include "editor/display/panel_parts.hpp"
#include "editor/display/tile_card.hpp"
#include "editor/testing/editor_app.hpp"
#include "editor/tray.hpp"
#include "online/friends/friends_state.hpp"
#include "online/friends/toasts.hpp"
#include "shell/tests/language_scope.hpp"
#include "standin/writers/memory_storage.hpp"
#include "ui/fonts.hpp"
#include "ui/ui_scale.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"
#include "veldra-engine/ui/typefaces.hpp"
#include "veldra-render/models/install.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace halvoria::editor {
namespace {

using testing::EditorApp;

// The constructor enters the editor, so a test body starts with the panels already built.
class EditorDisplay : public ::testing::Test {
protected:
    EditorDisplay() {
        // The plugin is added before the editor is entered, so that entering builds the display;
        // the first test reads the panels without running a frame of its own.
        app.app->add_plugin<EditorDisplayPlugin>();
        app.enter();
    }

    Editor& editor() { return app.editor(); }

    // Tests compare these lists as a whole, so equal lists mean that the very same entities
    // survived, not just as many of them.
    std::vector<Entity> panels() { return app.world().query<Entity, With<EditorPanel>>().entities(); }

    /// The texts of every node, in spawn order.
    std::vector<std::string> texts() {
        std::vector<std::string> all;
        for (auto [text] : app.world().query<const Text>().in_spawn_order())
            all.push_back(text.value);
        return all;
    }

    // Compares whole texts, not parts of them, and does not ask whether the node is visible.
    bool shows(std::string_view wanted) {
        const auto all = texts();
        return std::ranges::find(all, wanted) != all.end();
    }

    // Actions are equal only with their arguments, so tile 0 and tile 1, or two different tabs,
    // are counted apart.
    std::size_t count_actions(Action action) {
        std::size_t found = 0;
        for (auto [carried] : app.world().query<const Action>())
            found += carried == action ? 1 : 0;
        return found;
    }

    // A line that does not exist gives "no line", which keeps it apart from a line that exists and
    // is empty, as the toast is without a message.
    std::string line(Line::Which which) {
        for (auto [text, marked] : app.world().query<const Text, const Line>())
            if (marked.which == which) return text.value;
        return "no line";
    }

    /// The style of the one node with the marker.
    template <class Marker>
    Style style_of() {
        const auto found = app.world().query<const Style, With<Marker>>().single();
        // Without a single match the caller gets a style whose width of -1 marks it as a fallback.
        return found ? *found : Style{.width = -1};
    }

    template <class Marker>
    std::size_t count_of() {
        return app.world().query<Entity, With<Marker>>().count();
    }

    // Declared before the app, so English is set before the app builds its first texts and stays
    // until the app is destroyed.
    const LanguageScope english{Language::English};
    EditorApp app;
};

TEST_F(EditorDisplay, BuildsThePanelOnceAndAgainOnlyWhenStale) {
    const std::vector<Entity> first = panels();
    ASSERT_EQ(first.size(), 3u) << "the top bar, the tray and the right column";
    EXPECT_TRUE(shows("Track editor") || shows("TRACK EDITOR"));
    app.frames(5);
    EXPECT_EQ(panels(), first) << "nothing is rebuilt while the editor is not stale";

    // Several rebuilds in a row let leftovers add up: a panel that outlived its rebuild would push
    // the counts below above their expected values.
    for (int rebuild = 0; rebuild < 4; ++rebuild) {
        editor().hud_dirty = true;
        app.frames();
    }
    EXPECT_EQ(panels().size(), 3u);
    // Together with the count of three this shows that the old panels were despawned and replaced,
    // neither kept nor left beside the new ones.
    EXPECT_TRUE(std::ranges::none_of(first, [&](Entity old) { return app.world().contains(old); }));
    EXPECT_EQ(count_actions(Action::EditorTest), 1u) << "one Test button after many rebuilds";
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::Tile, 0})), 1u);
}

TEST_F(EditorDisplay, KeepsTheOverlaysAcrossRebuilds) {
    const auto overlays = [&] {
        // One list for each kind of overlay, so that a single comparison covers all four, entity
        // by entity.
        return std::vector{app.world().query<Entity, With<ChipFrame>>().entities(),
                           app.world().query<Entity, With<ToastFrame>>().entities(),
                           app.world().query<Entity, With<HoverCard>>().entities(),
                           app.world().query<Entity, With<TipBox>>().entities()};
    };
    const auto before = overlays();
    // Each overlay must exist once beforehand; otherwise two empty lists would compare equal below
    // and prove nothing.
    for (const auto& found : before)
        ASSERT_EQ(found.size(), 1u);
    editor().hud_dirty = true;
    app.frames();
    EXPECT_EQ(overlays(), before);
    // The top bar's two lines are rebuilt with their panel and the other three stay, so five means
    // that the rebuild neither doubled nor dropped a line.
    EXPECT_EQ(count_of<Line>(), 5u) << "three overlay lines and two in the top bar";
}

TEST_F(EditorDisplay, FollowsALanguageChangeOnceAndWaitsForATestRun) {
    editor().testing = true;
    set_language(Language::German);
    // The change marks the display stale, but the mark is only kept while testing is set. It must
    // still be there afterwards, or the panels would stay English.
    app.frames(3);
    EXPECT_TRUE(shows("Build")) << "no rebuild while a test run is handed over";
    EXPECT_TRUE(editor().hud_dirty);

    editor().testing = false;
    // The waiting mark is acted on as soon as testing ends, with no further change of language.
    app.frames();
    EXPECT_TRUE(shows("Bauen"));
    // If the language change marked the display stale again on later frames, these entities would
    // be replaced.
    const std::vector<Entity> german = panels();
    app.frames(3);
    EXPECT_EQ(panels(), german) << "the change rebuilds once";
}

TEST_F(EditorDisplay, HighlightsOneToolAndOneTab) {
    // Reads the first node carrying the action; a selected button is filled with look::blue, and
    // an action no node carries counts as not selected.
    const auto selected_fill = [&](Action action) {
        for (auto [style, carried] : app.world().query<const Style, const Action>())
            if (carried == action) return style.fill == look::blue;
        return false;
    };
    const Action build = EditorAction{EditorAction::Tool, EditTool::Place};
    const Action edit = EditorAction{EditorAction::Tool, EditTool::Select};
    // Point belongs to neither of the two buttons, so the last pass expects both of them plain.
    for (const EditTool tool : {EditTool::Place, EditTool::Select, EditTool::Point}) {
        editor().tool = tool;
        editor().hud_dirty = true;
        app.frames();
        EXPECT_EQ(selected_fill(build), tool == EditTool::Place);
        EXPECT_EQ(selected_fill(edit), tool == EditTool::Select);
    }
    app.act(EditorAction(EditorAction::Tab, Tab::Traps));
    app.frames();
    // Adds up all six tabs instead of asking for one, so a tab that stayed blue after the switch
    // would be noticed. The hint text below tells which tab is open.
    std::size_t highlighted = 0;
    for (int tab = 0; tab < 6; ++tab)
        highlighted += selected_fill(EditorAction{EditorAction::Tab, tab}) ? 1 : 0;
    EXPECT_EQ(highlighted, 1u);
    EXPECT_TRUE(shows("Pick a trap, then click a piece of the track."));
    EXPECT_EQ(count_actions(Action(EditorAction::Favorite)), 0u) << "the library's controls are the All tab's";
}

TEST_F(EditorDisplay, OffersTheWholeLibraryOnlyOnAnInstallation) {
    // A tab that is offered has exactly one button with its action, so the count serves as yes or
    // no.
    const auto all_tab = [&] { return count_actions(Action(EditorAction{EditorAction::Tab, Tab::All})); };
    EXPECT_EQ(all_tab(), 1u);
    // The stand-in's storage in memory reads its files from a source, as play without an installation does.
    app.world().insert_resource(
        render::Install{.data = std::make_shared<const data::GameData>(
                            data::GameData::from_storage(standin::open_memory_storage({}), {}))});
    // Whether the tab is offered is decided while the panels are built, so they are rebuilt with
    // the new Install in place.
    editor().hud_dirty = true;
    app.frames();
    EXPECT_EQ(all_tab(), 0u);
    // One of the other tabs is enough to show that the row was built again and did not vanish as a
    // whole.
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::Tab, Tab::Special})), 1u) << "the other five stay";
}

TEST_F(EditorDisplay, PagesTheTrayAndPullsAPageBackIntoRange) {
    app.act(EditorAction(EditorAction::Tab, Tab::Traps));
    // Far past the end on purpose: a page can be left over from a longer list, and the rebuild has
    // to bring it back to the last one.
    editor().tray.page = 5;
    editor().hud_dirty = true;
    app.frames();
    // Eleven traps: two pages.
    EXPECT_EQ(editor().tray.page, 1u);
    // Pages count from 0 inside and from 1 on the screen, so page 1, the last of two, reads "2 /
    // 2".
    EXPECT_TRUE(shows("2 / 2"));
    // Page 0 takes nine of the eleven traps, which leaves 11 - 9 = 2 tiles here.
    EXPECT_EQ(app.world().query<const TileSlot>().count(), 2u);

    // An empty result still has one page: page 1 falls back to 0 and the label reads "1 / 1", not
    // "1 / 0".
    editor().tray.search = "no such thing";
    editor().hud_dirty = true;
    app.frames();
    EXPECT_EQ(editor().tray.page, 0u);
    EXPECT_TRUE(shows("1 / 1"));
    EXPECT_EQ(app.world().query<const TileSlot>().count(), 0u);
    // The button for paging back is built even when there is nowhere to page to.
    EXPECT_EQ(count_actions(Action(EditorAction{EditorAction::BrowserPage, -1})), 1u);
}

TEST_F(EditorDisplay, BadgesLibraryTilesWithTheirExpansionAndFavourites) {
    // Both paths lie under expansion02, so both tiles carry the same badge; only 501 is a
    // favourite, which puts "Fav · " in front of its badge.
    editor().caches.library = std::make_shared<const Catalog>(Catalog{
        classify(500, "world/expansion02/doodads/crate01.m2"),
        classify(501, "world/expansion02/doodads/crate02.m2"),
    });
    editor().tray.favourites = {501};
    app.act(EditorAction(EditorAction::Tab, Tab::All));
    app.frames();
    ASSERT_EQ(app.world().query<const TileSlot>().count(), 2u);
    // Since shows() wants the whole text, the favourite's badge cannot pass for the plain one, and
    // each of these two lines speaks for its own tile.
    EXPECT_TRUE(shows("WotLK"));
    EXPECT_TRUE(shows("Fav · WotLK"));

    app.act(EditorAction(EditorAction::Tab, Tab::Traps));
    app.frames();
    EXPECT_FALSE(shows("WotLK")) << "traps carry no badge";
}

// last_page takes a number of entries and gives the index of the last page, from 0. Nine entries
// still fit on page 0 and the tenth opens page 1; no entries give page 0 too, so the index never
// drops below zero.
TEST(TrayPages, CountNineToAPage) {
    EXPECT_EQ(last_page(0), 0u);
    EXPECT_EQ(last_page(9), 0u);
    EXPECT_EQ(last_page(10), 1u);
}

// Up to 24 characters stay as they are. A longer title keeps 23 and gets an ellipsis, so 25
// letters become 24 characters again.
TEST(TrayLabels, CutLongTitlesByCharacters) {
    const std::string exact(24, 'a');
    EXPECT_EQ(short_label(exact), exact);
    EXPECT_EQ(short_label(std::string(25, 'a')), std::string(23, 'a') + "…");
    // Six times four letters are 24 characters but 48 bytes in UTF-8; a limit counted in bytes
    // would cut this title and could split a letter in two.
    const std::string umlauts = "äöüßäöüßäöüßäöüßäöüßäöüß";
    EXPECT_EQ(short_label(umlauts), umlauts) << "24 letters of two bytes each";
    // With the x it has 25 characters, so the last ß goes as well and 23 letters stay before the
    // ellipsis.
    EXPECT_EQ(short_label(umlauts + "x"), "äöüßäöüßäöüßäöüßäöüßäöü…");
}

// The name, the saved mark, the chip and the toast are refreshed by running a frame; hud_dirty is
// not set anywhere in this test.
TEST_F(EditorDisplay, WritesTheLiveLines) {
    editor().course.name = "Gipfel";
    editor().typing = Typing::Rename;
    editor().course.unsaved = true;
    app.frames();
    // While the course is being renamed, its name is shown with a caret behind it.
    EXPECT_EQ(line(Line::CourseName), "Gipfel|");
    EXPECT_EQ(line(Line::SavedMark), "· not saved");
    // Compared with chip_state itself, so this checks that the line is wired to it; the wording
    // has its own test.
    EXPECT_EQ(line(Line::Chip), chip_state(editor()).text);

    editor().typing = Typing::None;
    editor().course.unsaved = false;
    // The mark depends on where the file lies, not only on unsaved, which is false for all three.
    // The second path reaches the levels folder by way of "..", so comparing the paths as plain
    // text would not recognise it.
    for (const auto& [file, mark] : {std::pair{course::levels_folder() / "gipfel.toml", "· saved"},
                                     {course::levels_folder() / ".." / "levels" / "gipfel.toml", "· saved"},
                                     // A course raced from the community and opened here is the cache's copy.
                                     {Path("cache") / "shared-courses" / "0123456789abcdef.toml", "· not saved"}}) {
        editor().course.file = file;
        app.frames();
        EXPECT_EQ(line(Line::SavedMark), mark) << path_text(file);
    }

    editor().message.text = "Saved.";
    // A message that reports a failure is shown in the same line and frame as any other.
    editor().message.ok = false;
    app.frames();
    EXPECT_EQ(line(Line::Toast), "Saved.");
    EXPECT_TRUE(style_of<ToastFrame>().display);
    // Without a text the line is emptied and its frame hidden, while the frame itself stays in the
    // world for the next message.
    editor().message.text.reset();
    app.frames();
    EXPECT_EQ(line(Line::Toast), "");
    EXPECT_FALSE(style_of<ToastFrame>().display);
    EXPECT_TRUE(style_of<ChipFrame>().display);
}

TEST_F(EditorDisplay, ShowsTheCardOfAPretendedHoverAndItsPlace) {
    app.act(EditorAction(EditorAction::Tab, Tab::Traps));
    // The variable takes the place of the pointer: its value is the slot of the tray to treat as
    // hovered. It is read while frames run, so it must be set before them.
    const ScopedEnv hover{"HALVORIA_EDITOR_HOVER", "+2"};
    app.frames();
    ASSERT_TRUE(editor().tray.hover_entry);
    // Slots count from 0, so 2 means the third trap on the page.
    EXPECT_EQ(*editor().tray.hover_entry, (TrayEntry{TrayEntry::Trap, static_cast<std::uint32_t>(TrapKind::Fire)}));
    const Style card = style_of<HoverCard>();
    EXPECT_TRUE(card.display);
    // The same 379 that hover_card_left gives for slot 2 in a window 1600 wide.
    EXPECT_EQ(card.left, Length(379.0f));
    EXPECT_GT(card.z, 0) << "drawn over the advanced panel, which reaches down to it";
    for (auto [text] : app.world().query<const Text, With<HoverText>>())
        EXPECT_EQ(text.value, trap_text(TrapKind::Fire));

    // A valid number, but the page has no such slot. The entry is then cleared and the card
    // hidden, so nothing of the earlier hover remains. The scopes end in reverse order, this one
    // first.
    const ScopedEnv past{"HALVORIA_EDITOR_HOVER", "40"};
    app.frames();
    EXPECT_FALSE(editor().tray.hover_entry);
    EXPECT_FALSE(style_of<HoverCard>().display);
}

// Accepts digits with at most one plus in front, and the whole text must be used up. Everything
// else gives no slot, including an empty text, a lone plus, a minus, a trailing letter and a
// leading blank.
TEST(HoverSwitch, ReadsOnlyAPlainNumber) {
    EXPECT_EQ(pretended_slot("2"), 2u);
    EXPECT_EQ(pretended_slot("+2"), 2u);
    for (const std::string_view bad : {"", "+", "-1", "2a", " 2"})
        EXPECT_FALSE(pretended_slot(bad)) << bad;
}

// The arguments are the slot and the width of the window. Slot 0 stands at the margin of 16; the
// last case ends there too although its slot is 3, because in a window this narrow the left margin
// wins over the place of the tile.
TEST(HoverCardPlace, StaysInsideTheWindow) {
    EXPECT_EQ(hover_card_left(0, 1600), 16.0f);
    EXPECT_EQ(hover_card_left(2, 1600), 379.0f);
    EXPECT_EQ(hover_card_left(8, 1000), 652.0f);
    EXPECT_EQ(hover_card_left(3, 200), 16.0f) << "a tiny window still keeps the margin";
}

TEST(ChipAndHints, TellTheCourseState) {
    const LanguageScope english(Language::English);
    Editor editor;
    editor.course.route.resize(1);
    editor.course.problems = {1, 2, 3};
    // The length of the route is looked at before the problems, so three problems do not colour a
    // course that has only its first point.
    EXPECT_EQ(chip_state(editor).color, look::grey_blue) << "one point is an empty course, broken or not";
    editor.course.route.resize(5);
    EXPECT_EQ(chip_state(editor).text, "3 jumps don't work: show");
    EXPECT_EQ(chip_state(editor).color, look::cyan);
    // One problem takes a wording of its own, not the plural with a 1 in it.
    editor.course.problems = {1};
    EXPECT_EQ(chip_state(editor).text, "1 jump doesn't work: show");
    editor.course.problems.clear();
    EXPECT_EQ(chip_state(editor).color, look::green);

    editor.placing.aim = PlaceAim{.works = true, .text = "jump of 2.5 m.", .ok = true};
    // Heights are written with one decimal, so both values would round to zero. They must read as
    // the same height, not as "+0.0" or "-0.0".
    for (const float lift : {0.04f, -0.04f}) {
        editor.placing.lift = lift;
        EXPECT_NE(hint_text(editor).find("Height: same height"), std::string::npos) << hint_text(editor);
    }
    editor.placing.lift = 1.5f;
    EXPECT_NE(hint_text(editor).find("Height: +1.5 m"), std::string::npos) << hint_text(editor);
    // A verdict with asides of its own, worded as the move check words a held-back jump off the end of a ride.
    const std::string slower = translate(
        "work-how-ride-end", {{"how", translate("work-how-jump-slower", {{"distance", "4.0"}, {"rise", "1.5"}})}});
    // The hint puts the verdict into brackets of its own, so the verdict has to arrive there
    // without its full stop and with its asides set off by commas.
    editor.placing.aim = PlaceAim{.works = true, .text = slower + ".", .ok = true};
    // The parts of a hint are joined by " · "; cutting at the first one compares the click part
    // alone.
    EXPECT_EQ(hint_text(editor).substr(0, hint_text(editor).find(" · ")),
              "Click places the piece (Jump 4.0 m, 1.5 m, holding back, from the end of the ride)");
    editor.placing.aim = PlaceAim{.works = true, .text = "jump of 2.5 m.", .ok = true};
    {
        const LanguageScope german(Language::German);
        // The height is written by the hint itself and takes the decimal comma, though the
        // verdict's text above was set with a point.
        EXPECT_NE(hint_text(editor).find("Höhe: +1,5 m"), std::string::npos) << hint_text(editor);
    }
    // The aim from above is still set, but a mount goes onto a piece that exists, so the picked
    // item decides the hint.
    editor.placing.pick_kind = PickKind::Special;
    editor.placing.pick_item = static_cast<std::uint8_t>(Special::Mount);
    EXPECT_NE(hint_text(editor).find("Click a piece of the track"), std::string::npos) << hint_text(editor);
    // A test run comes before everything else: the pick and the aim are still set and no longer
    // matter.
    editor.testing = true;
    EXPECT_EQ(hint_text(editor), translate("editor-hint-building"));
}

// The language in force decides, and a number without a point comes back unchanged.
TEST(DecimalComma, OnlyOutsideEnglish) {
    {
        const LanguageScope german(Language::German);
        EXPECT_EQ(decimal_comma("1.5"), "1,5");
        EXPECT_EQ(decimal_comma("15"), "15");
    }
    const LanguageScope english(Language::English);
    EXPECT_EQ(decimal_comma("1.5"), "1.5");
}

TEST(TileCards, DescribeEveryKindOfEntry) {
    {
        const LanguageScope german(Language::German);
        // The second value is written first and the third is the height: 1.0, 2.5 and 0.8 read as
        // 2.5 by 1.0, 0.8 high.
        EXPECT_EQ(size_text(1.0f, 2.5f, 0.8f), "2,5 × 1,0 m, 0,8 m hoch.");
    }
    const LanguageScope english(Language::English);
    EXPECT_EQ(size_text(1.0f, 2.5f, 0.8f), "2.5 × 1.0 m, 0.8 m high.");

    Editor editor;
    const EditorData data = testing::block_data();
    // Fills tray.tiles, into which the number of a BuiltIn entry points; without it entry 0 would
    // have no tile.
    rebuild_tiles(editor, data);
    ASSERT_FALSE(editor.tray.tiles.empty());
    // What the number in an entry means depends on its kind: an index into the tiles for BuiltIn,
    // the enum's value for Trap and Special, and the model's file id for Object.
    const TileCard built_in = tile_card(editor, data, {TrayEntry::BuiltIn, 0});
    EXPECT_TRUE(built_in.text.starts_with("To jump onto. ")) << built_in.text;
    EXPECT_NE(built_in.text.find(" m high."), std::string::npos) << built_in.text;
    EXPECT_EQ(built_in.picture, (PictureKey{PictureKind::Model, editor.tray.tiles[0].fdid}));

    const TileCard spikes = tile_card(editor, data, {TrayEntry::Trap, static_cast<std::uint32_t>(TrapKind::Spikes)});
    EXPECT_EQ(spikes.picture, (PictureKey{PictureKind::Icon, 1344645}));
    EXPECT_EQ(spikes.text, translate("work-trap-spikes-text"));
    const TileCard saw_pad = tile_card(editor, data, {TrayEntry::Trap, static_cast<std::uint32_t>(TrapKind::SawPad)});
    EXPECT_EQ(saw_pad.text, translate("work-trap-sawpad-text"));
    const TileCard mount = tile_card(editor, data, {TrayEntry::Special, static_cast<std::uint32_t>(Special::Mount)});
    EXPECT_EQ(mount.picture, (PictureKey{PictureKind::Creature, 2736}));
    EXPECT_EQ(mount.title, special_name(Special::Mount));

    // A library model of unknown size asks to be measured.
    const TileCard object = tile_card(editor, data, {TrayEntry::Object, 777});
    EXPECT_NE(object.text.find("Measuring the size..."), std::string::npos) << object.text;
    // Asking for the card also puts the model in line to be measured. It may already have moved
    // from the queue to those being measured, so either place will do.
    EXPECT_TRUE(editor.caches.measure_queue.size() == 1 || editor.caches.measuring.contains(777));

    // A library object names its kind, its expansion and, when it has one, its place.
    editor.caches.library = std::make_shared<const Catalog>(Catalog{
        classify(888, "world/expansion07/doodads/kultiras/8kt_crate01.m2"),
        classify(889, "world/generic/human/passive doodads/crates/x.m2"),
    });
    // Each part comes from the path: expansion07 gives the expansion, the folder below doodads the
    // place and the crate in the name the kind.
    const TileCard placed = tile_card(editor, data, {TrayEntry::Object, 888});
    EXPECT_TRUE(placed.text.starts_with(object_kind_key(ObjectKind::Crates) + " · " + std::string(expansion_name(7)) +
                                        " · kultiras. "))
        << placed.text;
    const TileCard unplaced = tile_card(editor, data, {TrayEntry::Object, 889});
    EXPECT_EQ(unplaced.text.find("kultiras"), std::string::npos) << unplaced.text;
    // The full stop directly after the expansion shows that the separator is left out together
    // with the place.
    EXPECT_NE(unplaced.text.find(std::string(expansion_name(0)) + ". "), std::string::npos) << unplaced.text;
}

/// The editor's display laid out and picked as in a window, with the game's fonts and interface scale.
void lay_out(EditorApp& app) {
    // Call this before entering the editor, as both tests below do, so that the first panels are
    // already built with these fonts and this scale.
    World& world = app.world();
    app.app->add_plugin<InterfacePlugin>();
    load_fonts(world.edit_resource<Typefaces>());
    // If no scale comes out for the window's size, the interface keeps a factor of 1.
    world.edit_resource<UiScale>().factor = interface_scale(Vec2(world.resource<Window>().size)).value_or(1.0f);
    app.app->add_plugin<EditorDisplayPlugin>();
}

/// A tooltip stays inside the window, also for the buttons at its right edge.
TEST(EditorTooltips, StayInsideTheWindow) {
    const LanguageScope english(Language::English);
    EditorApp app;
    World& world = app.world();
    lay_out(app);
    app.enter();
    app.frames(2);
    std::vector<Rect> tipped;
    for (auto [tip, node] : world.query<const Tip, const ComputedNode>())
        if (node.visible) tipped.push_back(node.rect());
    // With this many buttons the leftmost and the rightmost are two different ones, so both edges
    // of the window are really tried.
    ASSERT_GT(tipped.size(), 8u);
    const auto by_x = [](const Rect& a, const Rect& b) { return a.center().x < b.center().x; };
    const Vec2 window(world.resource<Window>().size);
    // Empty in the first pass, which then compares the height with itself; the second pass
    // compares the right tip with the left one, and a text broken into two lines would be taller.
    std::optional<float> one_line;
    for (const Rect& button : {std::ranges::min(tipped, by_x), std::ranges::max(tipped, by_x)}) {
        app.point_at(button.center());
        // The tip follows the pointer over some frames: the hover has to be noticed, the text
        // written and the box laid out.
        app.frames(3);
        const auto box = world.query<const ComputedNode, With<TipBox>>().single();
        ASSERT_TRUE(box && box->visible) << "a tip at " << button.center().x << " px";
        const Rect shown = box->rect();
        // Pressed against the edge, the box narrows and its text breaks into lines.
        EXPECT_GE(shown.min.x, 0.0f);
        // Stricter than the window itself: the box must end more than a pixel before the edge, as
        // one squeezed against it would reach it exactly.
        EXPECT_LT(shown.max.x, window.x - 1.0f) << "the tip of the button at " << button.center().x << " px";
        EXPECT_EQ(shown.height(), one_line.value_or(shown.height())) << "a tip of one line";
        one_line = shown.height();
        EXPECT_FALSE(shown.contains(button.center())) << "the tip leaves the pointer free";
    }
}

/// The online notices stand under the editor's message: its top bar is all buttons, and a notice at the top of the
/// screen lay over Undo, Redo and Share.
TEST(EditorNotices, StandUnderTheMessageClearOfTheTopBar) {
    const LanguageScope english(Language::English);
    EditorApp app;
    World& world = app.world();
    lay_out(app);
    // Only the two toast systems run here, not the rest of the friends display, so the resource is
    // set up by hand.
    app.app->init_resource<friends::FriendsOpen>();
    app.app->add(Update, group(friends::show_toasts, friends::place_toasts));
    friends::spawn_toasts(world.commands());
    online::Online online;
    const std::string notice = translate("online-track-shared", {{"title", "Frost Climb"}, {"version", "1"}});
    online.notify(notice);
    // The notice is queued before the resource moves into the world, so it is waiting when the
    // first frame runs.
    world.insert_resource(std::move(online));
    app.enter();

    // Both passes use the same app: the notice first stands alone, and then has to keep clear of a
    // message that appears while it is shown.
    for (const bool message : {false, true}) {
        SCOPED_TRACE(message ? "with a message" : "alone");
        if (message) app.editor().message.say(translate("work-publish-not-ready"), false);
        app.frames(3);
        std::vector<std::pair<std::string, Rect>> shown;
        // Only texts that really take up room on the screen can be covered, so hidden, empty and
        // zero-width ones are left out.
        for (auto [text, node] : world.query<const Text, const ComputedNode>())
            if (node.visible && !text.value.empty() && node.size.x > 0) shown.emplace_back(text.value, node.rect());
        const auto toast = std::ranges::find(shown, notice, &std::pair<std::string, Rect>::first);
        ASSERT_NE(toast, shown.end());
        std::size_t buttons = 0;
        for (const auto& [value, rect] : shown) {
            // The notice would overlap itself.
            if (value == notice) continue;
            buttons += value == "Undo" || value == "Redo" || value == "Share" ? 1 : 0;
            EXPECT_TRUE(toast->second.intersection(rect).empty()) << "the notice covers \"" << value << '"';
        }
        // Finding all three buttons proves that the top bar was among the compared texts; without
        // it the loop could pass with nothing to cover.
        EXPECT_EQ(buttons, 3u);
    }
}

} // namespace
} // namespace halvoria::editor
