/*
 * Loads the interface's pictures from an installation and stores them as image assets in `UiSkin`.
 * `load_ui_skin` does this at most once per skin; a texture that cannot be read is logged and its
 * part of the skin left as it was.
 */
#include "ui/skin.hpp"

#include "ui/art_files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"

#include <algorithm>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::ui::widgets"};

} // namespace

std::optional<Image> load_ui_texture(const render::Install& install, std::uint32_t file) {
    auto image = render::load_texture_image(install.storage(), install.texture_cache, file);
    if (!image) {
        logger.warn("interface texture {}: {}", file, image.error().text());
        return std::nullopt;
    }
    return *std::move(image);
}

std::optional<Image> top_left_corner(const Image& picture, UVec2 size) {
    constexpr std::size_t pixel_bytes = 4;
    if (picture.format != PixelFormat::Rgba8 || picture.width < size.x || picture.height < size.y) return std::nullopt;
    const std::size_t row_bytes = std::size_t{size.x} * pixel_bytes;
    const std::size_t source_row_bytes = std::size_t{picture.width} * pixel_bytes;
    // The last row needs only its own part, not a full source row: a corner of 3 by 2 from a
    // picture 8 wide needs 1 * 32 + 12 = 44 bytes.
    if (picture.pixels.size() < (size.y - 1) * source_row_bytes + row_bytes) return std::nullopt;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(row_bytes * size.y);
    for (std::size_t row = 0; row < size.y; ++row) {
        const auto start = picture.pixels.begin() + static_cast<std::ptrdiff_t>(row * source_row_bytes);
        pixels.insert(pixels.end(), start, start + static_cast<std::ptrdiff_t>(row_bytes));
    }
    return Image::rgba8(size.x, size.y, std::move(pixels), picture.color_space);
}

void load_ui_skin(const render::Install* install, UiSkin& skin, Mut<Assets<Image>> images) {
    if (!install || skin.loaded) return;
    // Set before loading, so a failed texture is not tried again, with a new warning, on each
    // call.
    skin.loaded = true;
    if (const auto texture = load_ui_texture(*install, button_skin_texture)) {
        // The button's picture is only a corner of its texture, copied out; the ornament below
        // takes its texture whole.
        if (auto corner = top_left_corner(*texture, button_skin_size))
            skin.button = images.edit().add(*std::move(corner));
    }
    if (auto texture = load_ui_texture(*install, ornament_skin_texture))
        skin.ornament = images.edit().add(*std::move(texture));
}

} // namespace halvoria
