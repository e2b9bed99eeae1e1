/*
 * Turns clicks, drags and key presses into a changed copy of `Settings` and compares it with the
 * current one. Only a difference leads on to `apply_settings`, the save and the write back, in
 * that order, because applying needs the old window mode and vsync. `settings_input` handles the
 * keyboard and the `Action` list, while `grab_slider` and `drag_slider` share `HeldBar` to follow
 * a held track across frames. Language is the exception: `choose_language` switches it at once,
 * before the comparison.
 */
#include "shell/settings/settings_input.hpp"

#include "base/i18n.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria {
namespace {

/// A volume moves by this with the plus and minus buttons, and by 1 / `volume_drag_steps` when dragged.
constexpr float volume_step = 0.1f;
/// Steps of a dragged volume from silent to full. Dividing by the count, not multiplying by 0.05, stores 0.45 and not
/// 0.45000002.
constexpr float volume_drag_steps = 20.0f;
constexpr float sensitivity_step = 0.25f;
/// In steps of `sensitivity_step`, so from 0.25 to 3.0.
constexpr float fewest_sensitivity_steps = 1.0f;
constexpr float most_sensitivity_steps = 12.0f;
/// The longest channel name that Twitch gives out.
constexpr std::size_t channel_length = 25;

// Rests on the order of `SettingKind`: whatever is declared up to `Effects` counts as a volume, so
// a new kind of another sort belongs after it.
bool is_volume(SettingKind kind) {
    return kind <= SettingKind::Effects;
}

void choose_language(Settings& settings, Language language) {
    settings.language = language_tag(language);
    set_language(language);
}

// Rounds to tenths before clamping, so float errors do not add up over many clicks. 0.7 with step
// 1 becomes 8 tenths, so 0.8; 1.0 becomes 11, cut to 10, and stays 1.0.
void step_volume(float& volume, int step) {
    volume = std::clamp(std::round((volume + static_cast<float>(step) * volume_step) * 10.0f), 0.0f, 10.0f) / 10.0f;
}

// Works in whole steps of 0.25: 1.0 with step 1 is 5 steps, so 1.25; 0.25 with step -1 is 0 steps,
// raised to 1, so it stays 0.25.
void step_sensitivity(float& sensitivity, int step) {
    const float steps = std::round((sensitivity + static_cast<float>(step) * sensitivity_step) / sensitivity_step);
    sensitivity = std::clamp(steps, fewest_sensitivity_steps, most_sensitivity_steps) * sensitivity_step;
}

/// The plus and minus buttons, and a click on a switch or a choice row, which steps forwards whatever the sign.
void adjust(Settings& settings, SettingKind kind, int step) {
    switch (kind) {
    case SettingKind::Master:
    case SettingKind::Music:
    case SettingKind::Ambience:
    case SettingKind::Effects: return step_volume(settings.*volume_field(kind), step);
    case SettingKind::Language:
        return choose_language(settings, current_language() == Language::German ? Language::English : Language::German);
    case SettingKind::FullScreen: settings.full_screen = !settings.full_screen; return;
    case SettingKind::Vsync: settings.vsync = !settings.vsync; return;
    case SettingKind::Quality:
        // Goes round: 2 becomes (2 + 1) % 3 = 0. Clearing `quality_auto` keeps the slow-race watch
        // from changing what the player picked.
        settings.quality = static_cast<std::uint8_t>((settings.quality + 1) % 3);
        settings.quality_auto = false;
        return;
    case SettingKind::Shadows: settings.shadows = !settings.shadows; return;
    case SettingKind::View: settings.view = static_cast<std::uint8_t>((settings.view + 1) % 3); return;
    case SettingKind::Sensitivity: return step_sensitivity(settings.sensitivity, step);
    case SettingKind::InvertY: settings.invert_y = !settings.invert_y; return;
    case SettingKind::Listed: settings.listed = !settings.listed; return;
    }
}

void choose(Settings& settings, SettingKind kind, int option) {
    // Quality and view use the capped number; the language reads `option` as it came, with 1 for
    // English and the rest German.
    const auto capped = static_cast<std::uint8_t>(std::clamp(option, 0, 2));
    switch (kind) {
    case SettingKind::Quality:
        settings.quality = capped;
        settings.quality_auto = false;
        return;
    case SettingKind::View: settings.view = capped; return;
    case SettingKind::Language: {
        const Language wanted = option == 1 ? Language::English : Language::German;
        if (wanted != current_language()) choose_language(settings, wanted);
        return;
    }
    default: return;
    }
}

// The second remainder brings negative rows into range, since % keeps the sign in C++: with ten
// rows, -1 gives 9 and 12 gives 2.
SettingKind kind_of_row(int row) {
    const auto count = static_cast<int>(setting_rows.size());
    return setting_rows[static_cast<std::size_t>(((row % count) + count) % count)].kind;
}

bool is_channel_character(char c) {
    return c == '_' || is_ascii_alphanumeric(static_cast<unsigned char>(c));
}

void type_into_channel(std::string& channel, const KeyboardInput& key, TwitchEditing& editing) {
    if (key.key == LogicalKey::Enter || key.key == LogicalKey::Escape) {
        editing.editing = false;
    } else if (key.key == LogicalKey::Backspace) {
        if (!channel.empty()) channel.pop_back();
    } else if (field_key(key) == LogicalKey::Character) {
        for (const char c : key.text) {
            // The length is checked for each character, so a longer text is cut at 25 and not
            // refused whole.
            if (is_channel_character(c) && channel.size() < channel_length) {
                channel += ascii_lower(c);
            }
        }
    }
}

/// Keeps this frame's presses from every later system.
void consume(Mut<Keyboard> keyboard) {
    if (keyboard->any_just_pressed()) keyboard.edit().clear();
}

render::LookSettings look_settings(const Settings& settings) {
    return {.sensitivity = settings.sensitivity, .invert_y = settings.invert_y, .taken = bound_keys(settings.keys)};
}

} // namespace

