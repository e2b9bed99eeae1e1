// The setup page's live look: the chosen hero, site, track and abilities framed, the mode card under the pointer
// chosen, and every rule knob painted from the rules in force.
#pragma once

#include "base/menu_state.hpp"
#include "base/net_race.hpp"
#include "base/online.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/settings.hpp"
#include "course/own_tracks.hpp"
#include "showcase/hero_studio.hpp"
#include "ui/marks.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/ui/text.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace halvoria::menu {

inline constexpr std::size_t rule_count = 8;

/// The value of each rule (`setup::Rule`); none where the rivals' strengths differ.
using RuleValues = std::array<std::optional<std::uint8_t>, rule_count>;

struct RulesInForce {
    RuleValues values{};
    /// Another player leads the group and sets the rules.
    bool led = false;
};

/// The rules that a race of the choice would run under: the player's own, or those of the group's leader.
RulesInForce rules_in_force(const RaceChoice& choice, const Settings& settings,
                            const halvoria::profile::Profile& career, const online::Online* online);

/// The index among the time limits of a limit in minutes; 15 minutes for one that is none of them.
std::uint8_t limit_index(float minutes);

/// A knob's grounds (idle, hover) by its state.
OwnGround knob_grounds(bool lit, bool is_switch, bool led);

struct SwitchNodes {
    Query<Entity, const Choice, Mut<Style>, const Hover*, Has<Preferred>> choices;
    Query<Entity, Mut<Style>, const Hover, const ModeCard*, Has<Preferred>, Without<Choice, setup::RuleKnob>> others;
    Query<Entity, const setup::RuleKnob, Mut<Style>, const Hover*, const OwnGround*> knobs;
    Query<Mut<Text>, const setup::RuleState> states;
    Query<Mut<Text>, With<setup::RatedLine>> rated_lines;

    using Params = SystemParams<
        Query<Entity, const Choice, Mut<Style>, const Hover*, Has<Preferred>>,
        Query<Entity, Mut<Style>, const Hover, const ModeCard*, Has<Preferred>, Without<Choice, setup::RuleKnob>>,
        Query<Entity, const setup::RuleKnob, Mut<Style>, const Hover*, const OwnGround*>,
        Query<Mut<Text>, const setup::RuleState>, Query<Mut<Text>, With<setup::RatedLine>>>;
};

struct SwitchFacts {
    const MenuScreen& page;
    const Settings& settings;
    const halvoria::profile::Profile& career;
    const online::Online* online;
    const PadNav& pad;
    /// A group race's start that this game follows holds the leader's mode until the race begins.
    const online::NetRace* group_race;
    const MouseMotion* motion;

    using Params = SystemParams<const MenuScreen&, const Settings&, const halvoria::profile::Profile&,
                                const online::Online*, const PadNav&, const online::NetRace*, const MouseMotion*>;
};

/// Whether the pointer has moved since the mode page last appeared. Until it has, the card it rests on chooses no
/// mode: the window may open beneath it, or the page come back under it, and that card would replace the mode of
/// the last race, which the title offers after a restart.
struct PointerRest {
    bool moved = false;
};

/// Every title frame. Colours, texts, the mode and the preview are written only when they change.
void setup_switches(SwitchNodes nodes, SwitchFacts facts, Mut<RaceChoice> choice, Mut<HeroPreview> preview,
                    const course::OwnTrackFiles& own_track_files, Commands commands, Local<PointerRest> rest);

} // namespace halvoria::menu
