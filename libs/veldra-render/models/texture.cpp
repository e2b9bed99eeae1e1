/*
 * Turns BLP files into decoded textures and those into images with a full set of levels in one
 * pixel buffer. A load either decodes to RGBA, going through a disk cache, or keeps the file's
 * block compression for the GPU and falls back to the RGBA path when the size does not allow it.
 * Conversion then drops levels over the size limit and expands compressed ones where the device
 * cannot take them. It reads the process-wide limit and support flag at each call, so both must be
 * set before images are made.
 */
#include "veldra-render/models/texture.hpp"

#include "veldra-base/try.hpp"
#include "veldra-casc/cache.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-formats/blp/blp.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace veldra::render {
namespace {

using formats::BlpHeader;
using formats::BlpImage;

constexpr std::string_view cache_kind = "textures";
constexpr std::uint8_t texture_anisotropy = 16;

/// Whether a size is made of whole 4x4 blocks, as the top level of a compressed image must be.
bool is_whole_blocks(UVec2 size) {
    return size.x % 4 == 0 && size.y % 4 == 0;
}

// The entry is three 32-bit numbers (width, height, level count) followed by the levels, largest
// first. Neither format nor level sizes are stored: the reader takes RGBA for granted and works
// the sizes out, so only RGBA textures may be written.
Bytes write_cache_entry(const DecodedTexture& texture) {
    ByteWriter entry;
    entry.u32(texture.width).u32(texture.height).u32(static_cast<std::uint32_t>(texture.levels.size()));
    for (const Bytes& level : texture.levels) {
        entry.bytes(level);
    }
    return entry.take();
}

std::optional<DecodedTexture> read_cache_entry(ByteView bytes, std::uint32_t file) {
    ByteReader entry(bytes);
    // Members in a braced initializer are evaluated in order, so width is read before height, as
    // written.
    DecodedTexture texture{.file = file, .width = entry.u32(), .height = entry.u32()};
    const std::uint32_t level_count = entry.u32();
    // Count and sides are checked before they are used to size any read, so a damaged header
    // cannot ask for huge levels.
    if (level_count == 0 || level_count > BlpHeader::max_levels) return std::nullopt;
    if (std::max(texture.width, texture.height) > BlpHeader::max_side) return std::nullopt;

    for (std::uint32_t level = 0; level < level_count; ++level) {
        const UVec2 size = texture.level_size(level);
        texture.levels.push_back(to_bytes(entry.bytes(formats::level_byte_size(TexelFormat::Rgba8, size.x, size.y))));
    }
    // Short reads are caught here once for the whole entry. Bytes left over also refuse it, since
    // they mean the header does not match the data.
    if (entry.failed() || !entry.at_end()) return std::nullopt;
    return texture;
}

// The caller picks the decoder, and with it whether levels come out as RGBA or in the file's own
// format. Decoding errors are prefixed with the file's label.
Loaded<DecodedTexture> read_blp(const casc::CascStorage& storage, std::uint32_t file,
                                std::expected<BlpImage, formats::BlpError> (*decode)(ByteView)) {
    const std::string what = file_label(storage, file);
    VELDRA_TRY(const Bytes bytes, read_game_file(storage, file, what));
    auto image = decode(bytes);
    if (!image) return load_failure(fmt::format("{}: {}", what, image.error().text()));

    DecodedTexture texture{.file = file, .width = image->width, .height = image->height, .format = image->format};
    for (formats::BlpMip& mip : image->mips) {
        texture.levels.push_back(std::move(mip.data));
    }
    return texture;
}

// Returns the first level whose longer side is within the limit, or the last one reachable. The
// final level is never passed, so a texture with one level keeps it whatever its size.
std::size_t first_level_within(const DecodedTexture& texture, std::uint32_t limit) {
    std::size_t level = 0;
    for (; level + 1 < texture.levels.size(); ++level) {
        const UVec2 size = texture.level_size(level);
        if (std::max(size.x, size.y) <= limit) break;
        // The next level would become the top of the image, so a compressed chain stops before a
        // size that is not whole blocks, even if still over the limit: 1000 may go to 500, but not
        // on to 250.
        if (texture.format != TexelFormat::Rgba8 && !is_whole_blocks(texture.level_size(level + 1))) break;
    }
    return level;
}

PixelFormat pixel_format(TexelFormat format) {
    switch (format) {
    case TexelFormat::Bc1: return PixelFormat::Bc1;
    case TexelFormat::Bc2: return PixelFormat::Bc2;
    case TexelFormat::Bc3: return PixelFormat::Bc3;
    case TexelFormat::Rgba8: break;
    }
    // Reached by Rgba8, which breaks out of the switch so that every path returns a value.
    return PixelFormat::Rgba8;
}

AddressMode address_mode(bool wraps) {
    return wraps ? AddressMode::Repeat : AddressMode::ClampToEdge;
}

} // namespace

