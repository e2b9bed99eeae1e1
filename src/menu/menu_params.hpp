// What the title menu is built from. The main menu gathers it once per rebuild and hands it to every page and
// picker that it builds.
#pragma once

#include "base/menu_state.hpp"
#include "base/own_track.hpp"
#include "base/race_choice.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace veldra {
struct Image;
}

namespace halvoria {
struct Settings;
struct TitleClips;
struct PadNav;
struct HeroStudio;
} // namespace halvoria

namespace halvoria::profile {
struct Profile;
struct ListedBoard;
} // namespace halvoria::profile

namespace halvoria::online {
struct Online;
}

namespace halvoria::combat {
struct AbilityList;
struct Spells;
} // namespace halvoria::combat

namespace halvoria::menu::profile {
struct ProfileView;
}

namespace halvoria::menu::lobby {
struct LobbyBrowse;
}

namespace halvoria::menu::community {
struct MenuCommunity;
}

namespace halvoria::menu {

struct MenuParams {
    MenuScreen page = MenuScreen::Modes;
    MenuPicker picker{};
    const halvoria::profile::Profile& profile;
    const RaceChoice& choice;
    const Settings& settings;
    /// The player's own tracks, by name.
    std::span<const course::OwnTrack> own_tracks;
    /// The running week number of the weekly tower.
    std::uint64_t week = 0;
    const online::Online* online = nullptr;
    const TitleClips* film = nullptr;
    const menu::profile::ProfileView* view = nullptr;
    /// The world boards that the profile's best-times page offers, in their order.
    std::span<const halvoria::profile::ListedBoard> boards{};
    const lobby::LobbyBrowse* browse = nullptr;
    /// The community picker's view; the track browser asks through it for the site pictures it lacks.
    community::MenuCommunity* community = nullptr;
    const Assets<Image>* images = nullptr;
    /// The device in use, for the key labels.
    const PadNav* pad = nullptr;
    /// The abilities, and the names and icons of their spells, for the pickers.
    const combat::AbilityList* book = nullptr;
    const combat::Spells* spells = nullptr;
    /// The hero showcase's pictures, once it runs.
    const HeroStudio* hero_studio = nullptr;
    /// The shown hero's studio picture.
    Handle<Image> studio{};
    Handle<Image> logo{};
    /// A freshly placed release's own notes, which the news and patch notes show in its first starts.
    std::span<const std::string> release_notes{};
    /// The name of the stored sign-in, to welcome the player by.
    std::optional<std::string> greeting{};
};

} // namespace halvoria::menu
