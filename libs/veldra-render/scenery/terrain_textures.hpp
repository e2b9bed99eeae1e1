#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-render/models/texture.hpp"

#include <optional>
#include <utility>

// Everything here is safe from any thread.

namespace veldra::render {

/// The FileDataIDs of a ground layer's colour and height textures.
using LayerFiles = std::pair<std::uint32_t, std::uint32_t>;

/// Ground layers whose colour and height are one texture, by the files they came from.
using LayerTextures = HashMap<LayerFiles, DecodedTexture>;

/// The texels of `colour` with the alpha of `height`, so that one sample gives both. Compressed blocks are joined block
/// by block. Nothing where the two differ in size or mip levels, or where their formats cannot be joined without
/// changing a texel: the caller then keeps both.
std::optional<DecodedTexture> with_height_in_alpha(const DecodedTexture& colour, const DecodedTexture& height);

} // namespace veldra::render
