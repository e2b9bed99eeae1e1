// The title menu's side of the community picker: its actions, typing into its search field, and taking a shared
// course into the own library or racing it at once.
#pragma once

#include "base/action.hpp"
#include "base/menu_state.hpp"
#include "base/own_track.hpp"
#include "base/played_track.hpp"
#include "base/race_choice.hpp"
#include "course/level_file.hpp"
#include "course/wanted_course.hpp"
#include "editor/track_browser.hpp"
#include "menu/community/menu_community.hpp"
#include "veldra-base/files.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/message.hpp"
#include "veldra-engine/input/keyboard.hpp"
#include "veldra-engine/time/clocks.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::online {
struct Online;
}

namespace halvoria::menu {

/// Characters that the search field takes.
inline constexpr std::size_t search_text_limit = 40;

/// Resource: the text typed into the community picker's search field.
struct CommunitySearch {
    std::string text{};

    bool operator==(const CommunitySearch&) const = default;
};

/// Applies one key press to the search text. False when the key ends the typing (Enter or Escape).
bool type_search_key(std::string& search, const KeyboardInput& key);

/// A card of the community browser.
struct CommunityCard {
    std::uint64_t id = 0;
    std::string name{};
    std::string author{};
};

/// Writes the level as a new own course under a free name and chooses it on the own-tracks page. Gives the notice to
/// show: that it worked, or that the course cannot be started.
std::string import_community_course(const course::LevelFile& level, RaceChoice& choice, MenuScreen& page,
                                    MenuPicker& picker, const veldra::Path& levels);

/// Caches the card's course, chooses it and starts the race. Gives a notice when that is not possible.
std::optional<std::string> play_community_course(const CommunityCard& card, const course::LevelFile& level,
                                                 RaceChoice& choice, course::PendingCourse& pending,
                                                 PlayedCommunityTrack& played, UiActions& actions);

/// What a community action may change in the menu.
struct CommunityPorts {
    UiActions& actions;
    Mut<MenuPicker>& picker;
    Mut<community::MenuCommunity>& view;
    Mut<MenuScreen>& page;
    Mut<RaceChoice>& choice;
    Mut<course::PendingCourse>& pending;
    PlayedCommunityTrack& played;
    online::Online* online;
};

/// The fourth of the title menu's chained systems: takes the community actions out of the queue and carries them
/// out, takes every key press while the search field has the focus, and keeps the picker's view in step with the
/// connection.
void community_input(UiActions& actions, Keyboard& keys, MessageReader<KeyboardInput> typed, Mut<MenuPicker> picker,
                     Mut<community::MenuCommunity> view, Mut<CommunitySearch> search, Mut<MenuScreen> page,
                     Mut<RaceChoice> choice, Mut<course::PendingCourse> pending, PlayedCommunityTrack& played,
                     online::Online* online, const RealClock* clock, std::optional<Mut<Assets<Image>>> images,
                     Query<Mut<Text>, With<editor::SearchText>> fields);

} // namespace halvoria::menu
