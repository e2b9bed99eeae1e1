/*
 * Steps through chunks of id, size and data, and builds a lookup and the start-of-file checks for
 * the parsers.
 */
#include "veldra-formats/chunks.hpp"

#include <algorithm>

namespace veldra::formats {

Chunks& Chunks::operator++() {
    ByteReader reader(rest_);
    const std::uint32_t id = reader.u32();
    const std::size_t size = reader.u32();
    finished_ = reader.failed();
    // A size beyond the end is cut to what is left, so a chunk claiming 100 bytes with 40 left is
    // still delivered with 40, and the next step finishes the walk.
    const std::size_t present = std::min(size, reader.remaining());
    current_ = {.id = id, .data = reader.bytes(present), .cut_short = present < size};
    rest_ = reader.rest();
    return *this;
}

std::optional<ByteView> find_chunk(ByteView bytes, std::uint32_t id) {
    for (const Chunk& chunk : Chunks(bytes)) {
        if (chunk.id == id) return chunk.data;
    }
    return std::nullopt;
}

Parsed<void> expect_magic(ByteView bytes, std::string_view format, std::string_view magic) {
    if (text_of(bytes).starts_with(magic)) return {};
    return std::unexpected(FormatError::bad_magic(format, bytes, magic));
}

Parsed<void> expect_version_chunk(ByteView bytes, std::string_view format) {
    if (read_at<std::uint32_t>(bytes, 0) == reversed_cc("MVER")) return {};
    return std::unexpected(FormatError::bad_magic(format, bytes, "MVER (REVM)"));
}

} // namespace veldra::formats
