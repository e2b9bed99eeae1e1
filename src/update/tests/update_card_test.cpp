/*
 * Tests the update card at three depths: the key that names the situation, the handling of single
 * actions, and the systems running in a small app. The app tests change the status or push an
 * action, run a frame and then look at the entities. They hold the card to two promises: a running
 * download changes its card in place, and watched resources are marked only on a real change.
 */
#include "update/update_card.hpp"

#include "base/build_info.hpp"
#include "base/i18n.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/text.hpp"

#include <gmock/gmock.h>

namespace halvoria::update {
namespace {

using veldra::update::StatusLoading;
using veldra::update::StatusManual;
using veldra::update::StatusReady;

constexpr std::uint64_t megabyte = 1'000'000;

TEST(UpdateCard, KeyFollowsTheSituationInOrder) {
    const UpdateHandover back{UpdateHandover::Kind::CameBack, "1.0.1"};
    // Each case gets its own state; the flags default to a card that nobody has closed.
    const auto updates = [](veldra::update::CheckStatus status, bool dismissed = false, bool later = false) {
        return Updates{.status = std::move(status), .dismissed = dismissed, .later = later};
    };
    // The rows follow the precedence in `card_key`: a roll-back, then the download, then a ready
    // or manual release, then the folded news. An empty key means no card.
    const struct {
        std::string_view name;
        bool on_title;
        const UpdateHandover* handover;
        Updates updates;
        bool news;
        std::string_view key;
    } cases[] = {
        {"rolled back first", true, &back, updates(StatusReady{"1.0.2", {}}), true, "back 1.0.1"},
        {"rolled back, understood", true, &back, updates(StatusReady{"1.0.2", {}}, true, true), true, "folded"},
        {"download", true, nullptr, updates(StatusLoading{40 * megabyte + 600'000, 100 * megabyte, "1.0.1"}), true,
         "load 1.0.1 40"},
        {"nothing to load yet", true, nullptr, updates(StatusLoading{0, 0, "1.0.1"}), false, "load 1.0.1 0"},
        {"ready", true, nullptr, updates(StatusReady{"1.0.1", {}}), true, "ready 1.0.1"},
        {"ready, later", true, nullptr, updates(StatusReady{"1.0.1", {}}, true, true), true, "folded"},
        {"by hand", true, nullptr, updates(StatusManual{"1.0.1", "https://x/"}), false, "manual 1.0.1"},
        {"by hand, closed", true, nullptr, updates(StatusManual{"1.0.1", "https://x/"}, true), false, ""},
        {"another screen", false, &back, updates(StatusReady{"1.0.1", {}}), true, ""},
    };
    // The download row pins the rounding: 40,600,000 of 100,000,000 bytes is 40.6 percent, and the
    // key says 40.
    for (const auto& [name, on_title, handover, state, news, key] : cases)
        EXPECT_EQ(card_key(on_title, handover, state, news), key) << name;
    // The largest 64-bit count times 100 does not fit in 64 bits; this holds only because the
    // product is formed in 128.
    EXPECT_EQ(whole_percent(~0ULL, ~0ULL), 100u);
}

TEST(UpdateCard, OwnActionsLeaveTheQueueAndOthersStay) {
    Updates updates;
    Settings settings;
    menu::MenuPicker picker;
    UpdateActionTargets targets{updates, settings, &picker};

    // True means that the action belongs to someone else and has to stay in the queue; false means
    // that it was dealt with here.
    EXPECT_TRUE(handle_update_action(Action::OpenProfile, targets));
    EXPECT_FALSE(handle_update_action(Action::NewsUnfold, targets));
    EXPECT_EQ(picker, menu::MenuPicker::News);
    EXPECT_FALSE(handle_update_action(Action::PatchNotes, targets));
    EXPECT_EQ(picker, menu::MenuPicker::PatchNotes);
    EXPECT_FALSE(handle_update_action(Action::UpdateLater, targets));
    EXPECT_TRUE(updates.dismissed && updates.later);
    // Without a running check there is nothing to restart into.
    EXPECT_FALSE(handle_update_action(Action::UpdateRestart, targets));
    // A restart that did not happen must not end the game.
    EXPECT_FALSE(targets.exit);
}

TEST(UpdateCard, FeedbackPageNamesTheBuildInTheInterfaceLanguage) {
    set_language(Language::English);
    // English pages lie under "en/", German ones directly below the host; the query is the same
    // for both.
    EXPECT_EQ(feedback_page(), web_base() + "en/feedback?v=1.0.0&build=" + std::string(build_id) + "&edition=vavo");
    set_language(Language::German);
    EXPECT_EQ(feedback_page(), web_base() + "feedback?v=1.0.0&build=" + std::string(build_id) + "&edition=vavo");
}

// A title screen with just what the two systems need. Helpers read the result back from the world,
// so a test sees what a frame really built.
struct CardApp {
    CardApp() {
        app.init_state(Phase::Title).init_resource<UiActions, Settings>();
        // Not the mode cards, so no folded news card can appear once the update card has gone.
        app.insert_resource(menu::MenuScreen::Setup);
        app.insert_resource(Updates{});
        // Actions first: a card closed by a button is already gone in the same frame.
        app.add(Update, chain(update_actions, update_card));
        // The update card is built only inside such a container.
        app.world().spawn(TopCards{}, Style{.left = percent(50)});
    }

    // Reports `done` bytes of a 100 MB download and runs one frame, after which the card reflects
    // them.
    void load(std::uint64_t done) {
        app.world().edit_resource<Updates>().status = StatusLoading{done, 100 * megabyte, "1.0.1"};
        app.update();
    }

    std::vector<Entity> cards() {
        std::vector<Entity> found;
        for (auto [entity, card] : app.world().query<Entity, const UpdateCard>())
            found.push_back(entity);
        return found;
    }

    // Empty when no card shows a download.
    std::string label() {
        for (auto [text] : app.world().query<const Text, With<LoadLabel>>())
            return text.value;
        return {};
    }

    Length bar() {
        for (auto [style] : app.world().query<const Style, With<LoadBar>>())
            return style.width;
        return {};
    }

    App app;
};

TEST(UpdateCard, DownloadMovesItsBarInPlace) {
    set_language(Language::English);
    CardApp card;
    card.load(40 * megabyte);
    const std::vector<Entity> built = card.cards();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(card.label(), "40%");
    EXPECT_EQ(card.bar(), percent(40));

    card.load(41'300'000);
    // The same entity as before: the card was updated, not built anew.
    EXPECT_EQ(card.cards(), built);
    EXPECT_EQ(card.label(), "41%");
    // The bar keeps the fraction, 41.3, while the label shows it rounded to 41.
    EXPECT_EQ(card.bar(), percent(41.3f));

    // A new card, built while the download runs, shows how far it is at once.
    set_language(Language::German);
    // Same bytes and version as before, so the change of language alone brings about the new card.
    card.load(41'300'000);
    ASSERT_EQ(card.cards().size(), 1u);
    EXPECT_NE(card.cards(), built);
    EXPECT_EQ(card.label(), "41 %");

    card.app.world().edit_resource<Updates>().status = StatusReady{"1.0.1", {}};
    card.app.update();
    // "Later" closes the ready card, and no other card takes its place on this page. The action
    // itself has to leave the queue.
    card.app.world().edit_resource<UiActions>().push(Action::UpdateLater);
    card.app.update();
    EXPECT_TRUE(card.cards().empty());
    EXPECT_TRUE(card.app.world().resource<UiActions>().list.empty());
}

/// How often the menu would have seen its picker and the settings change.
struct Seen {
    int picker = 0;
    int settings = 0;
};

// Chained after the two systems, so it sees their changes within the same frame.
void watch(Ref<menu::MenuPicker> picker, Ref<Settings> settings, Seen& seen) {
    seen.picker += picker.is_changed() ? 1 : 0;
    seen.settings += settings.is_changed() ? 1 : 0;
}

TEST(UpdateCard, ThePickerAndTheSettingsAreMarkedOnlyWhenTheyChange) {
    App app;
    app.init_state(Phase::Title).init_resource<UiActions, Settings, Seen>();
    app.insert_resource(menu::MenuScreen::Modes);
    app.insert_resource(menu::MenuPicker{});
    app.insert_resource(Updates{});
    app.add(Update, chain(update_actions, update_card, watch));
    app.world().spawn(TopCards{}, Style{.left = percent(50)});
    // Lets the start settle: newly inserted resources count as changed, and the news may open by
    // themselves on the first visit.
    for (int frame = 0; frame < 3; ++frame)
        app.update();

    // Counting begins here; three idle frames must then add nothing.
    app.world().edit_resource<Seen>() = {};
    for (int frame = 0; frame < 3; ++frame)
        app.update();
    EXPECT_EQ(app.world().resource<Seen>().picker, 0);
    EXPECT_EQ(app.world().resource<Seen>().settings, 0);

    app.world().edit_resource<UiActions>().push(Action::PatchNotes);
    app.update();
    // A second frame shows that the change is counted once and not again.
    app.update();
    EXPECT_EQ(app.world().resource<Seen>().picker, 1);
    EXPECT_EQ(app.world().resource<Seen>().settings, 0);
    EXPECT_EQ(app.world().resource<menu::MenuPicker>(), menu::MenuPicker::PatchNotes);
}

} // namespace
} // namespace halvoria::update
