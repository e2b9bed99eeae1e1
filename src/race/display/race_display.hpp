#pragma once

#include "base/prelude.hpp"
#include "base/spells.hpp"
#include "combat/ability.hpp"
#include "combat/aiming.hpp"
#include "race/group_order.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace halvoria::course {
struct Course;
}

// What the player sees over the race: clock, place, height, the ability bar, the feed, the waypoint, the altitude
// track, the countdown and the pause overlay.
namespace halvoria::hud {

/// The display's root. Whatever carries it goes with the display.
struct RaceHud {};

struct ClockText {};
struct SectionText {};
struct NoticeText {};
struct PlaceText {};
struct HeightText {};
struct CountdownText {};
struct FeedList {};
struct AltitudeTrack {};
struct Waypoint {};
struct WaypointText {};
struct PauseOverlay {};
struct AbilitySlot {};
/// A fixed part of the display that the waypoint marker keeps off, with all that it holds: a marker pushed to the
/// window's edge would otherwise cover the mode label, the clock or the place card, or hide behind them.
struct WaypointClear {};

/// The parts of one slot of the ability bar: 0 basic, 1 movement, 2 attack, 3 rescue.
struct BarIcon {
    std::size_t slot = 0;
};
struct BarName {
    std::size_t slot = 0;
};
struct CooldownShade {
    std::size_t slot = 0;
};
struct CooldownText {
    std::size_t slot = 0;
};

/// The dot of a racer on the altitude track.
struct AltitudeMarker {
    Entity racer;
};

/// A node that shows the tooltip of the ability in this slot of the race choice while it is hovered or focused.
struct SkillHover {
    std::size_t slot = 0;
};

/// The tooltip's card, and the ability it describes.
struct SkillTip {
    std::size_t slot = 0;
    std::size_t ability = 0;
};

/// The name of an ability: that of its spell, or else its id.
std::string ability_title(const combat::Spells& spells, const combat::AbilityDef& ability);

/// The slots on the bar, in order: movement and rescue always, basic and attack only against rivals with attacks.
std::vector<std::size_t> shown_slots(bool attacks, std::size_t racers);

/// Whole seconds, rounded up: "3" for 2.3 s. Empty at 0 and below.
std::string seconds_up(float seconds);

/// Metres without decimals, halves to even.
std::string whole_number(float value);

/// The countdown's text, or nothing when it shows none.
std::optional<std::string> countdown_text(std::optional<float> countdown);

/// One racer, as the place ranks it.
struct PlaceRow {
    std::optional<float> finish{};
    std::size_t node = 0;
    float height = 0.0f;
    bool is_player = false;
    race::GroupOrder order{};
};

/// The player's place from 1: finished racers first by time, then by route node and height, then by the order that
/// all games of a group race share.
std::size_t player_place(std::span<const PlaceRow> rows);

/// The bottom offset of each marker, in pixels up the 340-pixel track, given each racer's height above the water.
/// At least 15 pixels apart, and 21 above the `player`'s larger marker; the lowest at its own place.
std::vector<float> marker_offsets(std::span<const float> heights, float climb,
                                  std::optional<std::size_t> player = std::nullopt);

/// Where the waypoint marker goes, in pixels from the window's top left, for a target seen at `point`.
Vec2 waypoint_offset(Vec2 point, Vec2 window);

/// The marker's `offset` moved off the fixed parts of the display (`fixed`, in the window's pixels): each part that
/// it covers pushes it out across that part's shorter side, towards the window's middle. `marker` is what the marker
/// covers, relative to its offset. Where a push would leave the window, the marker stays where it is.
Vec2 waypoint_clear_of(Vec2 offset, const Rect& marker, std::span<const Rect> fixed, Vec2 window);

/// Builds the race display on entering `Countdown`, keeps it current and removes it again.
struct RaceDisplayPlugin {
    void build(App& app);
};

} // namespace halvoria::hud
