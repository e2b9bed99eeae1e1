// The settings window: its state, the rows it shows and the marks on its nodes. It stands over every screen.
#pragma once

#include "base/action.hpp"
#include "base/prelude.hpp"
#include "base/settings.hpp"
#include "base/streamer.hpp"
#include "ui/marks.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/ui/text.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria {

/// Resource: the window is wanted. `HALVORIA_SHOW_SETTINGS` opens it at start.
struct SettingsOpen {
    bool open = false;

    bool operator==(const SettingsOpen&) const = default;
};

/// Resource: the binding (a row of `key_bindings`) that waits for a key.
struct Rebinding {
    std::optional<std::size_t> binding{};

    bool operator==(const Rebinding&) const = default;
};

/// Resource: typed characters go into the streamer's channel.
struct TwitchEditing {
    bool editing = false;

    bool operator==(const TwitchEditing&) const = default;
};

/// What a row of the window shows. The number is what its nodes carry.
enum class SettingKind : std::uint8_t {
    Master,
    Music,
    Ambience,
    Effects,
    FullScreen,
    Vsync,
    Quality,
    Shadows,
    View,
    Sensitivity,
    InvertY,
    Language,
    Listed,
};

/// Resource: the slider being dragged with the mouse.
struct HeldBar {
    std::optional<SettingKind> kind{};
};

struct SettingRow {
    SettingKind kind;
    std::string_view label_key;
};

/// In the order shown. `Adjust` and `Choose` carry the place in this list, the nodes the kind.
inline constexpr auto setting_rows = std::to_array<SettingRow>({
    {SettingKind::Master, "set-master"},
    {SettingKind::Music, "set-music"},
    {SettingKind::Ambience, "set-ambience"},
    {SettingKind::Effects, "set-effects"},
    {SettingKind::Language, "set-language"},
    {SettingKind::FullScreen, "set-fullscreen"},
    {SettingKind::Vsync, "set-vsync"},
    {SettingKind::Quality, "set-quality"},
    {SettingKind::Shadows, "set-shadows"},
    {SettingKind::View, "set-view"},
    {SettingKind::Sensitivity, "set-sensitivity"},
    {SettingKind::InvertY, "set-invert-y"},
    {SettingKind::Listed, "set-listed"},
});

enum class ControlKind : std::uint8_t { Slider, Switch, Choice };

constexpr ControlKind control_of(SettingKind kind) {
    switch (kind) {
    case SettingKind::Master:
    case SettingKind::Music:
    case SettingKind::Ambience:
    case SettingKind::Effects:
    case SettingKind::Sensitivity: return ControlKind::Slider;
    case SettingKind::Quality:
    case SettingKind::View:
    case SettingKind::Language: return ControlKind::Choice;
    default: return ControlKind::Switch;
    }
}

// Marks on the window's nodes

/// The window's root, with the count of language changes that its texts are in.
struct SettingsOverlay {
    std::uint32_t language_changes = 0;
};

/// A slider's track, which the mouse grabs.
struct SettingTrack {
    SettingKind kind;
};

/// The fill of a slider.
struct SettingBar {
    SettingKind kind;
};

struct SettingSwitch {
    SettingKind kind;
};

struct SettingChoice {
    SettingKind kind;
    std::size_t option = 0;
};

/// The text beside a slider or a switch.
struct SettingValue {
    SettingKind kind;
};

/// The text in a key cap.
struct BindingKey {
    std::size_t binding = 0;
};

/// The text in the channel field.
struct TwitchField {};

/// The volume behind a slider, `settings.*volume_field(kind)`; the master volume for a kind that is no volume.
constexpr float Settings::* volume_field(SettingKind kind) {
    switch (kind) {
    case SettingKind::Music: return &Settings::music;
    case SettingKind::Ambience: return &Settings::ambience;
    case SettingKind::Effects: return &Settings::effects;
    default: return &Settings::master;
    }
}

/// The labels of the qualities from `first` up to `end`, in the current language.
std::vector<std::string> quality_labels(std::uint8_t first, std::uint8_t end);

struct LabelledAction {
    std::string label;
    Action action;
};

/// Appends a choice of each bot strength from `first` up to `end`, for the race setup.
void rival_strength_choices(std::uint8_t first, std::uint8_t end, std::vector<LabelledAction>& choices);

/// Spawns the window. Only `refresh_settings_screen` calls it.
void build_settings_screen(Commands commands);

// Systems

/// Builds the window when it is wanted, removes it when not, and builds it anew in another language.
void refresh_settings_screen(const SettingsOpen& open, Query<Entity, const SettingsOverlay> windows, Commands commands);

/// Shows the settings on the window's values, switches, choices, sliders and key caps.
void show_settings(const Settings& settings, const Rebinding& rebinding,
                   Query<Mut<Text>, const SettingValue, Without<BindingKey>> values,
                   Query<Entity, Mut<Style>, Mut<OwnGround>, const SettingSwitch, const Hover*> switches,
                   Query<Entity, Mut<Style>, Mut<OwnGround>, const SettingChoice, const Hover*> choices,
                   Query<Mut<Style>, const SettingBar> bars,
                   Query<Mut<Text>, const BindingKey, Without<SettingValue>> key_caps, const PadNav* pad);

/// The streamer's channel, and whether its chat is read.
void show_channel(const Settings& settings, const TwitchEditing& editing, const Streamer* streamer,
                  Query<Mut<Text>, With<TwitchField>> fields);

} // namespace halvoria
