/*
 * Builds a `RunMode` from two environment variables that are read independently, so a bad value in
 * one costs a warning and falls back to that field's default without touching the other.
 */
#include "veldra-engine/app/run_mode.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"

#include <cmath>

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::app"};

std::optional<double> fixed_step_from_environment() {
    const auto text = env_text("VELDRA_STEP");
    if (!text) return std::nullopt;
    const auto seconds = parse_number<double>(*text);
    // An infinity would pass the comparison with zero, so it needs the finite test as well.
    if (seconds && std::isfinite(*seconds) && *seconds > 0.0) return seconds;
    logger.warn("VELDRA_STEP is not a positive number of seconds: {}", *text);
    return std::nullopt;
}

DrawMode draw_mode_from_environment() {
    const std::string text = env_text("VELDRA_DRAW").value_or("on");
    if (text == "off") return DrawMode::Off;
    if (text == "captures") return DrawMode::Captures;
    if (text != "on") logger.warn("VELDRA_DRAW is none of on, off and captures: {}", text);
    return DrawMode::On;
}

} // namespace

RunMode RunMode::from_environment() {
    return {fixed_step_from_environment(), draw_mode_from_environment()};
}

} // namespace veldra
