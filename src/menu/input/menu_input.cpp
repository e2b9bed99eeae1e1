/*
 * Runs one frame of title menu input in a fixed order: keys are turned into actions and queued,
 * the whole queue is taken and applied, held-back actions are pushed, and a requested start is
 * followed. The start request is a bool that outlives the frame, so a start can wait over many
 * frames for its course. Most of the menu's state is changed in copies, which are written to the
 * targets after the whole queue has run.
 */
#include "menu/input/menu_input.hpp"

#include "course/own_tracks.hpp"
#include "menu/input/menu_actions.hpp"
#include "menu/input/menu_keys.hpp"
#include "menu/input/start_gate.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/numbers.hpp"

#include <vector>

namespace halvoria::menu {
namespace {

/// Queues the actions of this frame's keys. The friends key is returned instead: its overlay has read the queue
/// already, so it finds it only in the next frame.
std::vector<Action> queue_key_actions(const MenuInputSources& sources, const MenuInputTargets& targets) {
    // Read before any action is applied, so all keys of a frame are judged by the page and picker
    // that it began with.
    const MenuKeyContext context{
        .page = *targets.page,
        .picker = *targets.picker,
        .profile_tab = targets.view->tab,
        .mode = targets.choice->mode,
        .attacks = targets.settings->attacks,
        .slot_keys = sources.slot_keys ? *sources.slot_keys : AbilityKeys{},
    };
    std::vector<Action> later;
    for (Action& action : menu_key_actions(sources.keys, pad_presses(sources.pads), context)) {
        if (action.kind == Action::Friends)
            later.push_back(action);
        else
            sources.actions.push(action);
    }
    return later;
}

/// Applies the whole queue to copies, and writes back only what really changed.
void dispatch(std::vector<Action> queue, UiActions& actions, MenuInputTargets& targets, Commands commands,
              bool& start_requested) {
    RaceChoice choice = *targets.choice;
    MenuScreen page = *targets.page;
    MenuPicker picker = *targets.picker;
    Settings settings = *targets.settings;
    halvoria::profile::Profile career = *targets.career;
    menu::profile::ProfileView view = *targets.view;
    lobby::LobbyBrowse browse = *targets.browse;
    Streamer streamer = *targets.streamer;
    const std::vector<course::OwnTrack>& own_tracks = targets.own_tracks.tracks;
    // The pending course and the start request are passed as they are, not as copies, so an action
    // changes them at once.
    MenuState state{choice,     page,           picker,          settings,          career,
                    view,       browse,         streamer,        targets.pending,   targets.abilities,
                    own_tracks, targets.online, start_requested, targets.group_race};
    MenuEffects effects;
    for (const Action& action : queue)
        apply_menu_action(state, action, effects);

    targets.choice.set(std::move(choice));
    targets.page.set(page);
    targets.picker.set(picker);
    targets.view.set(view);
    targets.browse.set(std::move(browse));
    // Only these three lists decide whether the streamer is written back, so a change to another
    // of its fields alone would be lost.
    const Streamer& seen = *targets.streamer;
    if (streamer.joined != seen.joined || streamer.talkers != seen.talkers || streamer.blocked != seen.blocked)
        targets.streamer.edit() = std::move(streamer);
    // set() stands first so that the new settings are in place before they are saved, also when
    // only the flag asks for it.
    if (targets.settings.set(std::move(settings)) || effects.save_settings) save_settings(*targets.settings);
    if (targets.career.set(std::move(career)) || effects.save_profile)
        targets.career->save(targets.run ? *targets.run : editor::EditorRun{});
    if (effects.fresh_course && targets.editor_requests) targets.editor_requests->fresh_course = true;
    for (const Action& action : effects.requeue)
        actions.push(action);
    if (effects.quit) commands.send(AppExit{0});
}

void follow_start(MenuInputStart& start, const RaceChoice& choice, bool& start_requested) {
    if (start_requested) {
        const std::uint64_t week = week_number(saturate_cast<std::uint64_t>(start.clock.unix_seconds));
        // Set in each frame of the wait, and before the gate below reads the wanted request.
        start.wanted.set(course::WantedCourse{choice.course_in(week)});
    }
    const CourseBuild build{
        .built = start.built ? std::optional(*start.built) : std::nullopt,
        .exists = start.course != nullptr,
        .fraction = built_fraction(start.pieces),
    };
    const GateState gate = start_gate(start_requested, start.wanted->request, build);
    if (gate.go) {
        // Cleared here, or the request would still stand when the title is entered again.
        start_requested = false;
        start.next.set(Phase::Countdown);
    }
    start.pending.set(StartPending{gate.progress});
}

} // namespace

void menu_input(MenuInputSources sources, MenuInputTargets targets, MenuInputStart start, Commands commands,
                Local<bool> start_requested) {
    const std::vector<Action> later = queue_key_actions(sources, targets);
    // Taken after the keys are queued, so they count in this frame; the held-back actions are
    // pushed only after this, or they would be taken here too.
    std::vector<Action> queue = sources.actions.take();
    if (!queue.empty()) dispatch(std::move(queue), sources.actions, targets, commands, *start_requested);
    for (const Action& action : later)
        sources.actions.push(action);
    follow_start(start, *targets.choice, *start_requested);
}

} // namespace halvoria::menu