bool apply_settings_action(const Action& action, SettingsOpen& open, Rebinding& rebinding, TwitchEditing& editing,
                           Settings& settings) {
    switch (action.kind) {
    case Action::Settings: open.open = true; return true;
    case Action::CloseSettings:
        open.open = false;
        // `settings_input` does not ask whether the window is open before it types or captures, so
        // both must end here; otherwise a closed window would go on taking keys.
        rebinding.binding.reset();
        editing.editing = false;
        return true;
    case Action::Adjust: adjust(settings, kind_of_row(action.value), action.second); return true;
    case Action::Rebind: rebinding.binding = action.index() % key_bindings.size(); return true;
    case Action::ResetKeys: settings.keys.clear(); return true;
    case Action::EditTwitch: editing.editing = !editing.editing; return true;
    case Action::Choose: choose(settings, kind_of_row(action.value), action.second); return true;
    default: return false;
    }
}

void publish_ability_keys(Commands commands, const std::array<KeyCode, 4>& keys) {
    commands.insert_resource(AbilityKeys{keys});
}

void apply_settings(const Settings& settings, bool full_screen_before, bool vsync_before,
                    Mut<render::AudioSettings> audio, Mut<Window> window, Commands commands) {
    // A hidden run is a test or a recording, which nobody wants to hear.
    const float master = env_is_set("HALVORIA_HIDDEN") ? 0.0f : settings.master;
    audio.set({.master = master, .music = settings.music, .ambience = settings.ambience, .effects = settings.effects});
    if (settings.full_screen != full_screen_before) window.edit().full_screen = settings.full_screen;
    if (settings.vsync != vsync_before) window.edit().vsync = settings.vsync;
    commands.insert_resource(movement_keys(settings.keys));
    commands.insert_resource(look_settings(settings));
    publish_ability_keys(commands, ability_keys(settings.keys).keys);
}

