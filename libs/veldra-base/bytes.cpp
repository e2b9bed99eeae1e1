#include "veldra-base/bytes.hpp"

#include <charconv>
#include <stdexcept>

namespace veldra {

ByteWriter& ByteWriter::bytes(ByteView bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::fill(std::size_t count, std::uint8_t byte) {
    bytes_.resize(bytes_.size() + count, byte);
    return *this;
}

ByteWriter& ByteWriter::patch_bytes(std::size_t offset, ByteView bytes) {
    if (!slice(bytes_, offset, bytes.size())) throw std::out_of_range("patch beyond the bytes written");
    std::ranges::copy(bytes, bytes_.data() + offset);
    return *this;
}

ByteWriter& ByteWriter::uint_be(std::uint64_t value, std::size_t width) {
    while (width-- > 0)
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * width)));
    return *this;
}

ByteWriter& ByteWriter::uint_le(std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
}

std::string to_hex(ByteView bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::optional<Bytes> from_hex(std::string_view digits) {
    if (digits.size() % 2 != 0) return std::nullopt;
    Bytes bytes(digits.size() / 2);
    const char* pair = digits.data();
    for (std::uint8_t& byte : bytes) {
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return std::nullopt;
        pair += 2;
    }
    return bytes;
}

} // namespace veldra
