/*
 * Checks the texture decoder from two sides. A generated gradient is written in each listed
 * encoding and must come back within a tolerance, while files and blocks built by hand must give
 * exact pixels or an exact error text. `one_level` supplies the small files for the palette and
 * damage tests, which then overwrite single fields.
 */
#include "standin/writers/samples.hpp"
#include "veldra-formats/blp/blp.hpp"
#include "veldra-formats/tests/fixtures.hpp"

namespace veldra::formats {
namespace {

using standin::TextureEncoding;
using ::testing::ElementsAre;

/// `layout` is the compression, the alpha depth, the alpha type and the mip switch, from the low byte up.
Blank one_level(int layout, int width, int height, int offset, int size) {
    // The level offsets start at 20 and the sizes at 84, so a second level has its fields at 24
    // and 88. The file ends exactly where the first level does.
    return Blank(offset + size).text(0, "BLP2").at(8, layout, width, height, offset).at(84, size);
}

TEST(Blp, EveryEncodingComesBackWithinItsPrecision) {
    struct Case {
        TextureEncoding encoding;
        BlpGpuFormat format;
        int color_error, alpha_error;
    };
    // The alpha tolerances follow from the bit depth: one bit rounds to 0 or 255 and is at most
    // 127 off, four bits go in steps of 17 and are at most 8 off. A palette without alpha gets
    // 255, which accepts anything.
    const Case cases[] = {
        {TextureEncoding::Bc1, BlpGpuFormat::Bc1, 10, 127},
        {TextureEncoding::Bc2, BlpGpuFormat::Bc2, 10, 8},
        {TextureEncoding::Bc3, BlpGpuFormat::Bc3, 10, 2},
        {TextureEncoding::Palette, BlpGpuFormat::Rgba8, 6, 255},
        {TextureEncoding::PaletteAlpha1, BlpGpuFormat::Rgba8, 6, 127},
        {TextureEncoding::PaletteAlpha4, BlpGpuFormat::Rgba8, 6, 8},
        {TextureEncoding::PaletteAlpha8, BlpGpuFormat::Rgba8, 6, 0},
        {TextureEncoding::Bgra, BlpGpuFormat::Rgba8, 0, 0},
    };
    // Neither side is a multiple of 4, so the block formats have to handle partial blocks at the
    // edges. Halving 66x33 down to 1x1 takes the seven levels expected below.
    const RgbaImage original = standin::samples::gradient(66, 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.encoding));
        const Bytes file = standin::write_texture(original, {.encoding = c.encoding});
        EXPECT_EQ(BlpImage::decode_gpu(file).value().format, c.format);
        const BlpImage image = BlpImage::decode_rgba(file).value();
        ASSERT_EQ(image.mips.size(), 7u);
        EXPECT_EQ(image.mips.back().data.size(), 4u);
        const Bytes& pixels = image.mips[0].data;
        for (std::size_t byte = 0; byte < original.pixels.size(); ++byte) {
            const bool is_alpha = byte % 4 == 3;
            // `byte | 3` is the alpha byte of the same pixel: 5 | 3 = 7. Colour is not compared
            // where the decoded alpha is 0, because BC1's transparent entry is black whatever the
            // original was.
            if (is_alpha || pixels.at(byte | 3) != 0) {
                ASSERT_NEAR(pixels.at(byte), original.pixels[byte], is_alpha ? c.alpha_error : c.color_error) << byte;
            }
        }
    }
}

// The BC3 alpha indices are written in octal, as a digit is one 3-bit index, lowest first: 07621
// picks 1, 2, 6 and 7.
TEST(Blp, DecodesHandWrittenBlocks) {
    // Blue to red, in the order that gives BC1 a transparent entry; the first row shows entries 0 to 3.
    const Bytes colors = words(0x001F_u16, 0xF800_u16, 0xE4);
    EXPECT_THAT(decode_bc(BlpGpuFormat::Bc1, 4, 1, colors),
                ElementsAre(0, 0, 255, 255, 255, 0, 0, 255, 127, 0, 127, 255, 0, 0, 0, 0));
    // BC2 has no transparent entry, so the same colours now give two blends by thirds, 85, 0, 170
    // and 170, 0, 85. The alpha nibbles 0, 1, 2 and 15 are scaled by 17 to 0, 17, 34 and 255.
    EXPECT_THAT(decode_bc(BlpGpuFormat::Bc2, 4, 1, joined({words(0xF210, 0), colors})),
                ElementsAre(0, 0, 255, 0, 255, 0, 0, 17, 85, 0, 170, 34, 170, 0, 85, 255));
    // Alpha from 50 to 100 in five steps; entries 1, 2, 6 and 7. The missing colour half counts as black.
    EXPECT_THAT(decode_bc(BlpGpuFormat::Bc3, 4, 1, words(0x6432_u16, 07621_u16)),
                ElementsAre(0, 0, 0, 100, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 255));
}

TEST(Blp, ReadsAHandWrittenPalette) {
    // The palette's 256 four-byte entries run from 148 to 1172, and entry 1 is stored as blue,
    // green, red. At 1172 lie two indices of 1 and then the alpha byte 2, whose bits from the low
    // end make the first pixel transparent and the second opaque.
    const Bytes file = one_level(0x0101, 2, 1, 1172, 4).at(148 + 4, 0x112233).at(1172, 0x020101).bytes();
    EXPECT_THAT(BlpImage::decode_rgba(file).value().mips.at(0).data,
                ElementsAre(0x11, 0x22, 0x33, 0, 0x11, 0x22, 0x33, 255));
}

TEST(Blp, NamesWhatIsWrongWithADamagedFile) {
    // Several cases miss a limit by one: 147 bytes for a 148-byte header, 15 indices for 16
    // pixels, 63 bytes for 64. In the last, a second level with offset and size 0 ends the chain,
    // and one block where 8x8 pixels need four is accepted.
    const std::pair<Blank, std::string> cases[] = {
        {one_level(2, 4, 4, 147, 0), "not a BLP2 file (bad magic)"},
        {one_level(2, 8193, 4, 148, 0), "BLP dimensions 8193x4 exceed the 8192 sanity cap"},
        {one_level(1, 4, 4, 1000, 0), "BLP color map shorter than 256 entries"},
        {one_level(1, 4, 4, 1172, 15), "truncated BLP: raw1 indices"},
        {one_level(3, 4, 4, 148, 63), "truncated BLP: raw3 pixels"},
        {one_level(4, 4, 4, 148, 0), "unknown BLP compression 4"},
        {one_level(0x01000002, 4, 4, 148, 8).at(24, -1).at(88, 8), "BLP mip level 1 out of bounds"},
        {one_level(0x01000002, 8, 8, 148, 8), "no error"},
    };
    for (const auto& [file, error] : cases)
        EXPECT_EQ(error_of(BlpImage::decode_rgba(file.bytes())), error);
}

} // namespace
} // namespace veldra::formats
