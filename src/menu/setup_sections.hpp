// The frames of the setup page's sections, its abilities and its rules.
#pragma once

#include "base/menu_state.hpp"
#include "menu/menu_params.hpp"
#include "menu/setup_labels.hpp"
#include "ui/kit.hpp"

#include <span>
#include <string>
#include <string_view>

namespace halvoria::menu {

struct SetupSection {
    /// The line under the title.
    UiBuilder hint;
    /// Right of the title, for buttons.
    UiBuilder header_slot;
    UiBuilder content;
};

/// A section under a thin rule: a dotted title, a hint in the wording of the device in use (`pad_hint` may be
/// empty), a slot on the right of the title, and an empty row for the content.
SetupSection setup_section(UiBuilder parent, std::string_view title, std::string keys_hint, std::string pad_hint);

/// A row of the rules box: its label and explanation on the left; returns the slot for its control on the right.
UiBuilder rule_row(UiBuilder box, std::string_view label, std::string_view about);

/// A segmented control. Locked knobs carry no action.
void rule_choices(UiBuilder slot, setup::Rule rule, std::span<const RuleChoice> choices, bool locked);

/// A switch and the word that says how it stands.
void rule_switch(UiBuilder slot, setup::Rule rule, Action toggle, bool locked);

/// A rule that the mode fixes.
void fixed_rule_chip(UiBuilder slot, std::string_view text);

/// The least width of a knob for a label of so many characters.
float knob_min_width(std::size_t characters);

/// The four loadout slots. Without rivals the attack slot is a blank.
void abilities_section(UiBuilder parent, const MenuParams& menu);

void rules_section(UiBuilder parent, const MenuParams& menu, bool own_page);

} // namespace halvoria::menu
