// The title screen's update card: what the updater is doing, or a folded news line, and the card's actions.
#pragma once

#include "base/action.hpp"
#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/settings.hpp"
#include "ui/top_cards.hpp"
#include "update/update.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <optional>
#include <string>

namespace halvoria::update {

/// What the card shows, as a short text whose first word names the kind: "back 1.0.1", "load 1.0.1 41",
/// "ready 1.0.1", "manual 1.0.1", "folded", or empty for no card. Outside the title screen it is always empty.
std::string card_key(bool on_title, const UpdateHandover* handover, const Updates& updates, bool news_exist);

/// Whole percent of a download, rounded down; a total of 0 counts as 1.
std::uint64_t whole_percent(std::uint64_t done, std::uint64_t total);

/// Everything the card's actions may change.
struct UpdateActionTargets {
    Updates& updates;
    Settings& settings;
    menu::MenuPicker* picker;
    /// Set when the game should end because the new release was started.
    bool exit = false;
};

/// Carries out one of the card's actions; false when it was one and leaves the queue.
bool handle_update_action(const Action& action, UpdateActionTargets& targets);

/// The address of the feedback page, in the interface's language.
std::string feedback_page();

/// Takes the card's actions out of the queue before the menu sees them.
void update_actions(Mut<UiActions> actions, std::optional<Mut<menu::MenuPicker>> picker_slot, Mut<Settings> settings,
                    Updates& updates, Commands commands);

/// Builds the card for the page that the menu shows this frame, after the menu's input has moved it.
void update_card(const UpdateHandover* handover, const State<Phase>& phase, const menu::MenuScreen* screen,
                 std::optional<Mut<menu::MenuPicker>> picker_slot, const Settings& settings, Updates& updates,
                 Query<Entity, Mut<Style>, With<TopCards>> containers, Query<Entity, UpdateCard> cards,
                 Query<Mut<Style>, With<LoadBar>> bars, Query<Mut<Text>, With<LoadLabel>> labels, Commands commands);

} // namespace halvoria::update
