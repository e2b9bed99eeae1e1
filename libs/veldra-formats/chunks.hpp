#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace veldra::formats {

/// The id of a chunk in a world file (WMO, ADT, WDT), where the letters are stored back to front. Model files store
/// theirs in reading order, as `four_cc` gives them.
constexpr std::uint32_t reversed_cc(std::string_view tag) {
    return std::byteswap(four_cc(tag));
}

struct Chunk {
    std::uint32_t id = 0;
    ByteView data;
    /// The chunk claimed more bytes than were left, and `data` holds only those.
    bool cut_short = false;
};

/// Walks a run of (id, size, data) chunks, for use in a range-based loop. Ends when no whole header is left.
class Chunks {
public:
    explicit Chunks(ByteView bytes) : rest_(bytes) { ++*this; }

    [[nodiscard]] Chunks begin() const { return *this; }
    [[nodiscard]] static std::default_sentinel_t end() { return {}; }

    const Chunk& operator*() const { return current_; }
    Chunks& operator++();
    bool operator==(std::default_sentinel_t /*end*/) const { return finished_; }

private:
    ByteView rest_;
    Chunk current_;
    bool finished_ = false;
};

/// The data of the first chunk with this id.
std::optional<ByteView> find_chunk(ByteView bytes, std::uint32_t id);

/// Fails unless `bytes` begin with the four letters of `magic`.
Parsed<void> expect_magic(ByteView bytes, std::string_view format, std::string_view magic);

/// Fails unless `bytes` begin with the version chunk of a world file.
Parsed<void> expect_version_chunk(ByteView bytes, std::string_view format);

} // namespace veldra::formats
