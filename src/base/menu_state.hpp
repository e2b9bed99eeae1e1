// The title menu's state: its page, its open picker, and the markers that its screens put on their nodes for the
// per-frame systems to find.
#pragma once

#include "base/prelude.hpp"
#include "veldra-base/enum_names.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::menu {

/// Resource: the page of the title menu. It survives a race, so the player comes back to where he started.
enum class MenuScreen : std::uint8_t {
    /// The six mode cards.
    Modes,
    /// The setup of one mode on a built-in site.
    Setup,
    /// The player's own courses.
    Own,
};

constexpr auto enum_names(MenuScreen) {
    return std::to_array<EnumName<MenuScreen>>({
        {MenuScreen::Modes, "Modes"},
        {MenuScreen::Setup, "Setup"},
        {MenuScreen::Own, "Own"},
    });
}

/// Resource: the window open over the page, at most one. Two are equal only with the same slot.
struct MenuPicker {
    enum class Kind : std::uint8_t { None, Hero, Slot, Lobbies, Profile, Community, Badges, PatchNotes, News };
    using enum Kind;

    constexpr MenuPicker(Kind of = None) : kind(of) {}
    /// The abilities of one loadout slot.
    static constexpr MenuPicker of_slot(std::uint8_t slot) {
        MenuPicker picker(Slot);
        picker.slot = slot;
        return picker;
    }

    constexpr bool is_open() const { return kind != None; }

    Kind kind = None;
    /// Only for `Slot`: basic 0, movement 1, attack 2, rescue 3.
    std::uint8_t slot = 0;

    constexpr bool operator==(const MenuPicker& other) const {
        return kind == other.kind && (kind != Slot || slot == other.slot);
    }
};

constexpr auto enum_names(MenuPicker::Kind) {
    using enum MenuPicker::Kind;
    return std::to_array<EnumName<MenuPicker::Kind>>({
        {None, "None"},
        {Hero, "Hero"},
        {Slot, "Slot"},
        {Lobbies, "Lobbies"},
        {Profile, "Profile"},
        {Community, "Community"},
        {Badges, "Badges"},
        {PatchNotes, "PatchNotes"},
        {News, "News"},
    });
}

/// "Hero", "Slot(2)".
std::string to_string(MenuPicker picker);

/// For the log: "menu: Setup / Slot(2)".
std::string menu_state_line(MenuScreen page, MenuPicker picker);

/// Resource: the progress of a race start that waits for its course, from 0 to 1; none while nothing waits.
struct StartPending {
    std::optional<float> progress{};

    bool active() const { return progress.has_value(); }

    bool operator==(const StartPending&) const = default;
};

/// The time limits that the setup offers, in minutes; `SetLimit` takes an index into them.
inline constexpr std::array<float, 5> time_limit_minutes{5.0f, 10.0f, 15.0f, 20.0f, 30.0f};

/// The node that the whole title menu is built under. It lives exactly while the menu is shown.
struct MenuRoot {};

/// A mode card: its clip slot (Wettkampf 0, Endlos 1, Solo 2, Wochenturm 3) and whether the pointer is on it.
struct ModeCard {
    std::size_t index = 0;
    bool hovered = false;
};

/// The text of the mode page that names the mode that Enter goes on with.
struct GoOnHint {};

/// A card that stands for one value of the race choice; the highlight system frames the chosen one.
struct Choice {
    enum class Kind : std::uint8_t { Hero, Site, Own, Ability };
    using enum Kind;

    Kind kind = Hero;
    /// The hero, the site, the row of the own courses, or the slot of an ability.
    std::size_t index = 0;
    /// Only for `Ability`: the ability's place in the list.
    std::size_t ability = 0;

    bool operator==(const Choice&) const = default;
};

/// The icon of an ability card, filled from the loadout.
struct SlotIcon {
    std::size_t slot = 0;
};

/// The ability's name on an ability card, filled from the loadout.
struct SlotName {
    std::size_t slot = 0;
};

struct StartButton {};
struct StartLabel {};
/// The line under the Start button that says why it waits.
struct StartStatus {};
/// The small line of the race card above the best time.
struct BestLine {};
/// The setup page's card that the lobby screen fills.
struct LobbyPanel {};
/// Logical pixels across the lobby panel's content: the width of its widest button, and of two half ones side by side
/// with the gap between them, so that finding a match and browsing the lobbies share one line.
inline constexpr float lobby_content_width = 368;
/// The world record of the board that the race choice is rated on.
struct WorldLine {};

} // namespace halvoria::menu

// The controls of the setup page's rules, shared by their builders and the system that shows their state.
namespace halvoria::menu::setup {

enum class Rule : std::uint8_t {
    Ghost,
    WorldGhost,
    Attacks,
    Weather,
    Strength,
    Limit,
    /// Not a control: the label of the endless tower's first section.
    StartSection,
    OwnMode,
};

/// A knob of a row of choices, or the track of a switch (no choice).
struct RuleKnob {
    Rule rule = Rule::Ghost;
    std::optional<std::uint8_t> choice{};
};

/// The word that says how a switch stands, or the start section's label.
struct RuleState {
    Rule rule = Rule::Ghost;
};

/// The large best time of the race card.
struct BestTime {};

/// The rules' hint line in a competition, which follows the settings.
struct RatedLine {};

} // namespace halvoria::menu::setup

namespace halvoria::menu {

/// The scrolling list of rankings in the profile picker.
struct RankList {};

/// Points in the title menu's frame. The inputs run before `Build`, which builds the menu, and the screens'
/// per-frame systems after it.
enum class MenuSet : std::uint8_t { Input, Build, Screens };

} // namespace halvoria::menu
