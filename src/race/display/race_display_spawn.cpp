/*
 * Builds the race display as one tree of nodes under a RaceHud root, and removes it by despawning
 * that root. race_hud_spawn calls a helper for most regions; texts that change during the race
 * carry marker components by which update systems find them. In the ability bar, the slot number
 * in those components ties a node to its loadout entry. Containers that only lay things out set
 * Pick::Ignore to stay out of the pointer's way.
 */
#include "base/editor_run.hpp"
#include "base/i18n.hpp"
#include "base/key_bindings.hpp"
#include "base/race_choice.hpp"
#include "base/race_rules.hpp"
#include "combat/loadout.hpp"
#include "race/display/race_display.hpp"
#include "race/display/race_display_systems.hpp"
#include "race/ghost.hpp"
#include "ui/kit.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-base/text.hpp"

namespace halvoria::hud {
namespace {

constexpr Color bright = palette::off_white;
// The names cross over: ink is palette::key_text, while palette::ink goes by night.
constexpr Color ink = palette::key_text;
constexpr Color muted = palette::grey_blue;
constexpr Color accent = palette::cyan;
constexpr Color night = palette::ink;

/// Pixels of the altitude track's length; the markers are placed along it.
constexpr float track_length = 340.0f;
/// The pause overlay covers the race's own layers, the storm line and the first-race hint among them, and stays
/// under the settings window that it opens.
constexpr int pause_layer = 35;
/// Marks that stand over points of the world, the next waypoint and the ghosts' names, lie behind the display's own
/// texts and panels, as the world does.
constexpr int world_mark_layer = -1;

/// A fixed text, translated anew when the language changes.
UiBuilder words(UiBuilder parent, std::string_view key, TextStyle look, bool upper = false) {
    // PadWords takes its own copy of the key, since the view is only sure to last for this call,
    // and the upper flag too, so that a new translation keeps the capitals.
    const std::string text = translate(key);
    return parent.text(upper ? to_upper(text) : text, look).with(PadWords{.key = std::string(key), .upper = upper});
}

void top_column(UiBuilder root) {
    const UiBuilder column =
        root.column({.absolute = true, .top = 20, .width = 100_pct, .align = Align::Center, .pick = Pick::Ignore});
    // The column spans the window's width; only its lines are in the way.
    column.text("00:00.0", over_scene(display_text(40, ink))).with(ClockText{}, WaypointClear{});
    column.text("", over_scene(display_text(15, bright))).with(SectionText{}, WaypointClear{});
    column.text("", over_scene(body_text(16, ink))).with(NoticeText{}, WaypointClear{});
}

void place_card(UiBuilder root) {
    const UiBuilder place = root.column(card({.absolute = true,
                                              .top = 20,
                                              .right = 24,
                                              .direction = FlexDirection::Column,
                                              .align = Align::End,
                                              .padding = {10, 20},
                                              .pick = Pick::Ignore}));
    place.with(WaypointClear{});
    words(place, "hud-place", label_text(12, muted));
    place.text("-", display_text(46, ink)).with(PlaceText{});
    place.text("", body_text(14, muted)).with(HeightText{});
}

void altitude_track(UiBuilder root) {
    // At 50 percent the top edge would lie on the window's middle; the margin of -170 lifts the
    // track by half its length and so centres it. The length has to match the constant of the same
    // name in altitude_track.cpp, which scales the racers' heights to it; otherwise the highest
    // markers would miss the track's upper end.
    const UiBuilder track = root.node({.absolute = true,
                                       .left = 36,
                                       .top = 50_pct,
                                       .width = 6,
                                       .height = track_length,
                                       .margin = edge::top(-track_length / 2),
                                       .radius = 3,
                                       .fill = Color::white.with_alpha(0.15f),
                                       .pick = Pick::Ignore});
    // With its summit label and the racers' names beside it.
    track.with(AltitudeTrack{}, WaypointClear{});
    const UiBuilder holder = track.node({.absolute = true, .left = -14, .top = -30, .pick = Pick::Ignore});
    words(holder, "hud-summit", over_scene(label_text(11, bright)));
}

// Builds one slot from back to front: icon, cooldown shade, seconds. Later children are drawn over
// earlier ones, so the shade has to follow the icon, and the seconds the shade. A null ability
// leaves a frame with its key but without icon or name.
void slot_column(UiBuilder bar, std::size_t slot, const combat::AbilityDef* ability, const combat::Spells& spells,
                 const std::string& key) {
    const UiBuilder column = bar.column({.width = 84, .align = Align::Center, .gap = 4, .pick = Pick::Ignore});
    const UiBuilder frame = column.node({.width = 58,
                                         .height = 58,
                                         .border = 2,
                                         .radius = 8,
                                         .overflow = Overflow::Clip,
                                         .fill = Color::srgb(0.1f, 0.1f, 0.12f),
                                         .border_color = Color::black.with_alpha(0.8f),
                                         .pick = Pick::Ignore});
    frame.with(AbilitySlot{});
    const combat::SpellEntry* spell = ability ? spells.find(ability->spell) : nullptr;
    if (spell && spell->icon)
        frame.image(*spell->icon, {.width = 100_pct, .height = 100_pct, .pick = Pick::Ignore}).with(BarIcon{slot});
    frame
        .node({.absolute = true,
               .left = 0,
               .top = 0,
               .width = 100_pct,
               .height = 0_pct,
               .fill = Color::black.with_alpha(0.7f),
               .pick = Pick::Ignore})
        .with(CooldownShade{slot});
    frame.centered({.absolute = true, .width = 100_pct, .height = 100_pct, .pick = Pick::Ignore})
        .text("", display_text(20, ink))
        .with(CooldownText{slot});

    // The chip hangs from the column, not from the frame: it sticks out 6 pixels above, where the
    // frame's Overflow::Clip would cut it off.
    const UiBuilder chip_holder = column.node({.absolute = true, .top = -6, .right = 6, .pick = Pick::Ignore});
    // A short label gives a square of 24 by 24; a longer one widens the chip and keeps 7 pixels of
    // padding on either side.
    const UiBuilder chip = chip_holder.centered({.height = 24,
                                                 .min_width = 24,
                                                 .padding = {0, 7},
                                                 .border = 1,
                                                 .radius = 5,
                                                 .fill = night.with_alpha(0.75f),
                                                 .border_color = accent.with_alpha(0.34f),
                                                 .pick = Pick::Ignore});
    chip.with(SlotKey{slot});
    chip.text(key, body_text(13, ink));

    column.text(ability ? ability_title(spells, *ability) : std::string(), body_text(12, muted)).with(BarName{slot});
}

void ability_bar(UiBuilder root, const combat::Spells& spells, const combat::AbilityList& abilities,
                 const RaceChoice& choice, const race::RaceRules& rules, const AbilityKeys& keys, const PadNav& pad) {
    // The row spans the window only to centre the card, so the card carries WaypointClear. On the
    // row, it would also push the marker off the empty space beside the bar.
    const UiBuilder row =
        root.node({.absolute = true, .bottom = 26, .width = 100_pct, .justify = Justify::Center, .pick = Pick::Ignore});
    const UiBuilder bar = row.row(card({.gap = {0, 10}, .padding = 10, .pick = Pick::Ignore})).with(WaypointClear{});
    // The slot number, not the position on the bar, goes into the components. With slots 1 and 3
    // shown, the first column takes loadout[1] and carries slot 1, so the updates still read the
    // right entry.
    for (const std::size_t slot : shown_slots(rules.attacks, rules.racers))
        slot_column(bar, slot, abilities.at(choice.loadout[slot]), spells, bound_key_label(slot, keys, pad));
}

void hint_row(UiBuilder root, Mode mode) {
    const UiBuilder row = root.row(
        {.absolute = true, .left = 24, .top = 24, .align = Align::Center, .gap = {0, 8}, .pick = Pick::Ignore});
    row.with(WaypointClear{});
    // The key is built from the enumerator's name, so renaming a Mode also needs a translation
    // under the new key.
    words(row, slug("mode", enum_name(mode)), over_scene(display_text(13, bright)), true);
    key_cap(row, "Esc", "{Start}");
    words(row, "hud-mode-pause", over_scene(body_text(13, muted)));
    key_cap(row, "T L B J", translate("hud-dpad")).with(Words{"hud-dpad"});
    words(row, "hud-emotes", over_scene(body_text(13, muted)));
}

void waypoint(UiBuilder root) {
    // The fixed width keeps the diamond centred in the same place while the text below it changes
    // its length.
    const UiBuilder marker = root.column(
        {.absolute = true, .width = 80, .align = Align::Center, .gap = 2, .z = world_mark_layer, .pick = Pick::Ignore});
    // Hidden at first: waypoint_update runs only in Phase::Racing, while the display is already
    // built for the countdown.
    marker.with(Waypoint{}, Visibility::Hidden);
    marker.node({.width = 16,
                 .height = 16,
                 .border = 2,
                 .fill = Color::srgb(0.99f, 0.79f, 0.27f, 0.35f),
                 .border_color = accent,
                 .shadow = {.blur = 8, .color = accent},
                 .rotation = pi / 4,
                 .pick = Pick::Ignore});
    marker.text("", over_scene(display_text(13, bright))).with(WaypointText{});
}

void ghost_tag(UiBuilder root, float width, Color colour, bool world) {
    TextStyle look = over_scene(display_text(14, colour));
    // A name can be one long word; breaking between characters keeps it within the tag's width.
    look.wrap = TextWrap::Character;
    root.text(
            "", look,
            {.absolute = true, .width = width, .justify = Justify::Center, .z = world_mark_layer, .pick = Pick::Ignore})
        .with(race::GhostTag{world}, Visibility::Hidden);
}

void pause_overlay(UiBuilder root, bool from_editor) {
    // Present from the start but with display off, so it shows nothing and takes no space until
    // that is switched on.
    const UiBuilder overlay = root.column(centered({.display = false,
                                                    .absolute = true,
                                                    .width = 100_pct,
                                                    .height = 100_pct,
                                                    .direction = FlexDirection::Column,
                                                    .gap = 12,
                                                    .fill = night.with_alpha(0.62f),
                                                    .z = pause_layer}));
    overlay.with(PauseOverlay{});
    words(overlay, "hud-paused", display_text(58, bright));
    const UiBuilder line =
        overlay.row({.width = 320, .align = Align::Center, .gap = {0, 10}, .margin = {4, 0}, .pick = Pick::Ignore});
    line.with(Ornament{});
    const Style rule{.height = 1, .grow = 1, .fill = accent.with_alpha(0.34f), .pick = Pick::Ignore};
    line.node(rule);
    line.node({.width = 6, .height = 6, .radius = 3, .fill = accent, .pick = Pick::Ignore});
    line.node(rule);
    button(overlay, translate("hud-resume"), Action::Resume,
           {.primary = true, .width = 300, .height = 52, .font_size = 18})
        .with(Primary{}, PadWords{.key = "hud-resume", .upper = true});
    // The last button sends Action::Menu in either case; from_editor changes only its label.
    for (const auto& [key, action] :
         {std::pair{"hud-settings", Action::Settings}, std::pair{"hud-give-up", Action::GiveUp},
          std::pair{from_editor ? "hud-back-to-editor" : "hud-main-menu", Action::Menu}})
        button(overlay, translate(key), action, {.width = 300, .height = 40, .font_size = 14})
            .with(PadWords{.key = key, .upper = true});
}

} // namespace

std::string ability_title(const combat::Spells& spells, const combat::AbilityDef& ability) {
    // The id serves both when the spell has no record and when its record has an empty name.
    if (const combat::SpellEntry* spell = spells.find(ability.spell); spell && !spell->name.empty()) return spell->name;
    return ability.id;
}

std::vector<std::size_t> shown_slots(bool attacks, std::size_t racers) {
    // A race of one has no rivals: attacks with 1 racer still gives {1, 3}, with 2 racers all four
    // slots.
    if (attacks && racers > 1) return {0, 1, 2, 3};
    return {1, 3};
}

void race_hud_spawn(Commands commands, const combat::Spells& spells, const combat::AbilityList& abilities,
                    const RaceChoice& choice, const race::RaceRules& rules, const AbilityKeys* keys, const PadNav* pad,
                    const editor::EditorRun* run) {
    // A new part has to hang from this root, because remove_race_display despawns nothing else.
    const UiBuilder root =
        UiBuilder::root(commands, {.width = 100_pct, .height = 100_pct, .pick = Pick::Ignore}).with(RaceHud{});
    top_column(root);
    place_card(root);
    altitude_track(root);
    // Where the key bindings or the pad state are absent, default ones label the keys.
    ability_bar(root, spells, abilities, choice, rules, keys ? *keys : AbilityKeys{}, pad ? *pad : PadNav{});
    root.centered({.absolute = true, .bottom = 190, .width = 100_pct, .pick = Pick::Ignore})
        .text("", over_scene(body_text(18, bright)))
        .with(AimHint{});
    root.column({.absolute = true, .left = 84, .bottom = 140, .gap = 4, .pick = Pick::Ignore}).with(FeedList{});
    hint_row(root, choice.mode);
    waypoint(root);
    // Outside Wettkampf there is one tag of each kind, told apart by the world flag; both start
    // hidden.
    if (choice.mode != Mode::Wettkampf) {
        ghost_tag(root, 120, Color::srgb(0.7f, 0.85f, 1.0f, 0.9f), false);
        ghost_tag(root, 220, Color::srgb(1.0f, 0.85f, 0.4f, 0.95f), true);
    }
    root.centered({.absolute = true, .width = 100_pct, .height = 100_pct, .pick = Pick::Ignore})
        .text("", over_scene(display_text(140, bright)))
        .with(CountdownText{});
    pause_overlay(root, run && run->run_from_editor);
}

// Without a display this does nothing, so it can run before the first race_hud_spawn. On entering
// Countdown it has to come before that call, or it would take the new display away too.
void remove_race_display(Query<Entity, With<RaceHud>> displays, Commands commands) {
    for (auto [entity] : displays)
        commands.despawn(entity);
}

} // namespace halvoria::hud
