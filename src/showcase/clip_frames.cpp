/*
 * Turns raw RGBA captures into small JPEG clip frames and decodes stored frames again.
 * `film_capture_size` settles how large the captures are, and `encode_clip_frame` takes one of
 * them through scaling and encoding to the take's shared `TakeFrames`. Scaling has two paths:
 * `halve_rgba` for the default capture size and `box_resize_rgba` for other sizes. On the way
 * back, `decode_clip_frame` looks at the size in the header before it lets the decoder run.
 */
#include "showcase/clip_frames.hpp"

#include "base/title_clips.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <vector>

namespace halvoria {
namespace {

constexpr std::size_t rgba = 4;
/// The largest side that a JPEG header can hold.
constexpr std::uint32_t jpeg_side_limit = 65535;
/// Bytes that decoding one clip frame may claim, so that a damaged cache file cannot take the memory.
constexpr std::uint64_t decode_limit = 512ull << 20;

/// The width and height that a PNG or JPEG header claims, or nothing when none is found.
std::optional<UVec2> claimed_size(ByteView bytes) {
    ByteReader reader(bytes);
    // In a PNG the signature and the head of the first chunk take 16 bytes; width and height
    // follow with four bytes each, hence 24.
    if (bytes.size() >= 24 && bytes[0] == 0x89 && bytes[1] == 'P') {
        reader.seek(16);
        // Read in a statement of its own, because C++ does not fix the order in which call
        // arguments are evaluated and the two sides could be swapped.
        const std::uint32_t width = reader.u32_be();
        return UVec2(width, reader.u32_be());
    }
    // Steps over the two-byte start marker; from there a JPEG is a chain of segments, each with
    // 0xFF, a marker and a length.
    reader.seek(2);
    while (reader.ok() && reader.remaining() >= 4) {
        if (reader.u8() != 0xFF) return std::nullopt;
        const std::uint8_t marker = reader.u8();
        const std::uint16_t length = reader.u16_be();
        // These markers start a frame header, which holds the size. C4, C8 and CC lie in the same
        // range but mean other things.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Skips the sample precision; the height comes before the width here.
            reader.skip(1);
            const std::uint16_t height = reader.u16_be();
            const std::uint16_t width = reader.u16_be();
            return reader.ok() ? std::optional(UVec2(width, height)) : std::nullopt;
        }
        // The length counts its own two bytes, so a segment of 16 has 14 left to skip. A smaller
        // value than 2 would wrap around in the subtraction.
        if (length < 2) return std::nullopt;
        reader.skip(length - 2u);
    }
    return std::nullopt;
}

} // namespace

// Words that are not numbers are passed over, so "768 x 416" gives 768 by 416.
std::optional<UVec2> film_size_of(std::string_view text) {
    std::vector<std::uint32_t> numbers;
    for (const std::string_view word : split_white_space(text)) {
        if (word.starts_with("+-")) continue;
        if (const auto number = parse_number<std::uint32_t>(word)) numbers.push_back(*number);
        if (numbers.size() == 2) return UVec2(numbers[0], numbers[1]);
    }
    return std::nullopt;
}

UVec2 film_capture_size(std::uint32_t longest_side) {
    const auto text = env_text("HALVORIA_FILM_SIZE");
    if (!text || !is_utf8(*text)) return default_capture_size;
    const auto size = film_size_of(*text);
    // One bad side rejects the whole size; nothing is clamped, which would change the aspect.
    if (!size || size->x == 0 || size->y == 0 || size->x > longest_side || size->y > longest_side)
        return default_capture_size;
    return *size;
}

Bytes halve_rgba(ByteView pixels, std::uint32_t width, std::uint32_t height) {
    const std::size_t out_width = width / 2;
    const std::size_t out_height = height / 2;
    Bytes out(out_width * out_height * rgba);
    const std::size_t stride = std::size_t{width} * rgba;
    for (std::size_t y = 0; y < out_height; ++y) {
        const std::uint8_t* top = pixels.data() + 2 * y * stride;
        const std::uint8_t* bottom = top + stride;
        std::uint8_t* row = out.data() + y * out_width * rgba;
        for (std::size_t x = 0; x < out_width; ++x)
            for (std::size_t c = 0; c < rgba; ++c) {
                const std::size_t left = 2 * x * rgba + c;
                // Four bytes add up to at most 1020, so the shift by two gives at most 255 and
                // rounds down.
                const std::uint32_t sum = top[left] + top[left + rgba] + bottom[left] + bottom[left + rgba];
                row[x * rgba + c] = static_cast<std::uint8_t>(sum >> 2);
            }
    }
    return out;
}

