#pragma once

#include "base/prelude.hpp"
#include "base/settings.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-engine/render/status.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldra {
class App;
class World;
} // namespace veldra

// What the game does when the graphics device fails: lower the graphics where memory ran out, start afresh, and say
// so on the next title screen.
namespace halvoria::recover {

/// Restarts in one chain of processes, after which the game gives up.
inline constexpr std::uint32_t most_restarts = 3;
/// Seconds of real time before which a lost device is not worth a restart: the driver is not coming back.
inline constexpr float shortest_run_before_restart = 60.0f;

/// One step down for a device that ran out of memory: first the quality, then the memory budget. False when both
/// are as low as they go.
bool lower_graphics(Settings& settings);

/// "memory" or "driver" when a restart may help after this error, after `elapsed` seconds of real time. Settings that
/// are given are lowered and saved for a lack of memory, restart or not.
std::optional<std::string_view> restart_reason(RenderErrorKind kind, float elapsed, Settings* settings);

/// The variable's value as a decimal number; nothing when it is unset or is no number.
std::optional<float> env_number(std::string_view name);

/// The restarts made so far in this chain, from `HALVORIA_GPU_RESTARTS`: a decimal number with an optional "+",
/// anything else counts as 0.
std::uint32_t restarts_so_far();

/// The new process that continues the game after a restart for `reason`.
os::Command restart_command(const std::filesystem::path& program, std::string_view reason, std::uint32_t restarts);

/// Logs the error, lowers and saves the graphics settings where memory ran out, starts the game afresh where that
/// may help, and ends this run with status 1.
void handle_render_error(const RenderError& error, World& world);

/// Installs `handle_render_error`; shows the notice of a restart on the first title screen; and fakes a lost device
/// (`HALVORIA_DEV_GPU_LOST`) or full memory (`HALVORIA_DEV_GPU_OOM`) after so many seconds.
struct RecoverPlugin {
    void build(App& app);
};

} // namespace halvoria::recover
