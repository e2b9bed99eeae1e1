// The systems of the race display, for its plugin.
#pragma once

#include "base/editor_run.hpp"
#include "base/feed.hpp"
#include "base/key_bindings.hpp"
#include "base/pause_menu.hpp"
#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/race_rules.hpp"
#include "base/racer.hpp"
#include "base/spells.hpp"
#include "combat/ability.hpp"
#include "combat/loadout.hpp"
#include "course/course.hpp"
#include "race/display/race_display.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/window/window.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

#include <string>
#include <vector>

namespace halvoria::hud {

void race_hud_spawn(Commands commands, const combat::Spells& spells, const combat::AbilityList& abilities,
                    const RaceChoice& choice, const race::RaceRules& rules, const AbilityKeys* keys, const PadNav* pad,
                    const editor::EditorRun* run);

void remove_race_display(Query<Entity, With<RaceHud>> displays, Commands commands);

/// The texts of the lines that the feed column shows.
struct ShownFeed {
    std::vector<std::pair<std::string, bool>> lines;
    /// A new display brings a new, empty column.
    std::optional<Entity> column;
};

/// The section and height lines last written, with what they were made from: the translation that makes them is
/// dearer than comparing, and they change only a few times a race.
struct ShownLines {
    std::string section_from;
    std::string section;
    std::string height_from;
    std::string height;
};

/// Written only where they change, so that the interface is laid out again only then.
struct DisplayTexts {
    using Params = SystemParams<Query<Mut<Text>, With<ClockText>>, Query<Mut<Text>, With<NoticeText>>,
                                Query<Mut<Text>, With<SectionText>>, Query<Mut<Text>, With<PlaceText>>,
                                Query<Mut<Text>, With<HeightText>>, Query<Mut<Text>, With<CountdownText>>,
                                Query<const CooldownText, Mut<Text>>>;
    Query<Mut<Text>, With<ClockText>> clock;
    Query<Mut<Text>, With<NoticeText>> notice;
    Query<Mut<Text>, With<SectionText>> section;
    Query<Mut<Text>, With<PlaceText>> place;
    Query<Mut<Text>, With<HeightText>> height;
    Query<Mut<Text>, With<CountdownText>> countdown;
    Query<const CooldownText, Mut<Text>> cooldowns;
};

struct DisplayNodes {
    using Params = SystemParams<Query<const CooldownShade, Mut<Style>>, Query<const AltitudeMarker, Mut<Style>>,
                                Query<Mut<Style>, With<PauseOverlay>>, Query<Entity, With<FeedList>>>;
    Query<const CooldownShade, Mut<Style>> shades;
    Query<const AltitudeMarker, Mut<Style>> markers;
    Query<Mut<Style>, With<PauseOverlay>> pause;
    Query<Entity, With<FeedList>> feeds;
};

void race_hud_update(
    DisplayTexts texts, DisplayNodes nodes,
    Query<const race::Racer, const combat::Cooldowns, const combat::Loadout, With<race::PlayerRacer>> player,
    Query<Entity, const race::Racer, const Transform, const online::NetIndex*, const online::RemoteRacer*> racers,
    Commands commands, Local<ShownFeed> shown, Local<ShownLines> lines, const race::RaceClock& clock,
    const course::Course& course, Ref<race::Feed> feed, const race::PauseMenu& pause,
    const combat::AbilityList& abilities, const PadNav* pad, const online::NetRace* group);

void altitude_track_update(Query<Entity, With<AltitudeTrack>> tracks, Query<const AltitudeMarker> markers,
                           Query<Entity, const race::Racer, Added<race::Racer>> added, Commands commands);

/// What the waypoint marker reads of the display as last laid out, to keep off its fixed parts.
struct LaidOutDisplay {
    using Params = SystemParams<Query<Entity, With<WaypointClear>>, Query<const Children>, Query<const ComputedNode>>;
    Query<Entity, With<WaypointClear>> fixed;
    Query<const Children> children;
    Query<const ComputedNode> nodes;
};

void waypoint_update(Query<Entity, Mut<Visibility>, Mut<Style>, With<Waypoint>> markers,
                     Query<Mut<Text>, With<WaypointText>> texts, LaidOutDisplay layout,
                     Query<const race::Racer, const Transform, With<race::PlayerRacer>> player,
                     Query<const Camera, const GlobalTransform, With<render::OrbitCamera>> cameras,
                     const Window& window, const UiScale* scale, const course::Course& course);

void ability_bar_update(Query<const combat::Loadout, const combat::Buffs, With<race::PlayerRacer>> player,
                        Query<const BarName, Mut<Text>> names, Query<const BarIcon, Mut<ImageNode>> icons,
                        const combat::AbilityList& abilities, const combat::Spells& spells);

void skill_tooltip(Query<const SkillHover, const Hover, Entity> hovered,
                   Query<Entity, const SkillTip, Style, const ComputedNode> cards, Commands commands,
                   const combat::AbilityList& abilities, const combat::Spells& spells, const RaceChoice& choice,
                   const PadNav* pad, const Window& window, const UiScale* scale);

} // namespace halvoria::hud