UVec2 DecodedTexture::level_size(std::size_t level) const {
    // Each level halves and rounds down, and no side falls below 1: 8x2 gives 4x1, 2x1, 1x1. The
    // level must be under 32 for the shift to be defined.
    return {std::max(width >> level, 1u), std::max(height >> level, 1u)};
}

Loaded<DecodedTexture> load_blp_cached(const casc::CascStorage& storage, const TextureCacheFolder& cache,
                                       std::uint32_t file) {
    const std::string name = fmt::format("{}.rgba", file);
    // A recording of file use must see every texture being read.
    if (cache && !storage.is_recording()) {
        const std::optional<Bytes> entry = casc::DiskCache(*cache).read(cache_kind, name);
        // A missing entry and a refused one both fall through to decoding, which then overwrites
        // the entry.
        if (auto texture = entry ? read_cache_entry(*entry, file) : std::nullopt) return *std::move(texture);
    }
    Loaded<DecodedTexture> texture = read_blp(storage, file, BlpImage::decode_rgba);
    // Only a successful decode is written, so failures are tried again next time. Writing goes on
    // during a recording; only reading the cache is skipped.
    if (texture && cache) casc::DiskCache(*cache).write(cache_kind, name, write_cache_entry(*texture));
    return texture;
}

Loaded<DecodedTexture> load_texture_keep_compressed(const casc::CascStorage& storage, const TextureCacheFolder& cache,
                                                    std::uint32_t file) {
    Loaded<DecodedTexture> texture = read_blp(storage, file, BlpImage::decode_gpu);
    // A compressed texture whose top level is not whole blocks, such as 6x6, cannot be uploaded as
    // it is, so it is loaded again as RGBA. Only this fallback touches the cache, and a failed
    // read is returned unchanged.
    if (texture && texture->format != TexelFormat::Rgba8 && !is_whole_blocks(texture->level_size(0))) {
        return load_blp_cached(storage, cache, file);
    }
    return texture;
}

Loaded<Image> load_texture_image(const casc::CascStorage& storage, const TextureCacheFolder& cache,
                                 std::uint32_t file) {
    VELDRA_TRY(const DecodedTexture texture, load_blp_cached(storage, cache, file));
    return texture_to_image(texture);
}

TextureImage texture_image(const DecodedTexture& texture) {
    // The file id and wrapping travel with the image because sharing depends on them: one file
    // with two wrappings needs two images.
    return {texture.file, texture.wrap_u, texture.wrap_v, texture_to_image(texture)};
}

Image texture_to_image(const DecodedTexture& texture) {
    const std::size_t first = first_level_within(texture, max_texture_size);
    const bool expands = texture.format != TexelFormat::Rgba8 && !bc_textures_supported;
    const UVec2 size = texture.level_size(first);
    // Width, height and level count are those of the first level kept, not of the source texture.
    Image image{.width = size.x,
                .height = size.y,
                .format = expands ? PixelFormat::Rgba8 : pixel_format(texture.format),
                .mip_count = static_cast<std::uint32_t>(texture.levels.size() - first),
                .sampler = {.address_u = address_mode(texture.wrap_u),
                            .address_v = address_mode(texture.wrap_v),
                            .anisotropy = texture_anisotropy}};

    // Needs the size and format set above. The offset past the last level is the total byte size,
    // so the appends below need not reallocate.
    image.pixels.reserve(image.mip_offset(image.mip_count));
    const auto append = [&](const Bytes& level) {
        image.pixels.insert(image.pixels.end(), level.begin(), level.end());
    };
    for (std::size_t level = first; level < texture.levels.size(); ++level) {
        if (expands) {
            const UVec2 level_size = texture.level_size(level);
            // Each level is expanded at its own size, since levels below 4x4 still take up a whole
            // block in the compressed data.
            append(formats::decode_bc(texture.format, level_size.x, level_size.y, texture.levels[level]));
        } else {
            append(texture.levels[level]);
        }
    }
    return image;
}

} // namespace veldra::render
