/*
 * Builds the settings window and keeps what it shows in step with the settings.
 * `refresh_settings_screen` creates or removes it; its controls start out blank and carry small
 * marker components, by which `show_settings` and `show_channel` find them and fill in texts,
 * bars, knobs and grounds. Clicks are not handled here: the controls carry an `Action`, with a row
 * number from `setting_rows` or a binding number from `key_bindings` where one is needed. Creation
 * has to come before filling in a frame, or a new window would first appear blank.
 */
#include "shell/settings/settings_window.hpp"

#include "base/i18n.hpp"
#include "base/key_bindings.hpp"
#include "ui/button_events.hpp"
#include "ui/kit.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <cmath>
#include <fmt/format.h>

namespace halvoria {
namespace {

constexpr float label_width = 165;
constexpr float value_width = 58;
constexpr float switch_state_width = 34;
/// The channel field, the key caps and the reset button share the look of a text field.
constexpr float channel_width = 262;
constexpr float key_cap_width = 170;
constexpr float reset_width = 200;
constexpr float field_height = 30;
constexpr float step_button_width = 36;
constexpr float track_width = 130;
constexpr float hint_width = 450;
/// In front of every other screen.
constexpr int window_layer = 50;

constexpr Color dimmed_world = Color::black.with_alpha(0.6f);
constexpr Color empty_bar = Color::white.with_alpha(0.08f);
constexpr Color switch_ground = palette::ink.with_alpha(0.9f);
constexpr Color choice_ground = palette::ink.with_alpha(0.85f);

// A resting and a lit colour for each state. `show_ground` swaps the whole pair, so a chosen
// control under the pointer keeps a look of its own.
constexpr OwnGround selected_ground{.rest = palette::selected, .hover = palette::selected_hover};
constexpr OwnGround switch_off_ground{.rest = switch_ground, .hover = palette::indigo};
constexpr OwnGround option_ground{.rest = Color::transparent, .hover = palette::button_hover};

Style field_style(float width) {
    return centered({.width = width,
                     .height = field_height,
                     .border = 1,
                     .radius = 4,
                     .fill = palette::button,
                     .border_color = palette::border,
                     .outline = hover_outline});
}

void spawn_heading(UiBuilder parent, std::string_view key) {
    caption(parent.node({.margin = edge::top(6), .pick = Pick::Ignore}), translate(key));
}

UiBuilder setting_line(UiBuilder column, std::string_view label_key, float label_size = 15) {
    const UiBuilder line = column.row({.align = Align::Center, .gap = 10});
    line.text(translate(label_key), body_text(label_size, palette::key_text), {.width = label_width});
    return line;
}

// The buttons send the row with -1 or 1, while a drag works through the track. Bar and text stay
// at zero and empty until `show_settings` finds them by `SettingBar` and `SettingValue`.
void spawn_slider(UiBuilder line, std::size_t row, SettingKind kind) {
    const ButtonLook step{.width = step_button_width, .height = 40, .font_size = 14};
    button(line, "-", {Action::Adjust, row, -1}, step);
    // The track is 28 high around a bar of 8, which gives the pointer more room. Bar and filling
    // ignore picking, so a press lands on the track, which holds the `SettingTrack` that
    // `grab_slider` looks for.
    const UiBuilder track = line.node({.width = track_width, .height = 28, .align = Align::Center});
    track.with(SettingTrack{kind}, RelativeCursor{});
    const UiBuilder bar = track.node({.width = 100_pct,
                                      .height = 8,
                                      .radius = 4,
                                      .overflow = Overflow::Clip,
                                      .fill = empty_bar,
                                      .pick = Pick::Ignore});
    bar.node({.width = 0_pct, .height = 100_pct, .fill = palette::off_white, .pick = Pick::Ignore})
        .with(SettingBar{kind});
    button(line, "+", {Action::Adjust, row, 1}, step);
    line.text("", body_text(14, palette::grey_blue), {.min_width = value_width}).with(SettingValue{kind});
}

// The knob has no position of its own: `show_settings` sets the `justify` of the toggle to its
// start or end, which moves it.
void spawn_switch(UiBuilder line, std::size_t row, SettingKind kind) {
    line.text("", label_text(12, palette::grey_blue), {.min_width = switch_state_width}).with(SettingValue{kind});
    const UiBuilder toggle = line.node({.width = 58,
                                        .height = 30,
                                        .align = Align::Center,
                                        .padding = 3,
                                        .border = 1,
                                        .radius = 15,
                                        .fill = switch_ground,
                                        .border_color = palette::border,
                                        .outline = hover_outline});
    toggle.with(switch_off_ground, Hover{}, Action{Action::Adjust, row, 1}, SettingSwitch{kind});
    toggle.node({.width = 22, .height = 22, .radius = 11, .fill = palette::off_white, .pick = Pick::Ignore});
}

// The place in the list is the number that is sent and compared: near, normal and far are 0, 1 and
// 2, and English is 1. A new order here needs the same change in `choose` and `chosen_option`.
std::vector<std::string> option_labels(SettingKind kind) {
    switch (kind) {
    case SettingKind::Quality: return quality_labels(0, 3);
    case SettingKind::View:
        return {translate("set-view-near"), translate("set-view-normal"), translate("set-view-far")};
    default: return {"Deutsch", "English"};
    }
}

void spawn_choice(UiBuilder line, std::size_t row, SettingKind kind) {
    const UiBuilder group = line.row(
        {.gap = 3, .padding = 3, .border = 1, .radius = 8, .fill = choice_ground, .border_color = palette::border});
    const std::vector<std::string> labels = option_labels(kind);
    for (std::size_t option = 0; option < labels.size(); ++option) {
        const UiBuilder choice =
            group.centered({.height = 30, .min_width = 84, .padding = {0, 10}, .radius = 6, .outline = hover_outline});
        // The option travels twice: in the `Action` for a click, and in `SettingChoice` so that
        // `show_settings` can compare it with the chosen one.
        choice.with(option_ground, Hover{}, Action{Action::Choose, row, option}, SettingChoice{kind, option});
        choice.text(labels[option], label_text(13));
    }
}

// Headings are tied to the Master, Language and Listed rows, so moving one of these within
// `setting_rows` moves its heading too.
void spawn_setting(UiBuilder left, UiBuilder right, std::size_t row) {
    const auto [kind, label_key] = setting_rows[row];
    if (kind == SettingKind::Master) spawn_heading(left, "set-heading-audio");
    if (kind == SettingKind::Language) spawn_heading(left, "set-heading-display");
    if (kind == SettingKind::Listed) spawn_heading(left, "set-heading-online");

    const bool on_the_right = kind == SettingKind::Sensitivity || kind == SettingKind::InvertY;
    const UiBuilder line = setting_line(on_the_right ? right : left, label_key);
    switch (control_of(kind)) {
    case ControlKind::Slider: return spawn_slider(line, row, kind);
    case ControlKind::Switch: return spawn_switch(line, row, kind);
    case ControlKind::Choice: return spawn_choice(line, row, kind);
    }
}

// The field is a clickable box: a click sends `EditTwitch`, which flips the typing mode, and
// `show_channel` writes its text.
void spawn_streamer(UiBuilder left) {
    spawn_heading(left, "set-heading-streamer");
    const UiBuilder line = setting_line(left, "set-channel");
    line.node(field_style(channel_width)).with(Action(Action::EditTwitch)).text("", body_text(14)).with(TwitchField{});
    left.node({.max_width = hint_width, .pick = Pick::Ignore})
        .text(translate("set-streamer-hint"), body_text(12, palette::grey_blue));
}

// The same binding number goes into the action and into `BindingKey`, so the cap that is clicked
// is the one that shows the prompt for a key.
void spawn_keys(UiBuilder right) {
    spawn_heading(right, "set-heading-keys");
    for (std::size_t binding = 0; binding < key_bindings.size(); ++binding) {
        const UiBuilder line = setting_line(right, key_bindings[binding].label_key, 14);
        line.node(field_style(key_cap_width))
            .with(Action{Action::Rebind, binding})
            .text("", body_text(14))
            .with(BindingKey{binding});
    }
    right.node(field_style(reset_width))
        .with(Action(Action::ResetKeys))
        .text(translate("set-reset-keys"), label_text(12));
}

/// Low quality turns the shadows off, whatever the switch says.
bool switch_state(const Settings& settings, SettingKind kind) {
    switch (kind) {
    case SettingKind::FullScreen: return settings.full_screen;
    case SettingKind::Vsync: return settings.vsync;
    case SettingKind::Shadows: return settings.effective_shadows();
    case SettingKind::InvertY: return settings.invert_y;
    // Listed falls to the default, so a new switch needs a case of its own or it would show that
    // state.
    default: return settings.listed;
    }
}

// A sensitivity of 1.25 is shown with two decimals and a times sign, and a volume of 0.45 becomes
// 45 percent. Choices give an empty text: `spawn_choice` adds no `SettingValue`, as the marked
// option shows the state.
std::string value_text(const Settings& settings, SettingKind kind) {
    switch (control_of(kind)) {
    case ControlKind::Slider:
        if (kind == SettingKind::Sensitivity) return decimal_text(settings.sensitivity, 2) + "\u00d7";
        return translate("set-percent", {{"n", round_to<int>(settings.*volume_field(kind) * 100.0f)}});
    case ControlKind::Switch: return translate(switch_state(settings, kind) ? "on" : "off");
    case ControlKind::Choice: return {};
    }
    return {};
}

// Has to give the same numbers as `option_labels`. View marks the effective distance, not the
// stored one, and a quality above 2 marks the last option.
std::size_t chosen_option(const Settings& settings, SettingKind kind) {
    switch (kind) {
    case SettingKind::Language: return current_language() == Language::English ? 1 : 0;
    case SettingKind::View: return settings.effective_view();
    default: return std::min<std::size_t>(settings.quality, 2);
    }
}

// The inverse of the sum in `drag_slider`: 0.25 is the lowest sensitivity and 2.75 the distance to
// 3.0, so 1.0 fills 0.75 / 2.75, about 27 percent. A change of the limits there has to be made
// here too.
float fill_of(const Settings& settings, SettingKind kind) {
    const float fraction =
        kind == SettingKind::Sensitivity ? (settings.sensitivity - 0.25f) / 2.75f : settings.*volume_field(kind);
    return std::clamp(fraction, 0.0f, 1.0f);
}

/// The ground is shown at once, not only when the pointer next passes.
/// The gamepad's focus lights an option as the pointer does; without it, the next frame would put the rest colour back.
void show_ground(Entity node, Mut<Style>& style, Mut<OwnGround>& ground, const OwnGround& wanted, const Hover* hover,
                 const PadNav* pad) {
    // The pair is stored and the fill is set from the same pair. A node without `Hover` counts as
    // not pointed at.
    ground.set(wanted);
    const Color shown = is_lit(pad, node, hover && hover->over) ? wanted.hover : wanted.rest;
    if (style->fill != shown) style.edit().fill = shown;
}

void show_text(Mut<Text>& text, std::string wanted) {
    if (text->value != wanted) text.edit().value = std::move(wanted);
}

} // namespace

void refresh_settings_screen(const SettingsOpen& open, Query<Entity, const SettingsOverlay> windows,
                             Commands commands) {
    bool current = false;
    if (const auto window = windows.first()) {
        const auto [entity, overlay] = *window;
        // The overlay keeps the count of language changes from when it was built. Its labels are
        // translated once, at spawning, so a different count means old wording, and the window is
        // removed here and built again below.
        current = open.open && overlay.language_changes == language_changes();
        if (!current) commands.despawn(entity);
    }
    if (open.open && !current) build_settings_screen(commands);
}

// Where no control exists the loops do nothing, so a closed window needs no check. The two
// `Without` filters keep the two queries that edit `Text` apart.
void show_settings(const Settings& settings, const Rebinding& rebinding,
                   Query<Mut<Text>, const SettingValue, Without<BindingKey>> values,
                   Query<Entity, Mut<Style>, Mut<OwnGround>, const SettingSwitch, const Hover*> switches,
                   Query<Entity, Mut<Style>, Mut<OwnGround>, const SettingChoice, const Hover*> choices,
                   Query<Mut<Style>, const SettingBar> bars,
                   Query<Mut<Text>, const BindingKey, Without<SettingValue>> key_caps, const PadNav* pad) {
    for (auto [text, value] : values)
        show_text(text, value_text(settings, value.kind));
    for (auto [node, style, ground, toggle, hover] : switches) {
        const bool on = switch_state(settings, toggle.kind);
        const Justify knob = on ? Justify::End : Justify::Start;
        if (style->justify != knob) style.edit().justify = knob;
        show_ground(node, style, ground, on ? selected_ground : switch_off_ground, hover, pad);
    }
    for (auto [node, style, ground, choice, hover] : choices) {
        const bool chosen = choice.option == chosen_option(settings, choice.kind);
        show_ground(node, style, ground, chosen ? selected_ground : option_ground, hover, pad);
    }
    for (auto [style, bar] : bars) {
        const Length width = percent(100.0f * fill_of(settings, bar.kind));
        if (style->width != width) style.edit().width = width;
    }
    for (auto [text, key] : key_caps) {
        // `rebinding.binding` is empty outside a capture and then equals no number, so the caps
        // show their key names.
        const bool waiting = rebinding.binding == key.binding;
        show_text(text, waiting ? translate("set-press-key")
                                : key_name(binding(settings.keys, key_bindings[key.binding].name)));
    }
}

void show_channel(const Settings& settings, const TwitchEditing& editing, const Streamer* streamer,
                  Query<Mut<Text>, With<TwitchField>> fields) {
    const std::string channel(trim(settings.twitch));
    std::string wanted;
    Color color = palette::grey_blue;
    // Typing comes first, so the field shows the name with a bar as caret, such as abc|, even
    // while the channel is connected.
    if (editing.editing) {
        wanted = channel + "|";
        color = palette::off_white;
    } else if (!channel.empty() && streamer && streamer->connected) {
        wanted = translate("stream-reading", {{"channel", channel}});
        color = palette::cyan;
    } else if (!channel.empty()) {
        // Also reached when there is no `Streamer` at all, not only while one is unconnected.
        wanted = translate("stream-connecting", {{"channel", channel}});
        color = palette::key_text;
    } else {
        wanted = translate("stream-off");
    }
    for (auto [text] : fields) {
        if (text->value != wanted || text->style.color != color) {
            Text& shown = text.edit();
            shown.value = wanted;
            shown.style.color = color;
        }
    }
}

// `end` is left out: 0 and 3 give the labels of 0, 1 and 2, and equal bounds give none.
std::vector<std::string> quality_labels(std::uint8_t first, std::uint8_t end) {
    std::vector<std::string> labels;
    for (unsigned quality = first; quality < end; ++quality)
        labels.push_back(translate(quality_label_key(static_cast<std::uint8_t>(quality))));
    return labels;
}

// Appends, so choices already in the list stay in front. `end` is left out: 1 and 3 add strengths
// 1 and 2.
void rival_strength_choices(std::uint8_t first, std::uint8_t end, std::vector<LabelledAction>& choices) {
    for (unsigned strength = first; strength < end; ++strength) {
        choices.push_back({translate(strength_label_key(static_cast<std::uint8_t>(strength))),
                           Action{Action::SetStrength, strength}});
    }
}

void build_settings_screen(Commands commands) {
    // The count of language changes is stored together with the wording it belongs to, for
    // `refresh_settings_screen` to compare later.
    const UiBuilder root = UiBuilder::root(commands, centered(overlay({.fill = dimmed_world, .z = window_layer})))
                               .with(SettingsOverlay{language_changes()});
    // A ground that hides what lies below: the window may open over another window's text.
    Style ground = card({.gap = 10, .padding = 28});
    ground.fill = palette::navy;
    const UiBuilder window = root.column(std::move(ground));

    const UiBuilder title =
        window.row({.align = Align::Center, .justify = Justify::SpaceBetween, .margin = edge::bottom(4)});
    title.text(translate("set-title"), display_text(34));
    button(title, translate("menu-close"), Action::CloseSettings, {.width = 140, .height = 40, .font_size = 14});

    const UiBuilder columns = window.row({.gap = 40});
    const UiBuilder left = columns.column({.gap = 8});
    const UiBuilder right = columns.column({.gap = 8});
    // Spawned before the loop, so that the heading stands above the rows that the loop puts into
    // the right column.
    spawn_heading(right, "set-heading-controls");
    for (std::size_t row = 0; row < setting_rows.size(); ++row)
        spawn_setting(left, right, row);
    spawn_streamer(left);
    spawn_keys(right);

    dual_text(window, translate("menu-picker-keys"), translate("menu-picker-pad"), 13);
}

} // namespace halvoria
