#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/image.hpp"

#include <array>
#include <cstdint>
#include <string_view>

// The interface's pictures: textures of the game data by FileDataID, and files of the web host by path.
namespace halvoria {

/// Resource: the title logo, for the menu.
struct TitleLogo {
    Handle<Image> image;
};

inline constexpr std::string_view cursor_texture_path = "interface/cursor/point.blp";

/// The skin takes the top left 80 x 22 pixels of the first, and the whole of the second.
inline constexpr std::uint32_t button_skin_texture = 130828;
inline constexpr std::uint32_t ornament_skin_texture = 136783;

inline constexpr std::string_view key_art_path = "art/peaks-wide.jpg";
/// Behind the loading screen, where its own picture cannot be had.
inline constexpr std::uint32_t loading_art_texture = 7377860;
inline constexpr std::uint32_t title_cover_texture = 7266211;
inline constexpr std::uint32_t highland_art_texture = 343003;
inline constexpr std::uint32_t dusk_art_texture = 7385003;

/// A picture on the menu's cards: "shots/<name>.jpg" of the web host or, failing that, a texture.
struct MenuPicture {
    std::string_view name;
    std::uint32_t fallback_texture = 0;
};

/// The first six are the sites', in the order of `SiteId`.
inline constexpr std::array<MenuPicture, 10> menu_pictures{{
    {"fennhalde", highland_art_texture},
    {"kristallsee", loading_art_texture},
    {"sulfuron", dusk_art_texture},
    {"dirazud", dusk_art_texture},
    {"kueste", dusk_art_texture},
    {"himmelsleiter", loading_art_texture},
    {"wettkampf", highland_art_texture},
    {"solo", loading_art_texture},
    {"endlos", loading_art_texture},
    {"closing", title_cover_texture},
}};

struct BadgeTextures {
    std::uint32_t large = 0;
    std::uint32_t small = 0;
};

/// By rank index.
inline constexpr std::array<BadgeTextures, 7> badge_textures{{
    {2023043, 2023044},
    {2023045, 2023046},
    {2023047, 2023048},
    {2023049, 2023050},
    {2023051, 2023052},
    {2023053, 2023054},
    {2023055, 2023056},
}};

} // namespace halvoria
