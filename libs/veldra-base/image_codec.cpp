/*
 * Turns PNG and JPEG bytes into RGBA pictures and back, through libspng and libjpeg. A decoder
 * reads the header first and refuses an unusable size before it claims memory for pixels; an
 * encoder first checks that the pixels fill the stated size. libspng returns status codes, whereas
 * a libjpeg failure jumps back into `JpegGuard::run`, so each stretch of fallible libjpeg calls
 * goes through it. Either way the caller gets the library's message as the error.
 */
#include "veldra-base/image_codec.hpp"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <spng.h>

namespace veldra {
namespace {

// As a `std::size_t` at the head of each product it keeps the sums out of 32-bit arithmetic. The
// largest picture takes 4 * 16384 * 16384 = 1073741824 bytes.
constexpr std::size_t bytes_per_pixel = 4;
constexpr const char* unusable_size = "the picture's size is not usable";

using PngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;
using MallocBuffer = std::unique_ptr<std::uint8_t, decltype(&std::free)>;

bool is_usable_size(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= max_image_side && height <= max_image_side;
}

// The encoders find rows by width and height alone, so a shorter buffer would be read past its
// end. A picture of 2 by 3 must hold exactly 24 bytes.
bool is_whole(const RgbaImage& image) {
    return is_usable_size(image.width, image.height) &&
           image.pixels.size() == bytes_per_pixel * image.width * image.height;
}

RgbaImage blank_image(std::uint32_t width, std::uint32_t height) {
    return {width, height, Bytes(bytes_per_pixel * width * height)};
}

// Row 2 of a picture 3 pixels wide starts at byte 4 * 3 * 2 = 24.
std::size_t row_offset(const RgbaImage& image, std::uint32_t row) {
    return bytes_per_pixel * image.width * row;
}

/// libjpeg cannot return a failure, only jump. The steps given to `run` must hold nothing with a destructor.
class JpegGuard : public jpeg_error_mgr {
public:
    JpegGuard() {
        // Fills in the default handlers, so the replacements have to come after it.
        jpeg_std_error(this);
        // The default prints to the standard error stream. Warnings are still counted in
        // `num_warnings`, which `decode_jpeg` reads.
        output_message = [](j_common_ptr) {};
        error_exit = [](j_common_ptr codec) {
            // The cast holds because each codec's `err` is set to a `JpegGuard`. The text is
            // copied now, as the codec may be gone when `failure` is called.
            auto& guard = static_cast<JpegGuard&>(*codec->err);
            guard.format_message(codec, guard.message_.data());
            std::longjmp(guard.escape_, 1);
        };
    }

    template <class Steps>
    bool run(Steps steps) {
        // `setjmp` gives 0 on the way in and 1 when `error_exit` jumps back. The target is valid
        // only while this call runs, so a libjpeg call that can fail must not stand outside `run`.
        if (setjmp(escape_) != 0) return false;
        steps();
        return true;
    }

    [[nodiscard]] std::unexpected<std::string> failure() const { return std::unexpected<std::string>(message_.data()); }

private:
    std::jmp_buf escape_{};
    std::array<char, JMSG_LENGTH_MAX> message_{};
};

// Needs the header to be read already: `jpeg_read_header` chooses an output format, which is
// replaced here before decompression starts.
void read_jpeg_rows(jpeg_decompress_struct& codec, RgbaImage& image) {
    codec.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&codec);
    // `jpeg_read_scanlines` advances `output_scanline`, which both ends the loop and picks the
    // next row's place.
    while (codec.output_scanline < image.height) {
        JSAMPROW row = image.pixels.data() + row_offset(image, codec.output_scanline);
        jpeg_read_scanlines(&codec, &row, 1);
    }
    jpeg_finish_decompress(&codec);
}

void write_jpeg_rows(jpeg_compress_struct& codec, const RgbaImage& image, int quality, ChromaSampling chroma) {
    codec.image_width = image.width;
    codec.image_height = image.height;
    codec.input_components = bytes_per_pixel;
    codec.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on the input colour space set above, and they overwrite quality and
    // sampling, so those two follow.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    // Component 0 is brightness. The defaults sample it 2 by 2 against 1 by 1 for colour, which
    // halves colour each way; 1 by 1 for all three keeps it whole.
    if (chroma == ChromaSampling::Full) codec.comp_info[0].h_samp_factor = codec.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < image.height) {
        // libjpeg's row type is not const, though compression only reads the rows.
        auto* row = const_cast<JSAMPROW>(image.pixels.data() + row_offset(image, codec.next_scanline));
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
}

} // namespace

