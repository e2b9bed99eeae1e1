#pragma once

#include "veldra-data/character.hpp"
#include "veldra-render/models/model_options.hpp"
#include "veldra-render/models/texture.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace veldra::render {

/// How a texture layer combines with what lies under it, as the client's tables number it.
/// Higher numbers blend like `Alpha`.
enum class LayerBlend : std::uint32_t { None, Replace, Alpha, Add, Multiply, Multiply2x, Overlay, Screen, HardLight };

/// An RGBA8 picture that is being painted. It starts as transparent black.
struct Composite {
    explicit Composite(UVec2 size_in_pixels) : size(size_in_pixels), pixels(std::size_t{4} * size.x * size.y) {}

    UVec2 size;
    Bytes pixels;
};

/// What a character's textures are painted from, as FileDataIDs.
struct CharacterPaint {
    /// By texture target.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> materials{};
    /// By section type; later ones cover earlier ones.
    std::vector<std::pair<std::int32_t, std::uint32_t>> item_sections{};
    std::optional<std::uint32_t> cape{};
};

/// Stretches an RGBA8 texture over a rectangle of the picture. What reaches past the picture is cut off.
void blit_texture(Composite& picture, const DecodedTexture& texture, const data::TextureSection& area,
                  LayerBlend blend);

/// The picture with all its mip levels.
DecodedTexture build_mip_chain(Composite picture);

/// Paints a character's textures. One that cannot be loaded is left out, with a warning that begins with `name`.
TextureOverrides compose_character_textures(const casc::CascStorage& storage, const TextureCacheFolder& cache,
                                            const data::ChrModelInfo& layout, const CharacterPaint& paint,
                                            std::string_view name);

} // namespace veldra::render
