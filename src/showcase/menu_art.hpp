// The menu's pictures of sites and modes, and those of the weekly towers, fetched in the background.
#pragma once

#include "base/prelude.hpp"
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

/// A picture of the web host, and the game texture shown when it cannot be had.
struct ArtPicture {
    std::string_view name;
    std::uint32_t fallback_texture = 0;
};

/// The pictures of the menu's cards; each name is also its file's.
inline constexpr std::array<ArtPicture, 10> menu_pictures{{
    {"fennhalde", 343003},
    {"kristallsee", 7377860},
    {"sulfuron", 7385003},
    {"dirazud", 7385003},
    {"kueste", 7385003},
    {"himmelsleiter", 7377860},
    {"wettkampf", 343003},
    {"solo", 7377860},
    {"endlos", 7377860},
    {"closing", 7266211},
}};

using NamedPictures = std::vector<std::pair<std::string, std::optional<Image>>>;

/// Resource: the menu's pictures by name, loaded once the game data are open.
struct MenuArt {
    HashMap<std::string, Handle<Image>> pictures;
    Task<NamedPictures> task;
    bool started = false;
};

/// Resource: the weekly tower pictures of last, this and next week.
struct WeekArt {
    std::array<Handle<Image>, 3> slots{};
    Task<std::array<std::optional<Image>, 3>> task;
    bool started = false;
};

/// The web host's path of a picture.
std::string art_path(std::string_view name);

/// A picture from the web host or its cache, else the game texture; nothing when neither can be had. Blocks.
std::optional<Image> load_picture(const render::Install& install, ArtPicture picture);

/// All menu pictures, in table order. Blocks.
NamedPictures menu_art_task(const render::Install& install);

/// The picture of each week's site, for the weeks before, of and after `week`. Blocks.
std::array<std::optional<Image>, 3> week_art_task(const render::Install& install, std::uint64_t week);

/// The week of a card: `week` moved by the card's offset from this week, never before the first.
std::uint64_t card_week(std::uint64_t week, std::size_t slot);

/// System: starts loading the menu pictures once the game data are open, and takes them in when they are there.
void load_menu_art(const render::Install* install, MenuArt& art, Mut<Assets<Image>> images);

} // namespace halvoria
