/*
 * Builds the abilities and rules sections of the setup page from a few shared parts: a titled
 * section, a row with a label and room for a control, and the controls themselves. The mode, the
 * attack setting and the player's place in the group decide which rows and cards appear and which
 * controls are locked. A locked control looks much the same but is given no action, so pressing it
 * sends nothing. Current values are not drawn here: knobs, states, names and icons carry markers
 * with their rule or slot, for other systems to keep up to date.
 */
#include "menu/setup_sections.hpp"

#include "base/key_bindings.hpp"
#include "base/profile.hpp"
#include "menu/menu_widgets.hpp"
#include "race/display/race_display.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>

namespace halvoria::menu {
namespace {

using setup::Rule;

// These two positions index the slot labels below and are the slots that turn blank when kicking
// is not allowed. Reordering the labels means changing them too.
constexpr std::size_t basic_slot = 0;
constexpr std::size_t attack_slot = 2;
constexpr std::array<std::string_view, 4> slot_label_keys{"slot-basic", "slot-movement", "slot-attack", "slot-rescue"};
/// Of a switch that may be flipped, and of one that only the group's leader may flip.
constexpr Color knob_ground = Color::srgb(0.62f, 0.92f, 1.0f).with_alpha(0.16f);

Color control_border(bool locked) {
    return palette::cyan.with_alpha(locked ? 0.35f : 0.34f);
}

/// The label of a key, in the chip that the kit keeps current.
void slot_key_chip(UiBuilder parent, std::size_t slot, const MenuParams& menu) {
    Style frame = key_cap_style();
    frame.shrink = 0;
    const UiBuilder chip = parent.node(std::move(frame));
    const AbilityKeys keys = ability_keys(menu.settings.keys);
    // With a pad present the label comes from its bindings, otherwise from the keyboard key of the
    // same slot. The marker added below carries the slot, so that the label can be found again
    // when either changes.
    const std::string label = menu.pad ? bound_key_label(slot, keys, *menu.pad) : key_name(keys[slot]);
    chip.text(label, body_text(13, palette::key_text));
    chip.with(SlotKey{slot});
}

// The weekly tower allows it whatever the settings say, a competition only with attacks on, and
// the solo and endless modes not at all.
bool kick_allowed(const MenuParams& menu) {
    return menu.choice.mode == Mode::Wochenturm || (menu.choice.mode == Mode::Wettkampf && menu.settings.attacks);
}

/// Without rivals the race has neither Kick nor attack, so their slots show why instead of a card to change.
void slot_blank(UiBuilder row, std::size_t slot) {
    // The blank grows like an ability card and so keeps its place in the row, but it gets neither
    // an action nor hover parts: it cannot be pressed to open the picker.
    const UiBuilder blank = row.column({.height = 100_pct,
                                        .grow = 1,
                                        .basis = 0,
                                        .justify = Justify::Center,
                                        .gap = 3,
                                        .padding = {0, 16},
                                        .border = 1,
                                        .radius = 10,
                                        .border_color = palette::cyan.with_alpha(0.18f)});
    blank.text(to_upper(translate(slot_label_keys[slot])), label_text(10, palette::grey_blue));
    blank.text(translate("setup-attack-off"), body_text(13, palette::grey_blue));
}

void ability_card(UiBuilder row, std::size_t slot, const MenuParams& menu) {
    // The card as a whole is the button and hands its slot to the picker. The layout nodes inside
    // ignore the pointer, so that a press on the icon or the words still reaches the card.
    const UiBuilder card = row.column(choice_card({.height = 100_pct, .min_width = 0, .grow = 1, .basis = 0}))
                               .with(Action(Action::SlotPicker, slot), card_grounds(), Hover{}, hud::SkillHover{slot});
    const UiBuilder inner =
        card.row({.height = 100_pct, .align = Align::Center, .gap = 12, .padding = 10, .pick = Pick::Ignore});
    inner
        .node({.width = 54,
               .height = 54,
               .shrink = 0,
               .border = 1,
               .radius = 8,
               .overflow = Overflow::Clip,
               .border_color = Color::black.with_alpha(0.8f),
               .pick = Pick::Ignore})
        .with(ImageNode{}, SlotIcon{slot});
    // The four cards share the row, and where two of them are blanks that explain themselves the others are narrower:
    // a name of several words takes a second line rather than running under the key chip.
    const UiBuilder words = inner.column({.min_width = 0, .grow = 1, .gap = 2, .pick = Pick::Ignore});
    words.text(to_upper(translate(slot_label_keys[slot])), label_text(10, palette::grey_blue));
    TextStyle name = display_text(18);
    name.wrap = TextWrap::Word;
    // Name and icon start empty and are found by their slot number, which must be the same one
    // that the card's action carries.
    words.text("", name).with(SlotName{slot});
    slot_key_chip(inner, slot, menu);
}

// The order of the tests matters. A player who follows a group reads that the leader sets the
// rules, even on the own-tracks page, and that page in turn goes before the mode. Only an unlocked
// competition off that page reaches the rating line at the end.
std::string rules_line(const MenuParams& menu, bool own_page, bool locked) {
    if (locked) return translate("setup-rules-led");
    if (own_page) return translate("setup-rated-own-best");
    switch (menu.choice.mode) {
    case Mode::Endlos: return translate("setup-rules-endless");
    case Mode::Solo: return translate("setup-rules-solo");
    case Mode::Wochenturm: return translate("setup-rules-tower");
    case Mode::Wettkampf: break;
    }
    return rated_line_label(menu.choice, menu.settings, menu.online);
}

// The step is added to the action as its value: -1 for the button on the left, +1 for the one on
// the right.
void step_button(UiBuilder slot, std::string_view label, int step) {
    button(slot, label, {Action::StepCheckpoint, step}, {.width = 40, .height = 40});
}

} // namespace

// Allows 9 per character and 28 for the sides, but never less than 64. Four characters come to
// exactly 64, so shorter labels share that width, and six characters, as in "15 min", get 82.
float knob_min_width(std::size_t characters) {
    return std::max(9.0f * static_cast<float>(characters) + 28.0f, 64.0f);
}

// Returns three handles for the caller to go on with: the hint text, the slot at the right end of
// the header, and the row for the content. An empty pad hint means that one text serves both
// devices.
SetupSection setup_section(UiBuilder parent, std::string_view title, std::string keys_hint, std::string pad_hint) {
    const UiBuilder section = parent.column({.width = 100_pct,
                                             .gap = 12,
                                             .padding = edge::top(14),
                                             .border = edge::top(1),
                                             .border_color = palette::cyan.with_alpha(0.22f),
                                             .pick = Pick::Ignore});
    const UiBuilder header = section.row({.width = 100_pct,
                                          .min_height = 40,
                                          .align = Align::Center,
                                          .justify = Justify::SpaceBetween,
                                          .gap = 16,
                                          .pick = Pick::Ignore});
    const UiBuilder titles = header.column({.gap = 3, .pick = Pick::Ignore});
    const UiBuilder title_row = titles.row({.align = Align::Center, .gap = 9, .pick = Pick::Ignore});
    title_row.node({.width = 7, .height = 7, .radius = 4, .fill = palette::cyan, .pick = Pick::Ignore});
    title_row.text(to_upper(title), label_text(15));
    // The hint stands on the cover's art, not on a panel: the dim text colour would sink into its brighter parts.
    const UiBuilder hint = titles.text(keys_hint, body_text(13, palette::key_text));
    // Both strings are moved away here, so this has to come after the text above, which still
    // reads the keyboard hint.
    if (!pad_hint.empty()) hint.with(Dual{std::move(keys_hint), std::move(pad_hint)});
    const UiBuilder slot = header.row({.shrink = 0, .align = Align::Center, .gap = 8, .pick = Pick::Ignore});
    const UiBuilder content = section.row({.width = 100_pct, .gap = 12, .pick = Pick::Ignore});
    return {hint, slot, content};
}

// Returns the right-hand part of the row, into which the caller puts the control. The words on the
// left may shrink; the control may not.
UiBuilder rule_row(UiBuilder box, std::string_view label, std::string_view about) {
    // The top margin of -1 cancels the thickness of the row's own top line. The first row's line
    // thus falls on the edge of the box instead of doubling it.
    const UiBuilder row = box.row({.width = 100_pct,
                                   .min_height = 46,
                                   .align = Align::Center,
                                   .justify = Justify::SpaceBetween,
                                   .gap = 20,
                                   .margin = edge::top(-1),
                                   .padding = {5, 16},
                                   .border = edge::top(1),
                                   .border_color = palette::cyan.with_alpha(0.14f),
                                   .pick = Pick::Ignore});
    const UiBuilder words = row.column({.min_width = 0, .gap = 1, .pick = Pick::Ignore});
    words.text(std::string(label), body_text(16));
    words.text(std::string(about), body_text(12, palette::grey_blue));
    return row.row({.shrink = 0, .align = Align::Center, .gap = 10, .pick = Pick::Ignore});
}

// The order of the choices is part of the contract: the marker on each knob holds its index, by
// which the chosen one can be told, while the action comes from the choice itself. The index is
// stored in 8 bits, which limits a row to 256 choices.
void rule_choices(UiBuilder slot, Rule rule, std::span<const RuleChoice> choices, bool locked) {
    const UiBuilder frame = slot.row({.gap = 3,
                                      .padding = 3,
                                      .border = 1,
                                      .radius = 8,
                                      .fill = palette::ink.with_alpha(0.85f),
                                      .border_color = control_border(locked)});
    for (std::size_t index = 0; index < choices.size(); ++index) {
        const RuleChoice& choice = choices[index];
        // The width is reckoned from decoded characters, not bytes: an umlaut takes two bytes in
        // UTF-8 and would otherwise make its knob 9 too wide.
        const UiBuilder knob = frame
                                   .centered({.height = 32,
                                              .min_width = knob_min_width(decode_utf8(choice.label).size()),
                                              .padding = {0, 12},
                                              .radius = 6,
                                              .outline = hover_outline})
                                   .with(OwnGround{.rest = Color::transparent, .hover = knob_ground},
                                         setup::RuleKnob{rule, static_cast<std::uint8_t>(index)});
        knob.text(to_upper(choice.label), label_text(14, locked ? palette::grey_blue : palette::off_white));
        // Only the action is left out when locked. The marker stays, so a group member can still
        // be shown which choice the leader has made.
        if (!locked) knob.with(choice.action);
    }
}

// Builds the state text first and the switch to its right. Both markers name the same rule, and
// the knob's has no index, which tells a switch from one choice among several.
void rule_switch(UiBuilder slot, Rule rule, Action toggle, bool locked) {
    slot.text("", label_text(12, palette::grey_blue)).with(setup::RuleState{rule});
    const UiBuilder track = slot.node({.width = 58,
                                       .height = 30,
                                       .align = Align::Center,
                                       .padding = 3,
                                       .border = 1,
                                       .radius = 15,
                                       .fill = palette::ink.with_alpha(0.9f),
                                       .border_color = control_border(locked),
                                       .outline = hover_outline})
                                .with(OwnGround{.rest = palette::ink.with_alpha(0.9f), .hover = palette::indigo},
                                      setup::RuleKnob{rule, std::nullopt});
    // The disc of 22 with a padding of 3 and a border of 1 on either side makes up the track's
    // height of 30. It ignores the pointer, so that a press on it goes to the track, which holds
    // the action.
    track.node({.width = 22, .height = 22, .radius = 11, .fill = palette::off_white, .pick = Pick::Ignore});
    if (!locked) track.with(toggle);
}

// For a rule that the mode fixes: it has neither an action nor a marker, so the text given here is
// final.
void fixed_rule_chip(UiBuilder slot, std::string_view text) {
    const UiBuilder chip = slot.node({.padding = {5, 12},
                                      .border = 1,
                                      .radius = 6,
                                      .border_color = palette::cyan.with_alpha(0.3f),
                                      .pick = Pick::Ignore});
    chip.text(to_upper(text), label_text(13, palette::key_text));
}

// One answer about kicking steers both the hint and the cards, so the two cannot disagree. In a
// competition with attacks off, slots 0 and 2 become blanks and slots 1 and 3 stay cards.
void abilities_section(UiBuilder parent, const MenuParams& menu) {
    const bool kick = kick_allowed(menu);
    const std::string click = translate("setup-click");
    std::string keys;
    std::string pad;
    if (kick) {
        // Index 0 is the basic slot, so the hint names the key that the player has bound to it.
        // The pad's version of the hint names fixed glyphs instead.
        const std::string kick_key = key_name(ability_keys(menu.settings.keys)[0]);
        keys = translate("setup-abilities-hint", {{"click", click}, {"key", kick_key}});
        pad = translate("setup-abilities-hint", {{"click", "{A}"}, {"key", "{X}"}});
    } else {
        // A competition with attacks off still has its rivals: only the attacks are gone.
        const char* const why =
            menu.choice.mode == Mode::Wettkampf ? "setup-abilities-hint-peace" : "setup-abilities-hint-alone";
        keys = translate(why, {{"click", click}});
        pad = translate(why, {{"click", "{A}"}});
    }
    const SetupSection section = setup_section(parent, translate("setup-abilities"), keys, pad);
    // A whole style is given, not a single changed field, so the width, gap and pointer setting of
    // the section's content row are repeated beside the new height. The cards and blanks take
    // their full height from these 80.
    section.content.with(Style{.width = 100_pct, .height = 80, .gap = 12, .pick = Pick::Ignore});
    for (std::size_t slot = 0; slot < slot_count; ++slot) {
        if (!kick && (slot == basic_slot || slot == attack_slot))
            slot_blank(section.content, slot);
        else
            ability_card(section.content, slot, menu);
    }
}

void rules_section(UiBuilder parent, const MenuParams& menu, bool own_page) {
    // The lock reaches only the four competition rules further down. The ghosts and the own-tracks
    // mode pass false and stay with the player, even when he follows a group.
    const bool locked = follows_group(menu.online);
    const Mode mode = menu.choice.mode;
    const SetupSection section =
        setup_section(parent, translate("setup-rules"), rules_line(menu, own_page, locked), "");
    // The marker is set in exactly the case in which the rules line came from the rating label,
    // the one text here that depends on settings the player can change on this page. On another
    // hint it would let a system overwrite a fixed text.
    if (!own_page && mode == Mode::Wettkampf && !locked) section.hint.with(setup::RatedLine{});

    const UiBuilder box = section.content.column({.width = 100_pct,
                                                  .border = 1,
                                                  .radius = 10,
                                                  .overflow = Overflow::Clip,
                                                  .fill = palette::ink.with_alpha(0.55f),
                                                  .border_color = palette::cyan.with_alpha(0.4f),
                                                  .pick = Pick::Ignore});
    const auto row = [&](std::string_view label, std::string_view about) {
        return rule_row(box, translate(label), translate(about));
    };
    const std::string fifteen_minutes = translate("rule-minutes", {{"minutes", 15}});

    // The own-tracks page offers its mode as a row of two knobs, with false for solo and true for
    // the competition as the action's value. The rows after it still follow the mode in the menu's
    // choice.
    if (own_page) {
        const std::array<RuleChoice, 2> modes{{{translate("mode-solo"), {Action::OwnMode, false}},
                                               {translate("mode-wettkampf"), {Action::OwnMode, true}}}};
        rule_choices(row("rule-mode", "rule-mode-about"), Rule::OwnMode, modes, false);
    }
    // A competition has no ghost rows. The world ghost is left out on the own-tracks page as well,
    // so a solo race there shows the mode, the player's ghost and the time limit.
    if (mode != Mode::Wettkampf)
        rule_switch(row("rule-ghost", "rule-ghost-about"), Rule::Ghost, Action::ToggleGhost, false);
    if (mode != Mode::Wettkampf && !own_page)
        rule_switch(row("rule-world-ghost", "rule-world-ghost-about"), Rule::WorldGhost, Action::ToggleWorldGhost,
                    false);
    // Adds the rows that belong to one mode, below the shared ones. The order of the calls is the
    // order on the page.
    switch (mode) {
    case Mode::Endlos: {
        const UiBuilder slot = row("rule-start", "rule-start-about");
        step_button(slot, "\u2039", -1);
        TextStyle look = body_text(15);
        look.align = TextAlign::Center;
        // The minimum width of 130 keeps the two step buttons from moving when the section's text
        // between them grows or shrinks.
        slot.text("", look, {.min_width = 130}).with(setup::RuleState{Rule::StartSection});
        step_button(slot, "\u203a", +1);
        break;
    }
    case Mode::Solo: fixed_rule_chip(row("rule-limit", "rule-limit-about"), fifteen_minutes); break;
    case Mode::Wochenturm:
        fixed_rule_chip(row("rule-rivals", "rule-rivals-tower-about"), translate("rule-rivals-tower"));
        fixed_rule_chip(row("rule-limit", "rule-limit-fixed-about"), fifteen_minutes);
        break;
    case Mode::Wettkampf: {
        // The position of each choice in these lists becomes the index in its knob's marker, so
        // the lists go to the row unsorted and unfiltered.
        std::vector<RuleChoice> strengths;
        rival_strength_choices(strengths);
        rule_choices(row("rule-strength", "rule-strength-about"), Rule::Strength, strengths, locked);
        std::vector<RuleChoice> limits;
        limit_choices(limits);
        rule_choices(row("rule-limit", "rule-limit-about"), Rule::Limit, limits, locked);
        rule_switch(row("rule-attacks", "rule-attacks-about"), Rule::Attacks, Action::ToggleAttacks, locked);
        rule_switch(row("rule-weather", "rule-weather-about"), Rule::Weather, Action::ToggleWeather, locked);
        break;
    }
    }
}

} // namespace halvoria::menu
