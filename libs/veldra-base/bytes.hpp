#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace veldra {

static_assert(std::endian::native == std::endian::little, "Stored records are copied as they lie in memory.");

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// A type whose value is its bytes: a number, a vector, a packed record, an array of them. Trivial copying cannot be
/// required, because GLM spells out its copy constructors when it initialises its types.
template <class T>
concept PlainData = !std::is_pointer_v<T> && (std::is_trivially_copyable_v<T> ||
                                              (std::is_standard_layout_v<T> && std::is_trivially_destructible_v<T>));

inline ByteView bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline Bytes to_bytes(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}

inline Bytes to_bytes(std::string_view text) {
    return to_bytes(bytes_of(text));
}

/// The memory of a run of plain elements.
template <std::ranges::contiguous_range Range>
    requires PlainData<std::ranges::range_value_t<Range>>
ByteView raw_bytes(const Range& elements) {
    return {reinterpret_cast<const std::uint8_t*>(std::ranges::data(elements)),
            std::ranges::size(elements) * sizeof(std::ranges::range_value_t<Range>)};
}

/// The bytes seen as characters, whether or not they are valid UTF-8.
inline std::string_view text_of(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// `length` bytes from `offset`, or nothing when they are not all there. Cannot overflow.
inline std::optional<ByteView> slice(ByteView bytes, std::uint64_t offset, std::uint64_t length) {
    if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
    return bytes.subspan(offset, length);
}

/// The little-endian value at `offset`, or nothing when it is not all there.
template <PlainData T>
std::optional<T> read_at(ByteView bytes, std::uint64_t offset) {
    const auto source = slice(bytes, offset, sizeof(T));
    if (!source) return std::nullopt;
    T value;
    std::memcpy(static_cast<void*>(&value), source->data(), sizeof(T));
    return value;
}

/// Four characters as the number that a little-endian read of them gives.
constexpr std::uint32_t four_cc(std::string_view tag) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{static_cast<std::uint8_t>(tag[i])} << (8 * i);
    return value;
}

