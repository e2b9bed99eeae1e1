/*
 * Decodes BLP2 textures. `decode_gpu` parses the header and then fetches one level after another
 * through `read_level`; `decode_rgba` runs it and expands any compressed blocks. The header's
 * compression picks the path: palettised and BGRA levels become RGBA8 on reading, while block
 * levels are copied out unchanged. The first error ends the decoding, and no partial image is
 * returned.
 */
#include "veldra-formats/blp/blp.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/record.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

namespace veldra::formats {
namespace {

constexpr std::size_t pixel_size = 4;
constexpr std::size_t palette_size = 256 * pixel_size;

template <class T>
using Decoded = std::expected<T, BlpError>;

std::unexpected<BlpError> failure(decltype(BlpError::kind) kind) {
    return std::unexpected(BlpError{kind});
}

// Has one overload for each kind of error, so `std::visit` does not compile if a kind is added to
// the variant without a text.
struct Describe {
    std::string operator()(BlpError::BadMagic /*error*/) const { return "not a BLP2 file (bad magic)"; }
    std::string operator()(BlpError::ShortPalette /*error*/) const { return "BLP color map shorter than 256 entries"; }
    std::string operator()(BlpError::Truncated error) const { return fmt::format("truncated BLP: {}", error.what); }
    std::string operator()(BlpError::UnknownCompression error) const {
        return fmt::format("unknown BLP compression {}", error.compression);
    }
    std::string operator()(BlpError::MipOutOfBounds error) const {
        return fmt::format("BLP mip level {} out of bounds", error.level);
    }
    std::string operator()(BlpError::TooLarge error) const {
        return fmt::format("BLP dimensions {}x{} exceed the {} sanity cap", error.width, error.height,
                           BlpHeader::max_side);
    }
};

// Names the format that `read_level` delivers, hence RGBA8 for levels that it converts. An unknown
// compression gets RGBA8 here too, but `read_level` then rejects it.
BlpGpuFormat stored_format(const BlpHeader& header) {
    if (header.compression != BlpHeader::dxt) return BlpGpuFormat::Rgba8;
    if (header.alpha_type == BlpHeader::alpha_bc2) return BlpGpuFormat::Bc2;
    return header.alpha_type == BlpHeader::alpha_bc3 ? BlpGpuFormat::Bc3 : BlpGpuFormat::Bc1;
}

// Small depths are packed from the lowest bits up: at depth 4, pixel 5 is the high half of byte 2.
// A depth other than 8, 4 or 1 means opaque.
std::uint8_t palettised_alpha(ByteView alpha, std::uint32_t depth, std::size_t pixel) {
    switch (depth) {
    case 8: return pixel < alpha.size() ? alpha[pixel] : 255;
    case 4: return static_cast<std::uint8_t>((Record(alpha).u8(pixel / 2) >> (pixel % 2 * 4) & 0xF) * 17);
    case 1: return (Record(alpha).u8(pixel / 8) >> (pixel % 8) & 1) != 0 ? 255 : 0;
    default: return 255;
    }
}

Decoded<Bytes> decode_palettised(const BlpHeader& header, ByteView level, std::size_t pixel_count) {
    // Only the indices are required here; alpha values may be missing, and at depth 8 those pixels
    // become opaque.
    if (level.size() < pixel_count) return failure(BlpError::Truncated{"raw1 indices"});
    const ByteView alpha = level.subspan(pixel_count);
    Bytes rgba(pixel_count * pixel_size);
    for (std::size_t pixel = 0; pixel < pixel_count; ++pixel) {
        // An index is at most 255, so its entry ends within the 1024 palette bytes that
        // `BlpHeader::parse` insists on. The reversed copy turns blue, green, red into red, green,
        // blue.
        const ByteView bgr = ByteView(header.palette).subspan(level[pixel] * pixel_size, 3);
        std::ranges::reverse_copy(bgr, &rgba[pixel * pixel_size]);
        rgba[pixel * pixel_size + 3] = palettised_alpha(alpha, header.alpha_depth, pixel);
    }
    return rgba;
}

Decoded<Bytes> decode_bgra(ByteView level, std::size_t pixel_count) {
    const auto pixels = slice(level, 0, pixel_count * pixel_size);
    if (!pixels) return failure(BlpError::Truncated{"raw3 pixels"});
    Bytes rgba = to_bytes(*pixels);
    for (std::size_t red = 0; red < rgba.size(); red += pixel_size)
        std::swap(rgba[red], rgba[red + 2]);
    return rgba;
}

/// Files understate the size of their smallest levels, so the blocks are taken by what the level needs.
Bytes copy_blocks(ByteView from_level_on, std::size_t needed) {
    Bytes blocks(needed);
    std::copy_n(from_level_on.begin(), std::min(needed, from_level_on.size()), blocks.begin());
    return blocks;
}

Decoded<Bytes> read_level(ByteView file, const BlpHeader& header, std::uint32_t level, const BlpMip& mip) {
    // For compressed blocks this slice serves only as a bounds check; it also keeps the `subspan`
    // below from starting past the end of the file.
    const auto data = slice(file, header.mip_offsets[level], header.mip_sizes[level]);
    if (!data) return failure(BlpError::MipOutOfBounds{level});
    const std::size_t pixel_count = std::size_t{mip.width} * mip.height;
    switch (header.compression) {
    case BlpHeader::palettised: return decode_palettised(header, *data, pixel_count);
    case BlpHeader::bgra: return decode_bgra(*data, pixel_count);
    case BlpHeader::dxt:
        return copy_blocks(file.subspan(header.mip_offsets[level]),
                           level_byte_size(stored_format(header), mip.width, mip.height));
    default: return failure(BlpError::UnknownCompression{header.compression});
    }
}

} // namespace

std::string BlpError::text() const {
    return std::visit(Describe{}, kind);
}

Decoded<BlpHeader> BlpHeader::parse(ByteView bytes) {
    // The size is tested along with the magic because the reads below use fixed offsets, the last
    // table ending at 84 + 16 * 4 = 148.
    if (bytes.size() < stored_size || !text_of(bytes).starts_with("BLP2")) return failure(BlpError::BadMagic{});

    const Record record(bytes);
    BlpHeader header;
    header.compression = record.u8(8);
    header.alpha_depth = record.u8(9);
    header.alpha_type = record.u8(10);
    header.width = record.u32(12);
    header.height = record.u32(16);
    header.mip_offsets = record.get<std::array<std::uint32_t, max_levels>>(20);
    header.mip_sizes = record.get<std::array<std::uint32_t, max_levels>>(84);

    const std::uint32_t longest_side = std::max({header.width, header.height, 1u});
    if (longest_side > max_side) return failure(BlpError::TooLarge{header.width, header.height});
    // A chain halves the longest side down to 1, so 256 gives 9 levels and the cap of 8192 gives
    // 14, which fits the 16 table entries. The 1 in the maximum above gives a 0x0 texture a length
    // of one.
    if (record.u8(11) != 0) header.mip_count = static_cast<std::uint32_t>(std::bit_width(longest_side));

    if (header.compression == palettised) {
        const auto palette = slice(bytes, stored_size, palette_size);
        if (!palette) return failure(BlpError::ShortPalette{});
        header.palette = to_bytes(*palette);
    }
    return header;
}

Decoded<BlpImage> BlpImage::decode_gpu(ByteView bytes) {
    VELDRA_TRY(const auto header, BlpHeader::parse(bytes));

    BlpImage image{{}, header.mip_count, header.width, header.height, stored_format(header)};
    // A texture without mips has a count of 0 but still has its one level to read.
    const auto levels = std::clamp<std::uint32_t>(header.mip_count, 1, BlpHeader::max_levels);
    for (std::uint32_t level = 0; level < levels; ++level) {
        // An empty table entry ends the chain early. Level 0 is exempt, since an image has at
        // least one level.
        if (level > 0 && (header.mip_offsets[level] == 0 || header.mip_sizes[level] == 0)) break;
        // Sides halve but stop at 1: 8x2 is followed by 4x1, 2x1 and 1x1.
        BlpMip mip{{}, std::max(image.width >> level, 1u), std::max(image.height >> level, 1u)};
        VELDRA_TRY(auto data, read_level(bytes, header, level, mip));
        mip.data = std::move(data);
        image.mips.push_back(std::move(mip));
    }
    return image;
}

Decoded<BlpImage> BlpImage::decode_rgba(ByteView bytes) {
    auto image = decode_gpu(bytes);
    if (!image || image->format == BlpGpuFormat::Rgba8) return image;
    for (BlpMip& mip : image->mips)
        mip.data = decode_bc(image->format, mip.width, mip.height, mip.data);
    // Changed only after the loop, which still needs the stored format for each level.
    image->format = BlpGpuFormat::Rgba8;
    return image;
}

} // namespace veldra::formats
