#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-formats/blp/block_compression.hpp"
#include "veldra-render/models/load_error.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

// Everything here is safe from any thread.

namespace veldra::render {

using TexelFormat = formats::BlpGpuFormat;

/// The folder of the decoded-texture cache, if there is one: `Install::texture_cache`.
using TextureCacheFolder = std::optional<std::filesystem::path>;

/// A texture's mip chain in memory.
struct DecodedTexture {
    /// Largest first.
    std::vector<Bytes> levels;
    /// The FileDataID it came from; 0 for one that was painted here, which models never share.
    std::uint32_t file = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// Repeat instead of clamping to the edge. The loaders leave both clear.
    bool wrap_u = false;
    bool wrap_v = false;
    TexelFormat format = TexelFormat::Rgba8;

    UVec2 level_size(std::size_t level) const;
};

/// Texels. `texture_to_image` drops the mip levels that are wider or taller.
inline std::atomic<std::uint32_t> max_texture_size = std::numeric_limits<std::uint32_t>::max();

/// Whether the device takes BC1 to BC3. If not, `texture_to_image` expands them.
inline std::atomic<bool> bc_textures_supported = true;

/// Always RGBA8. Decoded once per build, and read from the cache folder after that.
Loaded<DecodedTexture> load_blp_cached(const casc::CascStorage& storage, const TextureCacheFolder& cache,
                                       std::uint32_t file);

/// Keeps block compression wherever the GPU can take the blocks as they are.
Loaded<DecodedTexture> load_texture_keep_compressed(const casc::CascStorage& storage, const TextureCacheFolder& cache,
                                                    std::uint32_t file);

/// `load_blp_cached`, as an image.
Loaded<Image> load_texture_image(const casc::CascStorage& storage, const TextureCacheFolder& cache, std::uint32_t file);

/// An sRGB image with a trilinear, anisotropic sampler, within the two limits above.
Image texture_to_image(const DecodedTexture& texture);

/// A texture already made into its image, with what the image is shared by. Loading tasks make these, so that the
/// main thread only hands the pixels over: copying them there held a frame for milliseconds per texture.
struct TextureImage {
    /// As `DecodedTexture::file`.
    std::uint32_t file = 0;
    bool wrap_u = false;
    bool wrap_v = false;
    Image image;
};

/// `texture_to_image`, with the texture's file and wrapping.
TextureImage texture_image(const DecodedTexture& texture);

} // namespace veldra::render
