// What the settings window does with the player's clicks, drags and keys. Every change is applied to the engine and
// saved in the frame in which it is made.
#pragma once

#include "base/action.hpp"
#include "base/key_bindings.hpp"
#include "base/prelude.hpp"
#include "base/settings.hpp"
#include "shell/settings/settings_window.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/message.hpp"
#include "veldra-engine/ecs/observer.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/input/keyboard.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-engine/window/window.hpp"
#include "veldra-render/audio/audio_settings.hpp"

#include <array>

namespace halvoria {

/// Carries out one of the window's actions, whether the window is open or not. False for another screen's action.
bool apply_settings_action(const Action& action, SettingsOpen& open, Rebinding& rebinding, TwitchEditing& editing,
                           Settings& settings);

/// Replaces the keys that the ability slots are cast with.
void publish_ability_keys(Commands commands, const std::array<KeyCode, 4>& keys);

/// Makes the engine follow the settings. The window mode and vsync change only where they differ from before.
void apply_settings(const Settings& settings, bool full_screen_before, bool vsync_before,
                    Mut<render::AudioSettings> audio, Mut<Window> window, Commands commands);

// Systems

/// Typing into the channel, capturing a key, Escape, and the window's actions, in that order. While the window is open
/// no key press reaches a later system.
void settings_input(Mut<Settings> settings, Mut<SettingsOpen> open, Mut<Rebinding> rebinding,
                    Mut<TwitchEditing> editing, Mut<Keyboard> keyboard, MessageReader<KeyboardInput> keys,
                    UiActions& actions, Mut<render::AudioSettings> audio, Mut<Window> window, Commands commands);

void grab_slider(On<PointerPress> press, Query<const SettingTrack> tracks, HeldBar& held);

void drag_slider(Mut<Settings> settings, HeldBar& held, const MouseButtons& buttons,
                 Query<const SettingTrack, const RelativeCursor> tracks, Mut<render::AudioSettings> audio,
                 Mut<Window> window, Commands commands);

/// What the engine does not take from start-up itself.
void apply_settings_at_start(const Settings& settings, Mut<Window> window, Commands commands);

} // namespace halvoria
