/*
 * Leads a new player through the controls with one hint panel whose text changes from step to
 * step. The Tutorial resource holds all the state: entering the countdown sets it to step 0 or to
 * none, and while racing first_race_tutorial advances it each frame. That system gathers the
 * player's position, airborne flag and cooldowns into a Progress, lets step_ends and step_after
 * decide what follows, then spawns, rewrites or despawns the panel. With no step set it returns at
 * once.
 */
#include "race/display/tutorial.hpp"

#include "base/editor_run.hpp"
#include "base/i18n.hpp"
#include "base/key_bindings.hpp"
#include "base/phase.hpp"
#include "base/profile.hpp"
#include "base/race_rules.hpp"
#include "base/racer.hpp"
#include "combat/loadout.hpp"
#include "race/display/race_display.hpp"
#include "ui/kit.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/units/player_control.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <array>

namespace halvoria::tutorial {
namespace {

/// Every step shows at least this long, so that it can be read.
constexpr float least_shown = 1.5f;
/// Metres that count as having walked.
constexpr float walk_distance = 4.0f;
// Seconds, indexed by step. Steps 2 and 5 have no action to perform, so these times alone end
// them, after 7 and 10 seconds.
constexpr std::array<float, step_count> time_outs{14.0f, 14.0f, 7.0f, 10.0f, 14.0f, 10.0f};
// These two indices must agree with the cases in step_done and step_text; step_after skips them by
// number.
constexpr std::size_t kick_step = 3;
constexpr std::size_t abilities_step = 4;

bool step_done(std::size_t step, const Progress& progress) {
    switch (step) {
    case 0: return progress.walked > walk_distance;
    case 1: return progress.airborne;
    case 3: return progress.kicked;
    case 4: return progress.cast;
    default: return false;
    }
}

// Built anew each frame from the current bindings and pad state, so a change of either shows
// within the same step. Label indices 0 to 3 match the cooldown indices that first_race_tutorial
// reads as kick and abilities.
std::string step_text(std::size_t step, bool pad_active, const render::ControlKeys& moves, const AbilityKeys& keys,
                      const PadNav& pad) {
    switch (step) {
    case 0:
        if (pad_active) return translate("tut-walk-pad");
        return translate("tut-walk", {{"forward", std::string_view(key_name(moves.forward))},
                                      {"back", std::string_view(key_name(moves.back))},
                                      {"left", std::string_view(key_name(moves.turn_left))},
                                      {"right", std::string_view(key_name(moves.turn_right))}});
    case 1: {
        const std::string key = pad_active ? pad_button_name(GamepadButton::South, pad) : key_name(moves.jump);
        return translate("tut-jump", {{"key", std::string_view(key)}});
    }
    case 2: return translate("tut-waypoint");
    case 3: return translate("tut-kick", {{"key", std::string_view(bound_key_label(0, keys, pad))}});
    case 4:
        return translate(pad_active ? "tut-abilities-pad" : "tut-abilities",
                         {{"movement", std::string_view(bound_key_label(1, keys, pad))},
                          {"attack", std::string_view(bound_key_label(2, keys, pad))},
                          {"rescue", std::string_view(bound_key_label(3, keys, pad))}});
    default: return translate("tut-end");
    }
}

void spawn_hint(Commands commands, std::string text) {
    // Left at 50% with a margin of -300, half the width, centres the panel: in a 1280 wide window
    // it spans 340 to 940. Width and margin must change together.
    const UiBuilder panel = UiBuilder::root(commands, card({.absolute = true,
                                                            .left = 50_pct,
                                                            .bottom = 150,
                                                            .width = 600,
                                                            .direction = FlexDirection::Column,
                                                            .align = Align::Center,
                                                            .gap = 6,
                                                            .margin = edge::left(-300),
                                                            .padding = {14, 22},
                                                            .pick = Pick::Ignore}));
    // The waypoint that the hint speaks of keeps clear of it.
    panel.with(TutorialHint{}, DespawnOnExit{Phase::Racing}, hud::WaypointClear{});
    caption(panel, translate("tut-first-race")).with(PadWords{.key = "tut-first-race", .upper = true});
    TextStyle look = body_text(16, palette::off_white);
    look.align = TextAlign::Center;
    panel.text(std::move(text), look).with(TutorialText{});
}

// Replaces the whole resource, so anchor and elapsed from an earlier race go too. Without a
// profile the tutorial stays off.
void reset_tutorial(Tutorial& tutorial, const profile::Profile* profile, const editor::EditorRun* run) {
    const bool first_race = profile && profile->races == 0 && !(run && profile::is_test_run(*run));
    tutorial = {.step = first_race ? std::optional<std::size_t>(0) : std::nullopt};
}

void first_race_tutorial(
    Tutorial& tutorial,
    Query<const Transform, const render::Unit, const combat::Cooldowns, With<race::PlayerRacer>> player,
    Query<Entity, With<TutorialHint>> hints, Query<Text, With<TutorialText>> texts, Commands commands,
    const GameClock& clock, const race::RaceRules* rules, const render::ControlKeys* moves, const AbilityKeys* keys,
    const PadNav* pad) {
    if (!tutorial.step || player.count() != 1) return;
    const auto [transform, unit, cooldowns] = *player.single();
    const Vec3 here = transform.translation;
    // The reset leaves no anchor, so step 0 takes it from the first racing frame; later steps get
    // theirs at the switch below.
    if (!tutorial.anchor) tutorial.anchor = here;
    tutorial.elapsed += clock.delta();

    // Straight-line distance from the anchor, not path length: a circle back to the start counts
    // as 0. A running cooldown stands for a used ability, even one begun in an earlier step.
    const Progress progress{.walked = glm::distance(here, *tutorial.anchor),
                            .airborne = unit.airborne,
                            .kicked = cooldowns.seconds[0] > 0.0f,
                            .cast = cooldowns.seconds[1] > 0.0f || cooldowns.seconds[2] > 0.0f ||
                                    cooldowns.seconds[3] > 0.0f};
    if (step_ends(*tutorial.step, tutorial.elapsed, progress)) {
        // Elapsed is not named, so it restarts at 0. Missing rules count as a race with attacks.
        tutorial = {.step = step_after(*tutorial.step, !rules || rules->attacks), .anchor = here};
        if (!tutorial.step) {
            for (auto [hint] : hints)
                commands.despawn(hint);
            return;
        }
    }

    const PadNav nav = pad ? *pad : PadNav{};
    const std::string text = step_text(*tutorial.step, nav.active, moves ? *moves : render::ControlKeys{},
                                       keys ? *keys : AbilityKeys{}, nav);
    if (hints.empty()) {
        spawn_hint(commands, text);
        return;
    }
    // Text is assigned only when it differs, since this runs every frame.
    for (auto [shown] : texts)
        if (shown.value != text) shown.value = text;
}

} // namespace

bool step_ends(std::size_t step, float elapsed, const Progress& progress) {
    // Also keeps the index into time_outs in range.
    if (step >= step_count) return true;
    // Walking 5 metres within 1 second still holds step 0 until 1.5 seconds have passed; standing
    // still ends it after 14.
    return (elapsed > least_shown && step_done(step, progress)) || elapsed > time_outs[step];
}

std::optional<std::size_t> step_after(std::size_t step, bool attacks) {
    std::size_t next = step + 1;
    // A loop, because the skipped steps are adjacent: without attacks, step 2 leads past 3 and 4
    // to 5. After 5, next is 6 and the result is none.
    while (!attacks && (next == kick_step || next == abilities_step))
        ++next;
    return next < step_count ? std::optional(next) : std::nullopt;
}

void TutorialPlugin::build(App& app) {
    app.insert_resource(Tutorial{});
    app.add(OnEnter(Phase::Countdown), group(reset_tutorial));
    app.add(Update, group(first_race_tutorial).run_if(in_state(Phase::Racing)));
}

} // namespace halvoria::tutorial
