/*
 * Keeps the side panel of online ratings in step with the game. On each run the system compares
 * whether the panel is wanted with whether it is there, then spawns or despawns it, so it needs no
 * flag of its own. A panel already on screen isn't rebuilt when the results change.
 */
#include "base/i18n.hpp"
#include "base/net_race.hpp"
#include "base/online.hpp"
#include "race/results/results.hpp"
#include "race/results/results_systems.hpp"
#include "ui/kit.hpp"
#include "veldra-base/numbers.hpp"

namespace halvoria::results {
namespace {

// The same green as the gain colour of the results screen; change both together.
constexpr Color gain = Color::srgb(0.357f, 0.89f, 0.541f);

/// "Name#1234" is shown as "Name".
std::string_view display_name(std::string_view name) {
    // Without a # the search gives npos and the whole name is kept. The view points into the
    // caller's string.
    return name.substr(0, name.find('#'));
}

void spawn_panel(Commands commands, const std::vector<online::Ranked>& results, online::PlayerId me) {
    const UiBuilder panel = UiBuilder::root(commands, side_card());
    panel.with(OnlineRankPanel{});
    caption(panel, translate("results-online-rating"));
    if (results.empty()) {
        panel.text(translate("results-not-counted"), body_text(14, palette::grey_blue));
        return;
    }
    for (const online::Ranked& runner : results) {
        const UiBuilder row = panel.row({.align = Align::Center, .justify = Justify::SpaceBetween, .gap = {0, 10}});
        // An id of 0 matches nobody, so no row is highlighted then.
        const bool own = me != 0 && runner.player.id == me;
        row.text(fmt::format("{}. {}", runner.place + 1, display_name(runner.player.name)),
                 body_text(15, own ? palette::cyan : palette::key_text));
        // Saturates instead of overflowing. A change of 0 counts as a gain and shows as +0 in
        // green.
        const std::int32_t change = saturating_sub(runner.after, runner.before);
        TextStyle look = label_text(14, change >= 0 ? gain : palette::grey_blue);
        row.text(fmt::format("{} ({})", runner.after, signed_change(change)), look);
    }
}

} // namespace

Style side_card() {
    return halvoria::card({.absolute = true,
                           .top = 120,
                           .right = 40,
                           .width = 320,
                           .direction = FlexDirection::Column,
                           .gap = 8,
                           .padding = 20,
                           .z = 5});
}

void online_rank_panel(Query<Entity, With<OnlineRankPanel>> panels, Commands commands, const State<Phase>& phase,
                       const online::Online* online, const online::NetRace* race) {
    // Results that are present but empty still bring up the panel, with a note instead of rows.
    const bool wanted = online && online->results && phase == Phase::Results && race && race->active;
    const std::vector<Entity> shown = panels.entities();
    if (wanted && shown.empty()) spawn_panel(commands, *online->results, online->my_id());
    if (!wanted && !shown.empty()) commands.despawn(shown.front());
}

} // namespace halvoria::results
