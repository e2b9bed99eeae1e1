#pragma once

#include "base/prelude.hpp"
#include "base/settings.hpp"
#include "veldra-engine/window/window.hpp"
#include "veldra-render/audio/audio_settings.hpp"

// The window and the volumes that the game starts with. A hidden run shows nothing and plays nothing, whatever the
// settings say, and leaves them as they are.
namespace halvoria {

/// "Halvoria Vavo", 1600 by 900, full screen when the settings ask for it.
Window start_window(const Settings& settings, bool hidden);

render::AudioSettings start_audio(const Settings& settings, bool hidden);

} // namespace halvoria
