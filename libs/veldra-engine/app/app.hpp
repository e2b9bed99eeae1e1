#pragma once

#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/app/stages.hpp"
#include "veldra-engine/app/state.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/schedule.hpp"
#include "veldra-engine/ecs/world.hpp"

#include <memory>
#include <optional>
#include <source_location>
#include <utility>

namespace veldra {

/// Message: ends the main loop after this frame. A failure status wins over success.
struct AppExit {
    int status = 0;
};

/// A world with its schedules and the main loop. A new app has the core of the engine in it: clocks, input state,
/// a `Window` resource with no window behind it, and the propagation of transforms and visibility.
class App {
public:
    /// Headless, with a fixed step, unless told otherwise. A program passes `RunMode::from_environment()`.
    explicit App(RunMode mode = RunMode::headless());
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    World& world() { return world_; }
    const World& world() const { return world_; }

    /// Adds a system, chain or group. A function added twice gives two independent instances.
    App& add(ScheduleId schedule, Systems systems, std::source_location where = std::source_location::current());

    /// Calls `plugin.build(app)`, unless a plugin of this type was added before.
    template <class Plugin>
    App& add_plugin(Plugin plugin = {}) {
        if (claim_plugin(ecs::type_key<Plugin>)) plugin.build(*this);
        return *this;
    }
    template <class Plugin>
    bool has_plugin() const {
        return has_plugin(ecs::type_key<Plugin>);
    }

    /// Adds the resource, replacing any of its type.
    template <class T>
    App& insert_resource(T value) {
        world_.insert_resource(std::move(value));
        return *this;
    }
    /// Adds a default value of each resource that is missing.
    template <class... Resources>
    App& init_resource() {
        (world_.init_resource<Resources>(), ...);
        return *this;
    }

    /// Adds the state `S` unless it is there. `initial` is entered after the start-up schedules.
    template <class S>
    App& init_state(S initial) {
        if (world_.has_resource<State<S>>()) return *this;
        world_.insert_resource(State<S>(initial));
        world_.init_resource<NextState<S>>();
        add_state({&enter_current_state<S>, &change_state<S>});
        return *this;
    }

    /// Adds an observer: a system whose first parameter is `On<Event>`, `OnAdd<T>` or `OnRemove<T>`.
    App& observe(ecs::System observer, std::source_location where = std::source_location::current());

    /// Runs frames; before the very first, the start-up schedules.
    void update(int frames = 1);
    /// Runs frames until an `AppExit` is sent, and returns its status.
    int run();
    /// The status of the `AppExit` sent so far, if any.
    std::optional<int> exit_status() const { return exit_status_; }

    void run_schedule(ScheduleId schedule);

private:
    struct Registry;
    struct StateHooks {
        void (*enter_first)(App&);
        void (*change)(App&);
    };

    template <class S>
    static void enter_current_state(App& app) {
        app.run_schedule(OnEnter(app.world_.resource<State<S>>().get()));
    }

    template <class S>
    static void change_state(App& app) {
        World& world = app.world_;
        if (!world.resource<NextState<S>>().pending()) return;
        const S next = *world.edit_resource<NextState<S>>().take();
        const S left = world.resource<State<S>>().get();
        world.edit_resource<State<S>>() = State<S>(next);
        app.run_schedule(OnExit(left));
        for (auto [entity, scope] : world.query<Entity, const DespawnOnExit<S>>()) {
            if (scope.state == left) world.commands().despawn(entity);
        }
        world.flush();
        app.run_schedule(OnEnter(next));
    }

    bool claim_plugin(const ecs::TypeKey& plugin);
    bool has_plugin(const ecs::TypeKey& plugin) const;
    void add_state(StateHooks hooks);
    void start();
    void run_frame();
    void note_exit_requests();

    World world_;
    std::unique_ptr<Registry> registry_;
    std::optional<int> exit_status_;
    bool started_ = false;
};

} // namespace veldra
