#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/app/app.hpp"

#include <cstdint>

namespace halvoria::race {

/// The stages of a race, for other features to order their systems against.
enum class RaceSet : std::uint8_t {
    /// Entering `Countdown`: rules, clock, racers and ghosts are all there afterwards.
    Start,
    /// `Update` in `Countdown`: the camera, and the countdown itself.
    Countdown,
    /// `Update` in `Racing`, first: pause, wishes, casts, route progress, traps and riding. It empties `UiActions`.
    Act,
    /// After `Act`: the clock, the feed, the race's end, splits and ghosts.
    Judge,
    /// Entering `Results`: the profile is saved and `RaceResult` is there afterwards.
    End,
};

/// Carries a race from its countdown to its result.
struct RacePlugin {
    void build(App& app);
};

/// The systems by which bots race without a player, in their order: buffs, steering, casts and what follows from
/// them, route progress, traps and riding. For races outside `Phase::Racing`; the caller adds its own run condition.
Systems bot_race_systems();

/// The storm waves, with their weather, sounds and warning line.
struct StormPlugin {
    void build(App& app);
};

/// `HALVORIA_RECORD` and `HALVORIA_RECORD_ALL`: lists the game data that are read, for the content manifest.
struct RecordPlugin {
    void build(App& app);
};

} // namespace halvoria::race
