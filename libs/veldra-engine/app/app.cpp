/*
 * Runs the frame loop: it owns the schedules, plugins and state hooks and takes the world through
 * them in a fixed order. The constructor puts the basic resources in place before it adds the
 * clock system, the stage order and the built-in plugins. The first frame also runs the startup
 * schedules, and later frames go straight to the main ones. run() repeats frames until an exit
 * request is noted and sleeps when no display sets the pace, while update() runs a given number of
 * frames without sleeping.
 */
#include "veldra-engine/app/app.hpp"

#include "veldra-base/clock.hpp"
#include "veldra-engine/input/input_plugin.hpp"
#include "veldra-engine/scene/scene_plugin.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-engine/window/clipboard.hpp"
#include "veldra-engine/window/window.hpp"

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include <fmt/format.h>

namespace veldra {
namespace {

/// The shortest frame while no display sets the pace. Any shorter, and an unseen game burns a core for nothing.
constexpr Duration unseen_frame_time = std::chrono::microseconds(16'667);

// Keeps just the last folder and the file name, as in "app/app.cpp:625", so names do not depend on
// where the sources lie.
std::string place_name(const std::source_location& where) {
    const std::filesystem::path file = where.file_name();
    return fmt::format("{}:{}", (file.parent_path().filename() / file.filename()).generic_string(), where.line());
}

double exact_seconds(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void advance_clocks(const RunMode& mode, RealClock& real, Mut<GameClock> game, WallClock& wall,
                    Local<std::optional<Instant>> last_frame) {
    const Instant now = steady_now();
    // The first frame has no predecessor, so it measures now against now and gets 0.
    const double measured = exact_seconds(now - std::exchange(*last_frame, now).value_or(now));
    real.advance(mode.fixed_step.value_or(measured));
    // After a long stall the real clock takes the whole gap, but the game clock moves by
    // longest_step at most. A fixed step goes to both clocks uncut.
    game.edit().advance(mode.fixed_step.value_or(std::min(measured, GameClock::longest_step)));
    wall.unix_seconds = exact_seconds(wall_now().time_since_epoch());
}

/// A frame that no display holds to its pace. A hidden window that draws into a picture stands for a shown one: it
/// keeps the display's pace while vsync is on, and draws as fast as it can while vsync is off.
bool needs_pacing(const World& world) {
    const auto& mode = world.resource<RunMode>();
    const auto& window = world.resource<Window>();
    // A fixed step does not depend on measured time, so waiting would just slow the run down.
    if (mode.fixed_step) return false;
    if (window.minimized || mode.draw != DrawMode::On) return true;
    return !window.visible && window.vsync;
}

} // namespace

struct App::Registry {
    std::map<ScheduleId, Schedule> schedules;
    // Plugins are told apart by the address of their key, so a plugin type must present the same
    // key object each time.
    std::set<const ecs::TypeKey*> plugins;
    std::vector<StateHooks> states;
};

App::App(RunMode mode) : registry_(std::make_unique<Registry>()) {
    insert_resource(mode);
    insert_resource(Window{.visible = false});
    init_resource<RealClock, GameClock, WallClock, Clipboard>();

    add(First, advance_clocks);
    add(PreUpdate, chain(system_set(Stage::Input), system_set(Stage::Picking)));
    // Each stage builds on the one before: content is laid out after it is prepared, and
    // visibility comes after the transforms.
    add(PostUpdate, chain(system_set(Stage::UiPrepare).late(), system_set(Stage::UiContent).late(),
                          system_set(Stage::UiLayout).late(), system_set(Stage::TransformPropagation).late(),
                          system_set(Stage::VisibilityPropagation).late()));
    add(Last, system_set(Stage::AssetEvents).late());
    add_plugin<InputPlugin>();
    add_plugin<ScenePlugin>();
}

App::~App() = default;

App& App::add(ScheduleId schedule, Systems systems, std::source_location where) {
    // The first system added to a schedule creates it.
    registry_->schedules[schedule].add(std::move(systems), place_name(where));
    return *this;
}

App& App::observe(ecs::System observer, std::source_location where) {
    observer.set_name(place_name(where));
    world_.observe(std::move(observer));
    return *this;
}

bool App::claim_plugin(const ecs::TypeKey& plugin) {
    // True just for the first claim of a plugin; a repeated one changes nothing and returns false.
    return registry_->plugins.insert(&plugin).second;
}

bool App::has_plugin(const ecs::TypeKey& plugin) const {
    return registry_->plugins.contains(&plugin);
}

void App::add_state(StateHooks hooks) {
    registry_->states.push_back(hooks);
    // Before the first frame the hook is merely stored, and start() enters the state later. Once
    // the app runs, start() will not come again, so the state is entered here.
    if (started_) hooks.enter_first(*this);
}

void App::run_schedule(ScheduleId schedule) {
    const auto found = registry_->schedules.find(schedule);
    // A schedule that nobody added to is skipped.
    if (found != registry_->schedules.end()) found->second.run(world_);
}

void App::start() {
    run_schedule(Startup);
    run_schedule(PostStartup);
    for (const StateHooks& state : registry_->states)
        state.enter_first(*this);
}

void App::run_frame() {
    // Declared outside the condition so that it lasts to the end of the frame and covers every
    // schedule.
    std::optional<tasks::LockstepFrame> lockstep;
    if (world_.resource<RunMode>().fixed_step) lockstep.emplace();

    world_.flush();
    // The flag is set before start() runs, so add_state() already counts the app as started during
    // the startup schedules.
    if (!std::exchange(started_, true)) start();
    run_schedule(First);
    run_schedule(PreUpdate);
    // States change between PreUpdate and Update, so a change asked for while input is handled
    // takes effect before this frame's Update.
    for (const StateHooks& state : registry_->states)
        state.change(*this);
    for (const MainSchedule schedule : {Update, PostUpdate, Last, Render})
        run_schedule(schedule);
    note_exit_requests();
    world_.end_frame();
}

void App::note_exit_requests() {
    for (const AppExit& request : world_.messages<AppExit>()) {
        // The first status other than 0 sticks: requests of 0, 3 and 5 end with 3. A plain 0 also
        // ends the run, but a later failure can still replace it within the same frame.
        if (exit_status_.value_or(0) == 0) exit_status_ = request.status;
    }
}

void App::update(int frames) {
    // An exit request does not cut this loop short; the status is just recorded.
    for (int frame = 0; frame < frames; ++frame)
        run_frame();
}

int App::run() {
    // Checked between frames, so the frame that asks for the exit is still completed.
    while (!exit_status_) {
        const Stopwatch frame;
        run_frame();
        // A frame of 10 ms leaves 6.667 ms to sleep. A frame over the limit leaves a negative rest
        // and goes on at once.
        const Duration spare = unseen_frame_time - frame.elapsed();
        const bool paces = spare > Duration::zero() && needs_pacing(world_);
        const Stopwatch slept;
        if (paces) sleep_for(spare);
        // Stores the time really slept, which can exceed the time asked for. Frames without a
        // pause write 0, so an old value does not linger.
        world_.edit_resource<WallClock>().paced_seconds = paces ? exact_seconds(slept.elapsed()) : 0.0;
    }
    return *exit_status_;
}

} // namespace veldra
