#include "veldra-base/compression.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <libdeflate.h>
#include <lz4.h>
#define ZLIB_CONST
#include <zlib.h>

#include "veldra-base/fatal.hpp"
#include "veldra-base/numbers.hpp"

namespace veldra {
namespace {

/// How the two libraries name one wrapping.
struct Wrapping {
    decltype(&libdeflate_zlib_compress_bound) bound;
    decltype(&libdeflate_zlib_compress) compress;
    decltype(&libdeflate_zlib_decompress) decompress;
    int zlib_window_bits;
};

const Wrapping& wrapping(DeflateFormat format) {
    static const std::array<Wrapping, 3> wrappings{{
        {libdeflate_deflate_compress_bound, libdeflate_deflate_compress, libdeflate_deflate_decompress, -MAX_WBITS},
        {libdeflate_zlib_compress_bound, libdeflate_zlib_compress, libdeflate_zlib_decompress, MAX_WBITS},
        {libdeflate_gzip_compress_bound, libdeflate_gzip_compress, libdeflate_gzip_decompress, MAX_WBITS + 16},
    }};
    return wrappings[std::to_underlying(format)];
}

/// A decompressor holds nothing between calls but costs an allocation to make, so idle ones are kept for the next
/// call on any thread. Not one per thread: MinGW's runtime releases a thread's storage before the destructors of its
/// thread_local objects run, so such a destructor reads freed memory when the thread ends.
class DecompressorLease {
public:
    DecompressorLease() : decompressor_(take()) {
        ensure(decompressor_ != nullptr, "out of memory for a decompressor");
    }
    ~DecompressorLease() {
        const std::scoped_lock lock(pool().mutex);
        pool().idle.push_back(decompressor_);
    }
    DecompressorLease(const DecompressorLease&) = delete;
    DecompressorLease& operator=(const DecompressorLease&) = delete;

    libdeflate_decompressor* get() const { return decompressor_; }

private:
    struct Pool {
        std::mutex mutex;
        std::vector<libdeflate_decompressor*> idle;
    };
    /// Never destroyed: detached threads may still decompress while the process ends.
    static Pool& pool() {
        static auto* const instance = new Pool;
        return *instance;
    }
    static libdeflate_decompressor* take() {
        {
            const std::scoped_lock lock(pool().mutex);
            if (!pool().idle.empty()) {
                libdeflate_decompressor* const idle = pool().idle.back();
                pool().idle.pop_back();
                return idle;
            }
        }
        return libdeflate_alloc_decompressor();
    }

    libdeflate_decompressor* decompressor_;
};

} // namespace

std::string to_string(DecompressError error) {
    switch (error) {
    case DecompressError::Corrupt: return "corrupt compressed stream";
    case DecompressError::Truncated: return "incomplete compressed stream";
    case DecompressError::TooLarge: return "decompressed data is too large";
    }
    std::unreachable();
}

Bytes compress(DeflateFormat format, ByteView bytes, int level) {
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(level), libdeflate_free_compressor);
    ensure(compressor != nullptr, "no such compression level");
    Bytes stream(wrapping(format).bound(compressor.get(), bytes.size()));
    stream.resize(
        wrapping(format).compress(compressor.get(), bytes.data(), bytes.size(), stream.data(), stream.size()));
    return stream;
}

std::expected<std::size_t, DecompressError> decompress_into(DeflateFormat format, ByteView stream,
                                                            std::span<std::uint8_t> output) {
    const DecompressorLease decompressor;
    std::size_t length = 0;
    switch (wrapping(format).decompress(decompressor.get(), stream.data(), stream.size(), output.data(), output.size(),
                                        &length)) {
    case LIBDEFLATE_SUCCESS: return length;
    case LIBDEFLATE_INSUFFICIENT_SPACE: return std::unexpected(DecompressError::TooLarge);
    default: return std::unexpected(DecompressError::Corrupt);
    }
}

std::expected<Bytes, DecompressError> decompress(DeflateFormat format, ByteView stream, std::size_t limit) {
    auto bytes = decompress_prefix(format, stream, saturating_add(limit, 1));
    if (bytes && bytes->size() > limit) return std::unexpected(DecompressError::TooLarge);
    return bytes;
}

std::expected<Bytes, DecompressError> decompress_prefix(DeflateFormat format, ByteView stream, std::size_t limit) {
    constexpr std::size_t step = 64 * 1024;
    if (!std::in_range<uInt>(stream.size())) return std::unexpected(DecompressError::TooLarge);
    z_stream inflater{.next_in = stream.data(), .avail_in = static_cast<uInt>(stream.size())};
    ensure(inflateInit2(&inflater, wrapping(format).zlib_window_bits) == Z_OK, "zlib cannot start");
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanup(&inflater, inflateEnd);

    Bytes bytes;
    while (bytes.size() < limit) {
        const std::size_t room = std::min(step, limit - bytes.size());
        bytes.resize(bytes.size() + room);
        inflater.next_out = bytes.data() + bytes.size() - room;
        inflater.avail_out = static_cast<uInt>(room);
        const int status = inflate(&inflater, Z_NO_FLUSH);
        bytes.resize(bytes.size() - inflater.avail_out);
        if (status == Z_STREAM_END) break;
        if (status == Z_BUF_ERROR) return std::unexpected(DecompressError::Truncated);
        if (status != Z_OK) return std::unexpected(DecompressError::Corrupt);
    }
    return bytes;
}

Bytes lz4_compress(ByteView bytes) {
    ensure(bytes.size() <= LZ4_MAX_INPUT_SIZE, "too much for one LZ4 block");
    const auto size = static_cast<int>(bytes.size());
    const int bound = LZ4_compressBound(size);
    Bytes block(static_cast<std::size_t>(bound));
    const int length = LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()),
                                            reinterpret_cast<char*>(block.data()), size, bound);
    block.resize(static_cast<std::size_t>(length));
    return block;
}

std::expected<std::size_t, DecompressError> lz4_decompress_into(ByteView block, std::span<std::uint8_t> output) {
    const int length =
        LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(output.data()),
                            saturate_cast<int>(block.size()), saturate_cast<int>(output.size()));
    if (length < 0) return std::unexpected(DecompressError::Corrupt);
    return static_cast<std::size_t>(length);
}

} // namespace veldra
