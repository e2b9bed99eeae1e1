/*
 * Turns a render error into lowered settings, perhaps a new process, and the end of this run. A
 * chain of restarts shares its state through environment variables: `restart_command` writes the
 * reason and the count for the next process, which reads them back in `announce_restart` and
 * `restarts_so_far`. A faked failure from `dev_gpu_error` goes through the same handler as a real
 * one.
 */
#include "recover/recover_plugin.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/settings.hpp"
#include "system/log_file.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/engine.hpp"

#include <cmath>

namespace halvoria::recover {
namespace {

constexpr Logger logger{"halvoria::recover"};

/// Why the game restarted, as the new process is told.
constexpr std::string_view memory_reason = "memory";
constexpr std::string_view driver_reason = "driver";

// Returns nothing to the caller, which ends this run even when no new process could be started.
void restart(std::string_view reason, std::uint32_t restarts) {
    const auto program = os::program_path();
    if (!program) return;
    // The new process begins while this one ends: its log is "halvoria.log", and this one's the old log.
    hand_log_file_on();
    if (const auto started = os::start_process(restart_command(*program, reason, restarts)); !started) {
        keep_log_file();
        logger.warn("could not start again: {}", started.error().message());
    }
}

void announce_restart(Local<bool> done, online::Online* online) {
    // The flag is set before the variable is looked at, so a later visit to the title shows no
    // second notice.
    if (std::exchange(*done, true)) return;
    const auto reason = env_text("HALVORIA_GPU_RESTARTED");
    if (!reason || !is_utf8(*reason)) return;
    // A reason other than the two known words is shown as it stands.
    std::string notice = *reason;
    if (*reason == memory_reason) notice = translate("recover-memory");
    if (*reason == driver_reason) notice = translate("recover-driver");
    if (online) online->notify(std::move(notice));
}

void dev_gpu_error(Local<bool> fired, const RealClock& clock, Commands commands) {
    RenderErrorKind kind = RenderErrorKind::DeviceLost;
    std::optional<float> moment = env_number("HALVORIA_DEV_GPU_LOST");
    if (!moment) {
        kind = RenderErrorKind::OutOfMemory;
        moment = env_number("HALVORIA_DEV_GPU_OOM");
    }
    // Written as a negated `>=`, so an infinite moment never fires.
    if (!moment || *fired || !(clock.elapsed() >= *moment)) return;
    *fired = true;
    // The handler needs the whole `World`, so it is queued as a command; `kind` is captured by
    // value because the command outlives this call.
    commands.queue([kind](World& world) { handle_render_error({kind, "dev"}, world); });
}

} // namespace

// From high quality, the first call sets the low quality, the second sets `little_memory`, and the
// third returns false with the settings untouched, `quality_auto` included.
bool lower_graphics(Settings& settings) {
    if (settings.quality != quality_low) {
        settings.quality = quality_low;
    } else if (settings.little_memory) {
        return false;
    } else {
        settings.little_memory = true;
    }
    settings.quality_auto = false;
    return true;
}

std::optional<std::string_view> restart_reason(RenderErrorKind kind, float elapsed, Settings* settings) {
    switch (kind) {
    case RenderErrorKind::OutOfMemory:
        // Without settings there is nothing to lower, yet a restart is still proposed.
        if (settings) {
            if (!lower_graphics(*settings)) return std::nullopt;
            save_settings(*settings);
        }
        return memory_reason;
    case RenderErrorKind::DeviceLost:
        // The negation makes a NaN count as too short a run: 59.9 and NaN give no reason, 60 gives
        // "driver".
        if (!(elapsed >= shortest_run_before_restart)) return std::nullopt;
        return driver_reason;
    case RenderErrorKind::Internal:
    case RenderErrorKind::Validation: break;
    }
    return std::nullopt;
}

std::optional<float> env_number(std::string_view name) {
    const auto text = env_text(name);
    if (!text) return std::nullopt;
    const auto number = parse_number<float>(*text);
    return number && !std::isnan(*number) ? number : std::nullopt;
}

std::uint32_t restarts_so_far() {
    // Qualified, because the `env_number` of this namespace would be found first and reads a
    // float.
    return veldra::env_number<std::uint32_t>("HALVORIA_GPU_RESTARTS").value_or(0);
}

os::Command restart_command(const std::filesystem::path& program, std::string_view reason, std::uint32_t restarts) {
    os::Command command{.program = program, .arguments = os::program_arguments()};
    // Changes to the environment, not a whole one. The two entries without a value keep a faked
    // failure from striking the new process again.
    command.environment = {{"HALVORIA_GPU_RESTARTED", std::string(reason)},
                           {"HALVORIA_GPU_RESTARTS", std::to_string(restarts + 1)},
                           {"HALVORIA_DEV_GPU_LOST", std::nullopt},
                           {"HALVORIA_DEV_GPU_OOM", std::nullopt}};
    if (const auto shot_after = env_text("HALVORIA_DEV_SHOT_AFTER"))
        command.environment.emplace_back("HALVORIA_SHOT_AT", *shot_after);
    return command;
}

void handle_render_error(const RenderError& error, World& world) {
    logger.error("render error {}: {}", to_string(error.kind), error.description);
    const std::uint32_t restarts = restarts_so_far();
    const bool verify = env_is_set("HALVORIA_VERIFY");
    // The settings are lowered first, whether or not the game restarts: the next start should not fail the same way.
    const float elapsed = world.has_resource<RealClock>() ? world.resource<RealClock>().elapsed() : 0.0f;
    Settings* settings = world.has_resource<Settings>() ? &world.edit_resource<Settings>() : nullptr;
    const auto reason = restart_reason(error.kind, elapsed, settings);
    // Counts 0, 1 and 2 may restart and 3 may not, so a chain has at most four processes.
    if (reason && !verify && restarts < most_restarts) restart(*reason, restarts);
    world.send(AppExit{1});
}

void RecoverPlugin::build(App& app) {
    app.insert_resource(RenderErrorHandler{handle_render_error});
    app.add(Update, group(announce_restart).run_if(in_state(Phase::Title)));
    app.add(Update, dev_gpu_error);
}

} // namespace halvoria::recover
