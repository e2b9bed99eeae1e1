#pragma once

#include <cstdint>
#include <optional>

namespace veldra {

enum class DrawMode : std::uint8_t {
    /// Every frame is drawn.
    On,
    /// Only the frames that a screenshot or read-back needs.
    Captures,
    /// No GPU device at all.
    Off,
};

/// Resource: how frames are timed and drawn.
struct RunMode {
    /// Seconds by which every frame advances the clocks, without waiting. A frame then ends only when its
    /// loading tasks have, so that a run repeats exactly.
    std::optional<double> fixed_step;
    DrawMode draw = DrawMode::On;

    /// Reads `VELDRA_STEP` and `VELDRA_DRAW`. A value that makes no sense is warned of and ignored.
    static RunMode from_environment();

    /// Fixed steps and no drawing, as tests want it.
    static RunMode headless(double step_seconds = 1.0 / 60.0) { return {step_seconds, DrawMode::Off}; }
};

/// Resource: nothing that this run works out is ever seen, since it draws no frame and takes no picture, so work that
/// only feeds the picture is left out. A program inserts it where `DrawMode::Off` holds; tests that look at that work
/// go without it.
struct NothingShown {};

} // namespace veldra
