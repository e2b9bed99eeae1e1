// The menu's pictures of sites and modes, and those of the weekly towers, fetched in the background.
#pragma once

#include "base/prelude.hpp"
#include "ui/art_files.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldra::render {
struct Install;
}

namespace halvoria {

struct TitleCoverState;

/// The menu's pictures as they are loaded: each picture once, however many names show it.
struct LoadedArt {
    std::vector<Image> pictures;
    /// Each name that has a picture, with the index of that picture.
    std::vector<std::pair<std::string, std::size_t>> names;
    /// The names that fall back to the title cover's texture: they show the cover's own picture rather than a second
    /// copy of it.
    std::vector<std::string> cover_names;
};

/// Resource: the menu's pictures by name, loaded once the game data are open. Names may share a picture.
struct MenuArt {
    HashMap<std::string, Handle<Image>> pictures;
    Task<LoadedArt> task;
    bool started = false;
    /// Names that show the title cover's picture once the cover has loaded it.
    std::vector<std::string> awaiting_cover;
};

/// Resource: the weekly tower pictures of last, this and next week, which are their sites' pictures of `MenuArt`.
struct WeekArt {
    std::array<Handle<Image>, 3> slots{};
    /// The slots were taken from a loaded `MenuArt`.
    bool started = false;
};

/// The web host's path of a picture.
std::string art_path(std::string_view name);

/// All menu pictures, each from the web host or its cache, else from its game texture; a name that has neither is
/// left out. The title cover's texture is not loaded here: the names that fall back to it are listed instead. Blocks.
LoadedArt menu_art_task(const render::Install& install);

/// The week of a card: `week` moved by the card's offset from this week, never before the first.
std::uint64_t card_week(std::uint64_t week, std::size_t slot);

/// System: starts loading the menu pictures once the game data are open, and takes them in when they are there; the
/// names that fall back to the title cover's texture take the cover's picture once it is there, or none if it failed.
void load_menu_art(const render::Install* install, const TitleCoverState* cover, MenuArt& art,
                   Mut<Assets<Image>> images);

} // namespace halvoria
