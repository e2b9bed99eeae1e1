/*
 * Handles the player's input outside steering: pausing, emotes and choosing whom to watch, plus
 * the actions of the pause menu. Outside a group race pausing stops the clock; inside one the
 * clock runs on and PlayerControl is swapped for HeldControl, which marks a racer that must get
 * its control back. toggle_pause and pause_actions both undo this through restore_control. Two
 * further functions quiet the camera and the racers for the results.
 */
#include "base/action.hpp"
#include "base/pause_menu.hpp"
#include "race/race_systems.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-render/actors/units/player_control.hpp"

#include <array>

namespace halvoria::race {
namespace {

// count says how many of the four animations are used; the array's unused tail is 0 and must not
// be played.
struct EmoteKey {
    KeyCode key;
    GamepadButton button;
    std::array<std::uint16_t, 4> animations;
    std::size_t count;
};

constexpr std::array<EmoteKey, 4> emote_keys{{
    {KeyCode::KeyT, GamepadButton::DPadUp, {69, 62, 55}, 3},
    {KeyCode::KeyL, GamepadButton::DPadRight, {70, 64, 60, 55}, 4},
    {KeyCode::KeyB, GamepadButton::DPadDown, {66, 60, 64}, 3},
    {KeyCode::KeyJ, GamepadButton::DPadLeft, {68, 55, 17}, 3},
}};

// Gives control back just to a racer that lost it to the pause, so one that had none when the menu
// opened does not gain it.
void restore_control(Commands commands, Entity racer, bool held) {
    commands.entity(racer).remove<HeldControl>();
    if (held) commands.entity(racer).insert(render::PlayerControl{});
}

bool on_ground(const render::Unit& unit) {
    return !unit.airborne && unit.state != render::UnitState::Inactive;
}

} // namespace

void toggle_pause(
    Commands commands, const Keyboard& keyboard, Query<const Gamepad> pads, PauseMenu& menu, GameClock& clock,
    const online::NetRace* group,
    Query<Entity, render::Unit, Has<render::PlayerControl>, Has<HeldControl>, With<PlayerRacer>> players) {
    if (!keyboard.just_pressed(KeyCode::Escape) && !any_pad_just_pressed(pads, GamepadButton::Start)) return;
    menu.open = !menu.open;
    if (!group || !group->active) {
        if (menu.open)
            clock.pause();
        else
            clock.resume();
        return;
    }
    // A group race goes on; only the player's own racer waits.
    for (auto [racer, unit, controlled, held] : players) {
        if (!menu.open) {
            restore_control(commands, racer, held);
        } else if (controlled) {
            commands.entity(racer).remove<render::PlayerControl>().insert(HeldControl{});
            // A racer in the air keeps its state, so the pause does not stand it up in mid-jump.
            if (on_ground(unit)) unit.state = render::UnitState::Standing;
        }
    }
}

void pause_actions(Commands commands, UiActions& actions, PauseMenu& menu, GameClock& clock,
                   Query<Entity, With<HeldControl>> held, NextState<Phase>& next, const editor::EditorRun& run) {
    // Actions of the race's own are taken; the rest stay for the interface's handling.
    std::vector<Action> others;
    for (const Action& action : actions.take()) {
        switch (action.kind) {
        case Action::Resume:
            clock.resume();
            menu.open = false;
            // Empty outside a group race, where the pause left control in place.
            for (auto [racer] : held)
                restore_control(commands, racer, true);
            break;
        case Action::GiveUp:
            clock.resume();
            menu.open = false;
            // race_end reads this marker to rank the player as having given up, and removes it.
            commands.insert_resource(GaveUp{});
            next.set(Phase::Results);
            break;
        case Action::Menu:
            clock.resume();
            menu.open = false;
            next.set(run.run_from_editor ? Phase::Editor : Phase::Title);
            break;
        default: others.push_back(action);
        }
    }
    // Actions not handled above go back in their old order for whoever runs next.
    actions.list = std::move(others);
}

void player_emotes(const Keyboard& keyboard, Query<const Gamepad> pads,
                   Query<render::Unit, With<PlayerRacer>> players) {
    for (const EmoteKey& emote : emote_keys) {
        if (!keyboard.just_pressed(emote.key) && !any_pad_just_pressed(pads, emote.button)) continue;
        for (auto [unit] : players) {
            // Checked at the press, so a key pressed in the air is dropped and not played on
            // landing.
            if (!on_ground(unit)) continue;
            unit.play_emote({emote.animations.begin(), emote.animations.begin() + emote.count});
        }
    }
}

void spectate_next(const Keyboard& keyboard, Query<const Gamepad> pads, const RaceClock& clock, const Racers& racers,
                   Query<render::OrbitCamera> cameras, Local<std::size_t> index) {
    if (!keyboard.just_pressed(KeyCode::Tab) && !any_pad_just_pressed(pads, GamepadButton::LeftShoulder)) return;
    // The empty list is ruled out before the modulo, which would divide by zero. With three racers
    // the index runs from 0 to 1, 2 and 0 again.
    if (!clock.summit || racers.list.empty()) return;
    *index = (*index + 1) % racers.list.size();
    for (auto [camera] : cameras)
        camera.target = racers.list[*index];
}

void results_camera(Query<render::OrbitCamera> cameras) {
    for (auto [camera] : cameras)
        camera.input = false;
}

void halt_racers(Query<render::Unit, With<Racer>, Without<online::RemoteRacer>> racers) {
    // Nothing steers a racer on the results screen, so without this it would keep the last wish of its steering
    // (the player's autorun, a bot's run-up) and the camera would follow it off the course, into the water.
    for (auto [unit] : racers)
        unit.steer(Vec3{0.0f}, unit.gait);
}

} // namespace halvoria::race
