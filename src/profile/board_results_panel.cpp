/*
 * Shows on the results screen what became of the run's time on the boards. board_card turns the
 * run's state and the service's answer into two lines and a look, and board_results_panel calls it
 * whenever it runs in the results phase, rebuilding the panel only when the text or the language
 * has changed.
 */
#include "base/i18n.hpp"
#include "profile/boards_plugin.hpp"
#include "race/results/results.hpp"
#include "ui/kit.hpp"

#include <fmt/format.h>

namespace halvoria::profile {
namespace {

/// The first ten places show in green.
constexpr std::uint32_t top_places = 10;
constexpr Color top_ten_color = Color::srgb(0.357f, 0.89f, 0.541f);

// A refusal is handled first. Its own text is used if there is one, so "guest" gives
// "boards-refused-guest", and any other reason falls back to the general line. Otherwise a time
// without a place still says whether it was the best. Place 10 is green, 11 is not.
BoardCard answered(const online::TimeSaved& answer) {
    if (!answer.refused.empty()) {
        const std::string own = "boards-refused-" + answer.refused;
        return {translate("boards-results-refused"), translate(has_text(own) ? own : "boards-refused")};
    }
    std::string sub = translate(answer.best ? "boards-results-best" : "boards-results-not-best");
    if (!answer.place) return {translate("boards-results-outside"), std::move(sub)};
    return {translate("boards-results-place", {{"n", *answer.place}}), std::move(sub),
            *answer.place <= top_places ? BoardCard::Look::TopTen : BoardCard::Look::Placed};
}

Color look_color(BoardCard::Look look) {
    switch (look) {
    case BoardCard::Look::TopTen: return top_ten_color;
    case BoardCard::Look::Placed: return palette::off_white;
    case BoardCard::Look::Plain: break;
    }
    return palette::key_text;
}

void spawn_card(Commands commands, const BoardCard& lines) {
    const UiBuilder panel = UiBuilder::root(commands, results::side_card());
    // The marker lets the system find the panel again, and the exit rule removes it when the
    // results phase ends.
    panel.with(BoardResultPanel{}, DespawnOnExit{Phase::Results});
    caption(panel, translate("boards-results-head"));
    panel.text(lines.main, body_text(24, look_color(lines.look)));
    panel.text(lines.sub, body_text(14, palette::grey_blue));
}

} // namespace

// Returns nothing when there is no card to show. Only a sent run needs online, so the other cases
// are settled before the null check.
std::optional<BoardCard> board_card(const BoardRun& run, const online::Online* online) {
    switch (run.kind) {
    case BoardRun::Nothing: return std::nullopt;
    case BoardRun::NotLoggedIn:
        return BoardCard{translate("boards-results-offline"), translate("boards-results-offline-sub")};
    case BoardRun::Guest: return BoardCard{translate("boards-results-guest"), translate("boards-refused-guest")};
    case BoardRun::NoConnection:
        return BoardCard{translate("boards-results-no-line"), translate("boards-results-no-answer-sub")};
    case BoardRun::Sent: break;
    }
    if (!online) return std::nullopt;
    // An answer counts only for the board that this run went to.
    if (online->time_saved && online->time_saved->board == run.key) return answered(*online->time_saved);
    // Tested after the answer, so one that comes in late still replaces this message.
    if (online->submitted && online->now - online->submitted->at > answer_wait)
        return BoardCard{translate("boards-results-no-answer"), translate("boards-results-no-answer-sub")};
    return BoardCard{translate("boards-results-sending"), ""};
}

void board_results_panel(Commands commands, const State<Phase>& phase, const BoardRun& run,
                         const online::Online* online, Query<Entity, With<BoardResultPanel>> panels,
                         Local<std::optional<std::string>> shown) {
    if (phase != Phase::Results) return;
    const std::optional<BoardCard> lines = board_card(run, online);
    // The language counter is part of the fingerprint, so a change of language rebuilds the card.
    const std::string fingerprint =
        lines ? fmt::format("{}\n{}\n{}", lines->main, lines->sub, language_changes()) : std::string();
    // The panel is removed with the phase while shown keeps its value. Without the check for an
    // existing panel, the same text would not appear on the next visit.
    if (lines && *shown == fingerprint && !panels.empty()) return;
    if (!lines && panels.empty()) return;
    *shown = fingerprint;
    // The old panels go before the new one is spawned, and they also go when there is no longer a
    // card.
    for (const Entity panel : panels.entities())
        commands.despawn(panel);
    if (lines) spawn_card(commands, *lines);
}

} // namespace halvoria::profile