void settings_input(Mut<Settings> settings, Mut<SettingsOpen> open, Mut<Rebinding> rebinding,
                    Mut<TwitchEditing> editing, Mut<Keyboard> keyboard, MessageReader<KeyboardInput> keys,
                    UiActions& actions, Mut<render::AudioSettings> audio, Mut<Window> window, Commands commands) {
    // All work is done on copies, so keys and several actions in one frame lead to one comparison,
    // one apply and one save.
    Settings next = *settings;
    SettingsOpen next_open = *open;
    Rebinding next_rebinding = *rebinding;
    TwitchEditing next_editing = *editing;
    const bool escape = keyboard->just_pressed(KeyCode::Escape);

    bool took_keys = true;
    // One mode reads the keys at a time. Escape thus ends typing or capturing first, and the
    // window closes only with another press.
    if (next_editing.editing) {
        for (const KeyboardInput& key : keys.read()) {
            if (key.pressed) type_into_channel(next.twitch, key, next_editing);
        }
        if (escape) next_editing.editing = false;
    } else if (next_rebinding.binding) {
        const std::size_t binding = *next_rebinding.binding;
        if (escape) next_rebinding.binding.reset();
        for (const KeyboardInput& key : keys.read()) {
            // The first press that can be bound ends the capture; others are passed over and the
            // capture waits on.
            if (!key.pressed || key.code == KeyCode::Escape || !is_bindable(key.code)) continue;
            rebind(next.keys, binding, key.code);
            next_rebinding.binding.reset();
            break;
        }
    } else {
        // Drops unread presses, so that a key pressed before a field or a capture is opened does
        // not end up in it.
        keys.clear();
        took_keys = next_open.open && escape;
        if (took_keys) next_open.open = false;
    }
    if (took_keys) consume(keyboard);

    // Handled actions leave the list; the rest stay for the dispatchers that run later. As this
    // follows the key reading, a field clicked now takes its first key next frame.
    std::erase_if(actions.list, [&](const Action& action) {
        return apply_settings_action(action, next_open, next_rebinding, next_editing, next);
    });
    // Tested after the actions, so the frame that opens the window also swallows its key presses.
    if (next_open.open) consume(keyboard);

    if (next != *settings) {
        apply_settings(next, settings->full_screen, settings->vsync, audio, window, commands);
        save_settings(next);
        settings.set(std::move(next));
    }
    open.set(next_open);
    rebinding.set(next_rebinding);
    editing.set(next_editing);
}

// A press on something that is no track leaves `held` alone. The kind is kept and not the entity,
// so a drag does not depend on one particular track node.
void grab_slider(On<PointerPress> press, Query<const SettingTrack> tracks, HeldBar& held) {
    if (const SettingTrack* track = tracks.get(press.entity())) held.kind = track->kind;
}

void drag_slider(Mut<Settings> settings, HeldBar& held, const MouseButtons& buttons,
                 Query<const SettingTrack, const RelativeCursor> tracks, Mut<render::AudioSettings> audio,
                 Mut<Window> window, Commands commands) {
    if (!buttons.pressed(MouseButton::Left)) held.kind.reset();
    if (!held.kind) return;
    for (auto [track, cursor] : tracks) {
        if (track.kind != *held.kind || !cursor.position) continue;
        // The cursor is measured from the middle of the track, from -0.5 to 0.5, and a pointer
        // past an end counts as that end.
        const float along = std::clamp(cursor.position->x + 0.5f, 0.0f, 1.0f);
        Settings next = *settings;
        if (is_volume(track.kind)) {
            // 0.47 along the track is 9.4 steps, rounded to 9, which stores 0.45.
            next.*volume_field(track.kind) = std::round(along * volume_drag_steps) / volume_drag_steps;
        } else if (track.kind == SettingKind::Sensitivity) {
            // Spreads the 11 gaps between 12 steps over the track: the left end gives 0.25, the
            // right end 11 * 0.25 + 0.25 = 3.0.
            next.sensitivity =
                std::round(along * (most_sensitivity_steps - 1.0f)) * sensitivity_step + sensitivity_step;
        }
        // A held but resting pointer ends here, so the file is not written each frame.
        if (next == *settings) return;
        apply_settings(next, settings->full_screen, settings->vsync, audio, window, commands);
        save_settings(next);
        settings.set(std::move(next));
        return;
    }
}

// Unlike `apply_settings`, this touches neither the sound nor the window mode.
void apply_settings_at_start(const Settings& settings, Mut<Window> window, Commands commands) {
    if (window->vsync != settings.vsync) window.edit().vsync = settings.vsync;
    commands.insert_resource(movement_keys(settings.keys));
    commands.insert_resource(look_settings(settings));
    publish_ability_keys(commands, ability_keys(settings.keys).keys);
}

} // namespace halvoria
