#pragma once

#include "base/prelude.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/app/app.hpp"

#include <cstddef>
#include <optional>

// The walk through the controls in a player's first race: six steps, each until it is done or its time is up.
namespace halvoria::tutorial {

inline constexpr std::size_t step_count = 6;

/// Resource: the step shown, none when the tutorial is off or over.
struct Tutorial {
    std::optional<std::size_t> step{};
    /// Where the player stood when the step began.
    std::optional<Vec3> anchor{};
    /// Seconds of game time in the step.
    float elapsed = 0.0f;
};

struct TutorialHint {};
struct TutorialText {};

/// What the player did in this frame, as the steps ask.
struct Progress {
    /// Metres from where the step began.
    float walked = 0.0f;
    bool airborne = false;
    bool kicked = false;
    bool cast = false;
};

/// Whether the step ends after `elapsed` seconds: done and shown long enough, or out of time.
bool step_ends(std::size_t step, float elapsed, const Progress& progress);

/// The step after `step`, none after the last. A race without `attacks` has no kick and no rival to click, so the two
/// steps that teach them are left out.
std::optional<std::size_t> step_after(std::size_t step, bool attacks);

struct TutorialPlugin {
    void build(App& app);
};

} // namespace halvoria::tutorial
