// The title menu: the top bar, the page of `MenuScreen` and the picker of `MenuPicker`, built under `MenuRoot`
// and built again only when what it shows has changed.
#pragma once

#include "base/menu_state.hpp"
#include "base/settings.hpp"
#include "course/own_tracks.hpp"
#include "menu/menu_params.hpp"
#include "ui/kit.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/param.hpp"
#include "veldra-engine/ecs/query.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace halvoria {
struct TitleLogo;
struct TitleClips;
struct HeroStudio;
} // namespace halvoria

namespace halvoria::menu::community {
struct MenuCommunity;
}

namespace halvoria::update {
struct UpdateHandover;
}

namespace halvoria::menu {

/// Resource: the name to welcome the player by: that of the stored sign-in, if there is a valid one. It follows
/// signing in and out during the run.
struct Greeting {
    std::optional<std::string> name{};
};

/// What the title menu was last built from. Any difference builds it anew.
struct MenuSignature {
    Entity root{};
    std::uint64_t picker_first = 0;
    std::uint32_t picker_second = 0;
    std::uint64_t own_count = 0;
    std::uint64_t mode_and_page = 0;
    std::uint32_t flags = 0;
    MenuPicker::Kind picker = MenuPicker::None;
    std::uint8_t slot = 0;
    MenuScreen page = MenuScreen::Modes;
    std::uint32_t language = 0;
    /// The welcome line's name, which follows signing in and out.
    std::optional<std::string> greeting{};

    bool operator==(const MenuSignature&) const = default;
};

struct SignatureInputs {
    Entity root{};
    MenuScreen page = MenuScreen::Modes;
    MenuPicker picker{};
    const RaceChoice& choice;
    const Settings& settings;
    const online::Online* online = nullptr;
    std::span<const course::OwnTrack> own_tracks{};
    const profile::ProfileView* view = nullptr;
    const lobby::LobbyBrowse* browse = nullptr;
    /// Of the community panel's content.
    std::uint32_t community_changes = 0;
    std::uint32_t language = 0;
    /// Heroes whose portrait the studio has taken; the hero picker shows each as it comes.
    std::size_t portraits = 0;
    std::optional<std::string> greeting{};
};

MenuSignature menu_signature(const SignatureInputs& inputs);

/// The text of a mode's name, as the mode cards and the breadcrumb show it.
std::string mode_name(Mode mode);

/// Builds the whole menu under `root` from scratch.
void build_menu(UiBuilder root, const MenuParams& menu);

/// What the title menu is built from, as the system finds it.
struct MenuSources {
    const MenuScreen& page;
    const MenuPicker& picker;
    const halvoria::profile::Profile& profile;
    const RaceChoice& choice;
    const Settings& settings;
    const online::Online* online;
    const TitleClips* film;
    const TitleLogo* logo;
    const Greeting* greeting;
    const PadNav* pad;
    const profile::ProfileView* view;
    const lobby::LobbyBrowse* browse;
    community::MenuCommunity* community;
    const Assets<Image>* images;
    const combat::AbilityList* book;
    const combat::Spells* spells;
    const HeroStudio* studio;
    const update::UpdateHandover* handover;

    using Params =
        SystemParams<const MenuScreen&, const MenuPicker&, const halvoria::profile::Profile&, const RaceChoice&,
                     const Settings&, const online::Online*, const TitleClips*, const TitleLogo*, const Greeting*,
                     const PadNav*, const profile::ProfileView*, const lobby::LobbyBrowse*, community::MenuCommunity*,
                     const Assets<Image>*, const combat::AbilityList*, const combat::Spells*, const HeroStudio*,
                     const update::UpdateHandover*>;
};

/// System: builds the title menu when its signature changes.
void main_menu(Query<Entity, With<MenuRoot>> roots, MenuSources sources, const course::OwnTrackFiles& own_track_files,
               Commands commands, Local<std::optional<MenuSignature>> built);

} // namespace halvoria::menu
