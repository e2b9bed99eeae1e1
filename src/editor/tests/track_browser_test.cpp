/*
 * Checks the track browser by building it from a hand-made view and reading back the spawned texts
 * and actions; no button is pressed. The browser tests set the language, fill a `CommunityView`
 * and build a `Browser` from it. The nodes keep what the view said at that moment, so a test that
 * changes the view builds another browser. The picture crop is checked without one, with plain
 * numbers.
 */
#include "editor/track_browser.hpp"

#include "base/i18n.hpp"
#include "ui/testing/screen_shots.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/pointer.hpp"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

// Translates at the call, so the language has to be set first. `action_for` wraps a community
// action in the way that `Browser::actions` unwraps it.
BrowserOptions editor_options() {
    return {.play_label = translate("editor-play"),
            .extras = {{translate("editor-share-by-code"), Action(EditorAction(EditorAction::Share))}},
            .be_first = translate("editor-be-first"),
            .action_for = [](CommunityAction action) { return Action(EditorAction(action)); },
            .width = 1304};
}

/// The browser built from a view, in an app that lays out but draws only when asked.
struct Browser {
    // Temporary options are enough: the build calls `action_for` at once and keeps only the
    // actions it returns. The update comes last, so that the queries below find the nodes
    // requested through the commands.
    explicit Browser(CommunityView& view, bool draw = false, UVec2 size = {1600, 900}) : studio(size, draw) {
        const UiBuilder root =
            UiBuilder::root(studio.world.commands(), centered({.width = 100_pct, .height = 100_pct}));
        const UiBuilder column = root.column({.width = 1304, .gap = 14});
        track_browser_ui(column, view, studio.world.resource<Assets<Image>>(), editor_options());
        studio.app.update();
    }

    std::vector<std::string> texts() {
        std::vector<std::string> found;
        for (auto [text] : studio.world.query<const Text>().in_spawn_order())
            found.push_back(text.value);
        return found;
    }

    // Matches a whole text, never a part: "Page 1" is not found in "Page 10", nor one line in a
    // text of several.
    bool shows(std::string_view text) {
        const auto all = texts();
        return std::ranges::find(all, text) != all.end();
    }

    // Leaves out actions of other kinds, such as the share button's, and keeps repeats, so the
    // result can also be counted.
    std::vector<CommunityAction> actions() {
        std::vector<CommunityAction> found;
        for (auto [action] : studio.world.query<const Action>().in_spawn_order())
            if (action.kind == Action::EditorDo && action.editor.kind == EditorAction::Com)
                found.push_back(action.editor.community);
        return found;
    }

    bool offers(CommunityAction action) {
        const auto all = actions();
        return std::ranges::find(all, action) != all.end();
    }

    screens::ScreenStudio studio;
};

CommunityView demo_view() {
    CommunityView view;
    view.list = {.state = TrackList::Cards, .cards = demo_community_tracks()};
    return view;
}

TEST(TrackBrowser, PagerOffersOnlyTheStepsThatExist) {
    set_language(Language::English);
    struct Case {
        TrackList::State list;
        std::uint32_t page;
        bool more;
        bool back;
        bool forward;
    };
    // The step back depends on the page alone, so it stays beside a message. The step forward also
    // needs a list of cards: `more` is true in the loading and message rows, yet neither offers
    // it.
    for (const Case& c : std::to_array<Case>({{TrackList::Cards, 0, false, false, false},
                                              {TrackList::Cards, 0, true, false, true},
                                              {TrackList::Cards, 2, false, true, false},
                                              {TrackList::Loading, 0, true, false, false},
                                              {TrackList::Message, 1, true, true, false}})) {
        CommunityView view = demo_view();
        view.list.state = c.list;
        view.list.more = c.more;
        view.page = c.page;
        Browser browser(view);
        EXPECT_EQ(browser.offers({CommunityAction::Page, -1}), c.back) << c.page;
        EXPECT_EQ(browser.offers({CommunityAction::Page, 1}), c.forward) << c.page;
        EXPECT_TRUE(browser.shows(fmt::format("Page {}", c.page + 1)));
    }
}

