// Pictures of the game data that the interface draws with.
#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/render/image.hpp"

#include <cstdint>
#include <optional>

namespace veldra::render {
struct Install;
}

namespace halvoria {

/// Resource: the skin of buttons and ornaments, loaded once the game data are open.
struct UiSkin {
    /// The corner of the button texture.
    std::optional<Handle<Image>> button{};
    std::optional<Handle<Image>> ornament{};
    /// Tried; a texture that failed is not tried again.
    bool loaded = false;
};

inline constexpr UVec2 button_skin_size{80, 22};

/// A texture of the game data as a picture. A failure is logged, and gives nothing.
std::optional<Image> load_ui_texture(const render::Install& install, std::uint32_t file);

/// The top left `size` of an RGBA picture; nothing when it has fewer pixels.
std::optional<Image> top_left_corner(const Image& picture, UVec2 size);

/// System: fills `UiSkin` once the game data are open.
void load_ui_skin(const render::Install* install, UiSkin& skin, Mut<Assets<Image>> images);

} // namespace halvoria