std::expected<RgbaImage, std::string> decode_png(ByteView bytes) {
    const PngContext context(spng_ctx_new(0), spng_ctx_free);
    spng_ihdr header{};
    int status = spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    if (status == SPNG_OK) status = spng_get_ihdr(context.get(), &header);
    if (status != SPNG_OK) return std::unexpected(spng_strerror(status));
    if (!is_usable_size(header.width, header.height)) return std::unexpected(unusable_size);

    RgbaImage image = blank_image(header.width, header.height);
    // RGBA8 output has the four bytes per pixel that `blank_image` allotted, whatever the file's
    // own format. The flag applies a transparency chunk, without which such pixels would come out
    // opaque.
    status =
        spng_decode_image(context.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (status != SPNG_OK) return std::unexpected(spng_strerror(status));
    return image;
}

std::expected<RgbaImage, std::string> decode_jpeg(ByteView bytes) {
    JpegGuard guard;
    jpeg_decompress_struct codec{.err = &guard};
    // Declared after the codec and the guard, so it runs before they go. The codec starts zeroed,
    // which lets it be destroyed even if creating it failed.
    const std::unique_ptr<jpeg_decompress_struct, decltype(&jpeg_destroy_decompress)> cleanup(&codec,
                                                                                              jpeg_destroy_decompress);
    const bool has_header = guard.run([&] {
        jpeg_create_decompress(&codec);
        jpeg_mem_src(&codec, bytes.data(), bytes.size());
        jpeg_read_header(&codec, TRUE);
    });
    if (!has_header) return guard.failure();
    if (!is_usable_size(codec.image_width, codec.image_height)) return std::unexpected(unusable_size);

    // Made between the two runs, because a jump past its construction would skip the destructor of
    // its pixels.
    RgbaImage image = blank_image(codec.image_width, codec.image_height);
    if (!guard.run([&] { read_jpeg_rows(codec, image); })) return guard.failure();
    // libjpeg only warns of data that is cut off or damaged, and paints the rest grey.
    if (guard.num_warnings > 0) return std::unexpected("the picture's data is damaged");
    return image;
}

std::expected<RgbaImage, std::string> decode_image(ByteView bytes) {
    // The signature only picks the decoder, which judges the rest. Empty or very short input
    // matches neither and gets the error below.
    if (text_of(bytes).starts_with("\x89PNG")) return decode_png(bytes);
    if (text_of(bytes).starts_with("\xFF\xD8")) return decode_jpeg(bytes);
    return std::unexpected("neither a PNG nor a JPEG picture");
}

namespace {

/// An encoder of `image`'s header: the picture follows by `encode_pixels`.
PngContext png_encoder(const RgbaImage& image) {
    PngContext context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    spng_ihdr header{
        .width = image.width, .height = image.height, .bit_depth = 8, .color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA};
    spng_set_ihdr(context.get(), &header);
    return context;
}

int encode_pixels(const PngContext& context, const RgbaImage& image) {
    // `SPNG_FMT_PNG` says that the pixels already have the layout the header declares; finalizing
    // writes the end of the file.
    return spng_encode_image(context.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG,
                             SPNG_ENCODE_FINALIZE);
}

} // namespace

std::expected<void, std::string> encode_png(const RgbaImage& image, PngPieces write) {
    if (!is_whole(image)) return std::unexpected(unusable_size);
    const PngContext context = png_encoder(image);
    // libspng takes a plain function pointer, so the lambda captures nothing and gets `write`
    // through the user pointer. A refused piece becomes an I/O error, which stops the encoding and
    // is returned below.
    auto pass_on = [](spng_ctx*, void* user, void* piece, std::size_t length) {
        const auto& write = *static_cast<const PngPieces*>(user);
        return write({static_cast<const std::uint8_t*>(piece), length}) ? 0 : SPNG_IO_ERROR;
    };
    spng_set_png_stream(context.get(), pass_on, &write);
    if (const int status = encode_pixels(context, image); status != SPNG_OK)
        return std::unexpected(spng_strerror(status));
    return {};
}

std::expected<Bytes, std::string> encode_png(const RgbaImage& image) {
    if (!is_whole(image)) return std::unexpected(unusable_size);
    const PngContext context = png_encoder(image);
    // Has to be set before encoding, as no stream is given here to take the output.
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    int status = encode_pixels(context, image);
    if (status != SPNG_OK) return std::unexpected(spng_strerror(status));

    std::size_t length = 0;
    // libspng passes ownership of this buffer to the caller, hence `std::free`.
    const MallocBuffer encoded(static_cast<std::uint8_t*>(spng_get_png_buffer(context.get(), &length, &status)),
                               std::free);
    if (!encoded) return std::unexpected(spng_strerror(status));
    return to_bytes(ByteView(encoded.get(), length));
}

std::expected<Bytes, std::string> encode_jpeg(const RgbaImage& image, int quality, ChromaSampling chroma) {
    if (!is_whole(image)) return std::unexpected(unusable_size);
    JpegGuard guard;
    jpeg_compress_struct codec{.err = &guard};
    // Null makes `jpeg_mem_dest` allocate the buffer itself. Both variables live outside the run
    // so that they survive a jump.
    std::uint8_t* buffer = nullptr;
    unsigned long length = 0;
    const bool written = guard.run([&] {
        jpeg_create_compress(&codec);
        jpeg_mem_dest(&codec, &buffer, &length);
        write_jpeg_rows(codec, image, quality, chroma);
    });
    // Only this call tells where the buffer has moved to while it grew.
    if (!written && codec.dest) codec.dest->term_destination(&codec);
    jpeg_destroy_compress(&codec);
    // Destroying the codec does not free the output, so it is owned from here on, before either
    // return.
    const MallocBuffer encoded(buffer, std::free);
    if (!written) return guard.failure();
    return to_bytes(ByteView(encoded.get(), length));
}

} // namespace veldra