/// A cursor that cannot leave its bytes. Values are little-endian unless the name ends in `_be`.
///
/// A read that does not fit gives zero (or an empty view) and marks the reader as failed for good; every later read
/// fails too. So a parser reads a whole record and asks `ok()` once, before it trusts the values.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}
    ByteReader(ByteView bytes, std::uint64_t offset) : bytes_(bytes) { seek(offset); }

    [[nodiscard]] bool ok() const { return !failed_; }
    [[nodiscard]] bool failed() const { return failed_; }
    /// After a failure: where the read that failed began.
    [[nodiscard]] std::size_t position() const { return position_; }
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }
    [[nodiscard]] std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - position_; }
    [[nodiscard]] bool at_end() const { return remaining() == 0; }
    /// The unread bytes, which stay unread.
    [[nodiscard]] ByteView rest() const { return bytes_.subspan(position_, remaining()); }

    /// Whether `count` elements are left. Ask before a count from outside sizes an allocation.
    [[nodiscard]] bool has(std::uint64_t count, std::size_t element_size = 1) const {
        return !failed_ && (element_size == 0 || count <= remaining() / element_size);
    }

    void fail() { failed_ = true; }
    void skip(std::uint64_t count) { bytes(count); }

    void seek(std::uint64_t offset) {
        if (offset > bytes_.size()) fail();
        if (!failed_) position_ = offset;
    }

    ByteView bytes(std::uint64_t count) {
        if (!has(count)) {
            fail();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }

    template <PlainData T>
    T read() {
        return read_at<T>(bytes(sizeof(T)), 0).value_or(T{});
    }

    /// `count` elements; allocates only after finding them all present.
    template <PlainData T>
    std::vector<T> read_vector(std::uint64_t count) {
        if (!has(count, sizeof(T))) fail();
        if (failed_ || count == 0) return {};
        std::vector<T> values(count);
        std::memcpy(static_cast<void*>(values.data()), bytes_.data() + position_, count * sizeof(T));
        position_ += count * sizeof(T);
        return values;
    }

    template <std::size_t Count>
    std::array<std::uint8_t, Count> array() {
        return read<std::array<std::uint8_t, Count>>();
    }

    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::uint16_t u16() { return read<std::uint16_t>(); }
    std::uint32_t u32() { return read<std::uint32_t>(); }
    std::uint64_t u64() { return read<std::uint64_t>(); }
    std::int8_t i8() { return read<std::int8_t>(); }
    std::int16_t i16() { return read<std::int16_t>(); }
    std::int32_t i32() { return read<std::int32_t>(); }
    std::int64_t i64() { return read<std::int64_t>(); }
    float f32() { return read<float>(); }
    double f64() { return read<double>(); }
    std::uint16_t u16_be() { return std::byteswap(u16()); }
    std::uint32_t u24_be() { return static_cast<std::uint32_t>(uint_be(3)); }
    std::uint32_t u32_be() { return std::byteswap(u32()); }
    std::uint64_t u64_be() { return std::byteswap(u64()); }

    /// An unsigned number of `width` bytes, at most eight.
    std::uint64_t uint_be(std::size_t width) {
        std::uint64_t value = 0;
        for (const std::uint8_t byte : bytes(width))
            value = value << 8 | byte;
        return value;
    }

    std::uint64_t uint_le(std::size_t width) {
        std::uint64_t value = 0;
        for (const std::uint8_t byte : bytes(width) | std::views::reverse)
            value = value << 8 | byte;
        return value;
    }

    std::string_view text(std::uint64_t length) { return text_of(bytes(length)); }

    /// The text up to the next zero byte, which is consumed too. Fails when there is none.
    std::string_view c_string() {
        const std::string_view found = text(text_of(rest()).find('\0'));
        skip(1);
        return found;
    }

private:
    ByteView bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

/// Builds a run of bytes. Values are little-endian unless the name ends in `_be`; calls chain.
class ByteWriter {
public:
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }
    [[nodiscard]] ByteView view() const { return bytes_; }
    /// Hands the bytes over and leaves the writer empty.
    [[nodiscard]] Bytes take() { return std::move(bytes_); }

    ByteWriter& bytes(ByteView bytes);
    ByteWriter& fill(std::size_t count, std::uint8_t byte);
    ByteWriter& zeros(std::size_t count) { return fill(count, 0); }
    /// Pads with zeros to a multiple of `alignment`.
    ByteWriter& align(std::size_t alignment) { return zeros((alignment - size() % alignment) % alignment); }
    ByteWriter& text(std::string_view text) { return bytes(bytes_of(text)); }
    ByteWriter& c_string(std::string_view value) { return text(value).u8(0); }

    template <PlainData T>
    ByteWriter& write(const T& value) {
        return bytes(raw_bytes(std::span(&value, 1)));
    }

    template <std::ranges::contiguous_range Range>
    ByteWriter& write_all(const Range& elements) {
        return bytes(raw_bytes(elements));
    }

    /// Overwrites bytes written earlier, such as a size that was not known then.
    template <PlainData T>
    ByteWriter& patch(std::size_t offset, const T& value) {
        return patch_bytes(offset, raw_bytes(std::span(&value, 1)));
    }
    ByteWriter& patch_bytes(std::size_t offset, ByteView bytes);

    ByteWriter& u8(std::uint8_t value) { return write(value); }
    ByteWriter& u16(std::uint16_t value) { return write(value); }
    ByteWriter& u32(std::uint32_t value) { return write(value); }
    ByteWriter& u64(std::uint64_t value) { return write(value); }
    ByteWriter& i8(std::int8_t value) { return write(value); }
    ByteWriter& i16(std::int16_t value) { return write(value); }
    ByteWriter& i32(std::int32_t value) { return write(value); }
    ByteWriter& i64(std::int64_t value) { return write(value); }
    ByteWriter& f32(float value) { return write(value); }
    ByteWriter& f64(double value) { return write(value); }
    ByteWriter& u16_be(std::uint16_t value) { return uint_be(value, 2); }
    ByteWriter& u24_be(std::uint32_t value) { return uint_be(value, 3); }
    ByteWriter& u32_be(std::uint32_t value) { return uint_be(value, 4); }
    ByteWriter& u64_be(std::uint64_t value) { return uint_be(value, 8); }
    /// The low `width` bytes of `value`, at most eight.
    ByteWriter& uint_be(std::uint64_t value, std::size_t width);
    ByteWriter& uint_le(std::uint64_t value, std::size_t width);

private:
    Bytes bytes_;
};

/// Two lower-case digits per byte.
std::string to_hex(ByteView bytes);

/// Takes digits of either case; nothing for an odd length or any other character.
std::optional<Bytes> from_hex(std::string_view digits);

/// As `from_hex`, for exactly `Count` bytes.
template <std::size_t Count>
std::optional<std::array<std::uint8_t, Count>> array_from_hex(std::string_view digits) {
    const auto bytes = from_hex(digits);
    if (!bytes || bytes->size() != Count) return std::nullopt;
    return ByteReader(*bytes).array<Count>();
}

} // namespace veldra