TEST(TrackBrowser, OpenedTrackShowsItsTimesAndTheButtonsThePlayerMayUse) {
    set_language(Language::English);
    CommunityView view = demo_view();
    // The browser only asks whether a level is there, so its content does not matter.
    view.detail = TrackDetail{.card = view.list.cards[1], .level = "x"};
    // Eight times, from 60 to 67 seconds, against a limit of five rows: P4 is the last shown and
    // P5 the first left out.
    for (int at = 0; at < 8; ++at)
        view.detail->card.best.push_back({fmt::format("P{}", at), 60.0f + at});
    view.report_armed = view.detail->card.id;
    view.detail->card.likes = 1;
    view.detail->card.plays = 1;
    {
        Browser browser(view);
        EXPECT_TRUE(browser.shows("P4"));
        EXPECT_FALSE(browser.shows("P5"));
        EXPECT_TRUE(browser.shows("01:00.0"));
        EXPECT_TRUE(browser.shows("REALLY REPORT?"));
        EXPECT_TRUE(browser.offers(CommunityAction::Like));
        EXPECT_FALSE(browser.offers(CommunityAction::Withdraw));
        EXPECT_TRUE(browser.shows("Kistenchaos"));
        EXPECT_TRUE(browser.shows("by Brakka · Crystal Lake"));
        // The facts are one text of three lines, so `shows` cannot find the last one alone.
        EXPECT_TRUE(std::ranges::any_of(browser.texts(), [](const std::string& text) {
            return text.ends_with("\nmedium · 1 like · 1 play");
        })) << "one of each is said in the singular";
        // The hint system shows a tooltip only for a node whose hover it can see.
        const auto tips = browser.studio.world.query<const Tip>().count();
        EXPECT_EQ(tips, 2u) << "the search field's and the import button's";
        const auto hovered = browser.studio.world.query<const Tip, const Hover>().count();
        EXPECT_EQ(hovered, tips);
    }
    view.guest = true;
    view.detail->level.reset();
    Browser guest(view);
    EXPECT_TRUE(guest.offers(CommunityAction::Play));
    EXPECT_TRUE(guest.offers(CommunityAction::Import));
    EXPECT_FALSE(guest.offers(CommunityAction::Like));
    EXPECT_FALSE(guest.offers(CommunityAction::Report));
    EXPECT_TRUE(guest.shows(translate("editor-track-loading")));
    // The level is still empty, which matters: with a level, the panel would list best times in
    // place of this message.
    view.detail->gone = true;
    Browser gone(view);
    EXPECT_TRUE(gone.shows(translate("server-track-gone")));
    EXPECT_FALSE(gone.shows(translate("editor-track-loading")));
    EXPECT_FALSE(gone.offers(CommunityAction::Play));
    EXPECT_FALSE(gone.offers(CommunityAction::Import));
    EXPECT_TRUE(gone.offers(CommunityAction::Close));
}

TEST(TrackBrowser, EmptyListsAndMessagesSayWhy) {
    set_language(Language::English);
    CommunityView view;
    view.list.state = TrackList::Cards;
    // Blanks count as a search, because the browser tests for an empty string and does not trim.
    view.search = "   ";
    EXPECT_TRUE(Browser(view).shows(translate("editor-nothing-found")));
    view.search.clear();
    EXPECT_TRUE(Browser(view).shows(translate("editor-be-first")));
    view.list = {.state = TrackList::Message, .message = "Kaputt"};
    Browser broken(view);
    EXPECT_TRUE(broken.shows("Kaputt"));
    EXPECT_TRUE(broken.shows("SHARE A TRACK BY CODE"));
}

TEST(TrackBrowser, PicturesFillTheirFrameWithoutDistortion) {
    // The frame's 140 / 84 = 1.667 is narrower than the picture's 2, so 512 × 1.667 = 853.3
    // columns stay and 85.3 go from each side.
    const Rect wide = site_picture_band({1024, 512}, {140, 84});
    EXPECT_NEAR(wide.min.x, 85.3f, 0.05f);
    EXPECT_NEAR(wide.max.x, 938.7f, 0.05f);
    EXPECT_EQ(wide.min.y, 0.0f);
    EXPECT_EQ(wide.max.y, 512.0f);
    // 512 / 2.3125 = 221.4 rows stay. Of the other 802.6, 35 percent lie above the band: 280.9.
    const Rect tall = site_picture_band({512, 1024}, {370, 160});
    EXPECT_NEAR(tall.min.y, 280.9f, 0.05f);
    EXPECT_NEAR(tall.max.y, 502.3f, 0.05f);
    EXPECT_EQ(tall.max.x, 512.0f);
}

TEST(TrackBrowser, APageOfCardsFitsTheScreenInBothLanguages) {
    for (const Language language : {Language::German, Language::English}) {
        set_language(language);
        CommunityView view = demo_view();
        view.detail = TrackDetail{.card = view.list.cards[0], .level = "x"};
        Browser browser(view, true);
        browser.studio.shoot(fmt::format("track-browser-{}", language_tag(language)));
        browser.studio.expect_texts_fit();
        browser.studio.expect_no_raw_keys();
        // Each card carries one open action, so this counts the cards on the page.
        EXPECT_EQ(
            std::ranges::count_if(browser.actions(), [](CommunityAction a) { return a.kind == CommunityAction::Open; }),
            6);
    }
}

} // namespace
} // namespace halvoria::editor
