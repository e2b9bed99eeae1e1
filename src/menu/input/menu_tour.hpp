// Two developer switches that run the title menu by themselves and photograph it, then quit: the screen tour through
// the main pages in both languages, and the flicker capture of five frames around each of ten menu actions.
#pragma once

#include "base/action.hpp"
#include "base/i18n.hpp"
#include "base/menu_state.hpp"
#include "base/own_track.hpp"
#include "base/race_choice.hpp"
#include "course/own_tracks.hpp"
#include "menu/community/menu_community.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/time/clocks.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria {
struct ShotTarget;
}

namespace halvoria::menu {

/// Seconds after the first menu frame before either switch begins, for the menu's pictures to arrive.
inline constexpr float capture_lead_in = 20.0f;
inline constexpr float tour_step_seconds = 4.0f;
/// A step's picture is taken once it has shown this long.
inline constexpr float tour_shot_after = 3.0f;
/// Seconds after the last step, for its picture to be written.
inline constexpr float capture_exit_margin = 1.5f;
inline constexpr float flicker_step_seconds = 2.5f;
/// Seconds after the last flicker step; its five frames take far less.
inline constexpr float flicker_exit_margin = 1.0f;
/// Frames per flicker step: the one before its action, the one that sends it and three after.
inline constexpr std::uint32_t flicker_frames = 5;

inline constexpr std::array<std::string_view, 7> tour_step_names{
    "wettkampf", "solo", "endlos", "woche", "eigene", "eigene-wettkampf", "community"};

struct TourStep {
    Language language = Language::German;
    std::string_view name;

    bool operator==(const TourStep&) const = default;
};

/// German first, then English; with a filter (names separated by commas), only the steps it names.
std::vector<TourStep> tour_steps(std::optional<std::string_view> filter);

/// "de-wettkampf.png".
std::string tour_picture_name(const TourStep& step);

/// Puts the menu into a step's page and picker.
void apply_tour_step(std::string_view name, RaceChoice& choice, MenuScreen& page, MenuPicker& picker,
                     std::span<const course::OwnTrack> own_tracks);

struct TourState {
    std::optional<float> start{};
    /// 0 before the first step.
    std::uint64_t step = 0;
    bool shot = false;
};

/// What the tour does in a frame at `now` seconds.
struct TourMove {
    bool exit = false;
    std::optional<std::size_t> begin{};
    std::optional<std::size_t> shoot{};
};

TourMove next_tour_move(TourState& state, float now, std::size_t step_count);

/// The actions of the flicker capture, one per step.
extern const std::array<Action, 10> flicker_actions;

struct FlickerState {
    std::optional<float> start{};
    std::uint64_t step = 0;
    std::uint32_t frames = 0;
};

struct FlickerMove {
    bool exit = false;
    std::optional<Action> send{};
    /// Step and picture number: "03-1.png".
    std::optional<std::pair<std::size_t, std::uint32_t>> shoot{};
};

FlickerMove next_flicker_move(FlickerState& state, float now);

std::string flicker_picture_name(std::size_t step, std::uint32_t picture);

/// Under `HALVORIA_MENU_TOUR` (the folder of the pictures) and `HALVORIA_MENU_TOUR_ONLY`.
void run_menu_tour(const GameClock& clock, const ShotTarget* target, Mut<RaceChoice> choice, Mut<MenuScreen> page,
                   Mut<MenuPicker> picker, Mut<community::MenuCommunity> community,
                   const course::OwnTrackFiles& own_tracks, Commands commands, Local<TourState> state);

/// Under `HALVORIA_DEV_FLICKER` (the folder of the pictures).
void run_flicker_capture(const GameClock& clock, const ShotTarget* target, UiActions& actions, Commands commands,
                         Local<FlickerState> state);

} // namespace halvoria::menu
