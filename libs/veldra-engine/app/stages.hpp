#pragma once

#include "veldra-engine/ecs/type_key.hpp"

#include <compare>
#include <cstdint>

namespace veldra {

/// The schedules, in the order they run. State changes come between `PreUpdate` and `Update`.
enum MainSchedule : std::uint8_t {
    /// Once, before the first frame.
    Startup,
    PostStartup,
    /// The clocks have advanced; the window's events are fetched.
    First,
    PreUpdate,
    Update,
    PostUpdate,
    Last,
    /// The renderer's own.
    Render,
};

/// The engine's sets, to order systems against.
enum class Stage : std::uint8_t {
    /// PreUpdate: device events become button and axis states.
    Input,
    /// PreUpdate, after `Input`: the pointer's hover and events.
    Picking,
    /// PostUpdate; this and the next four run in the order written, after whatever is not ordered behind them.
    UiPrepare,
    UiContent,
    UiLayout,
    TransformPropagation,
    VisibilityPropagation,
    /// Last: unused assets are freed and `AssetEvent` messages sent.
    AssetEvents,
};

/// Names a schedule: a `MainSchedule`, or the result of `OnEnter` or `OnExit`.
struct ScheduleId {
    constexpr ScheduleId(MainSchedule schedule) : value(schedule) {}
    constexpr ScheduleId(const ecs::TypeKey& type, std::int64_t state, bool on_exit)
        : state_type(&type), value(state), exit(on_exit) {}

    friend auto operator<=>(const ScheduleId&, const ScheduleId&) = default;

    const ecs::TypeKey* state_type = nullptr;
    std::int64_t value = 0;
    bool exit = false;
};

/// The schedule that runs once whenever a state is entered.
struct OnEnter : ScheduleId {
    template <class S>
    explicit OnEnter(S state) : ScheduleId(ecs::type_key<S>, static_cast<std::int64_t>(state), false) {}
};

/// The schedule that runs once whenever a state is left, before the next is entered.
struct OnExit : ScheduleId {
    template <class S>
    explicit OnExit(S state) : ScheduleId(ecs::type_key<S>, static_cast<std::int64_t>(state), true) {}
};

} // namespace veldra
