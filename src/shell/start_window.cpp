/*
 * Turns the settings into the start values of window and sound; the hidden flag outweighs both
 * full screen and the master volume.
 */
#include "shell/start_window.hpp"

namespace halvoria {
namespace {

constexpr std::string_view window_title = "Halvoria Vavo";
constexpr UVec2 window_size{1600, 900};

} // namespace

Window start_window(const Settings& settings, bool hidden) {
    return {.title = std::string(window_title),
            .size = window_size,
            .scale_factor = 1.0f,
            .full_screen = settings.full_screen && !hidden,
            .visible = !hidden};
}

render::AudioSettings start_audio(const Settings& settings, bool hidden) {
    // A hidden run sets only the master volume to zero; the other three pass through unchanged.
    return {.master = hidden ? 0.0f : settings.master,
            .music = settings.music,
            .ambience = settings.ambience,
            .effects = settings.effects};
}

} // namespace halvoria