Bytes box_resize_rgba(ByteView pixels, UVec2 from, UVec2 to) {
    Bytes out(std::size_t{to.x} * to.y * rgba);
    // The source pixels, end exclusive, behind output pixel `i`. From 5 to 2 they are 0 to 2 and 2
    // to 5, without gap or overlap. From 2 to 4 the ranges would be empty at times, so the end is
    // at least `first + 1` and the pixels used are 0, 0, 1, 1.
    const auto span_of = [](std::uint64_t i, std::uint64_t source, std::uint64_t target) {
        const std::uint64_t first = i * source / target;
        return std::pair{first, std::max((i + 1) * source / target, first + 1)};
    };
    for (std::uint32_t y = 0; y < to.y; ++y) {
        const auto [y0, y1] = span_of(y, from.y, to.y);
        for (std::uint32_t x = 0; x < to.x; ++x) {
            const auto [x0, x1] = span_of(x, from.x, to.x);
            std::uint64_t sums[rgba]{};
            for (std::uint64_t sy = y0; sy < y1; ++sy)
                for (std::uint64_t sx = x0; sx < x1; ++sx)
                    for (std::size_t c = 0; c < rgba; ++c)
                        sums[c] += pixels[(sy * from.x + sx) * rgba + c];
            const std::uint64_t count = (y1 - y0) * (x1 - x0);
            for (std::size_t c = 0; c < rgba; ++c)
                out[(std::size_t{y} * to.x + x) * rgba + c] = static_cast<std::uint8_t>(sums[c] / count);
        }
    }
    return out;
}

std::optional<Bytes> encode_jpeg(ByteView pixels, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > jpeg_side_limit || height > jpeg_side_limit) return std::nullopt;
    if (pixels.size() != std::size_t{width} * height * rgba) return std::nullopt;
    auto bytes = veldra::encode_jpeg({width, height, to_bytes(pixels)}, clip_jpeg_quality, ChromaSampling::Full);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

std::optional<RgbaImage> decode_clip_frame(ByteView bytes) {
    // When no size is found in the header, the bytes still go to `decode_image`, which then
    // decides.
    if (const auto size = claimed_size(bytes); size && std::uint64_t{size->x} * size->y * rgba > decode_limit)
        return std::nullopt;
    auto picture = decode_image(bytes);
    if (!picture) return std::nullopt;
    return std::move(*picture);
}

// Every path adds exactly one entry under the job's number, even after a failure: `advance_take`
// ends a take only when as many frames are encoded as were numbered. `take_frames` later drops the
// empty ones.
void encode_clip_frame(FrameJob job) {
    if (job.pixels.size() != std::size_t{job.size.x} * job.size.y * rgba) {
        job.frames->add_encoded({job.number, {}});
        return;
    }
    // The still is an extra, so a failure to encode or write it does not affect the clip frame.
    if (job.still)
        if (const auto still = encode_jpeg(job.pixels, job.size.x, job.size.y)) (void)replace_file(*job.still, *still);
    // Halving fits only while `default_capture_size` is exactly twice `clip_frame_size`: 768 x 416
    // becomes 384 x 208. Otherwise `encode_jpeg` would find the wrong number of bytes and each
    // such frame would end up empty.
    const Bytes frame = job.size == default_capture_size ? halve_rgba(job.pixels, job.size.x, job.size.y)
                                                         : box_resize_rgba(job.pixels, job.size, clip_frame_size);
    auto jpeg = encode_jpeg(frame, clip_frame_size.x, clip_frame_size.y);
    job.frames->add_encoded({job.number, jpeg ? std::move(*jpeg) : Bytes{}});
}

} // namespace halvoria
