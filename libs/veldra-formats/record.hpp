#pragma once

#include "veldra-base/bytes.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace veldra::formats {

/// A stored structure whose fields are read by their offsets. A field that is not wholly there reads as zero.
class Record {
public:
    explicit Record(ByteView bytes) : bytes_(bytes) {}

    template <PlainData T>
    [[nodiscard]] T get(std::uint64_t offset) const {
        return read_at<T>(bytes_, offset).value_or(T{});
    }

    [[nodiscard]] std::uint8_t u8(std::uint64_t offset) const { return get<std::uint8_t>(offset); }
    [[nodiscard]] std::uint16_t u16(std::uint64_t offset) const { return get<std::uint16_t>(offset); }
    [[nodiscard]] std::int16_t i16(std::uint64_t offset) const { return get<std::int16_t>(offset); }
    [[nodiscard]] std::uint32_t u32(std::uint64_t offset) const { return get<std::uint32_t>(offset); }
    [[nodiscard]] float f32(std::uint64_t offset) const { return get<float>(offset); }
    [[nodiscard]] glm::vec2 vec2(std::uint64_t offset) const { return {f32(offset), f32(offset + 4)}; }
    [[nodiscard]] glm::vec3 vec3(std::uint64_t offset) const { return {vec2(offset), f32(offset + 8)}; }
    [[nodiscard]] ByteView bytes() const { return bytes_; }

private:
    ByteView bytes_;
};

/// Decodes the whole records in `bytes`; a partial one at the end is ignored.
template <class Decode>
auto read_records(ByteView bytes, std::size_t record_size, Decode decode) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<Decode, Record>>> records;
    records.reserve(bytes.size() / record_size);
    for (; bytes.size() >= record_size; bytes = bytes.subspan(record_size))
        records.push_back(decode(Record(bytes.first(record_size))));
    return records;
}

/// The whole values in `bytes`, for a type that is stored as it lies in memory.
template <PlainData T>
std::vector<T> read_list(ByteView bytes) {
    return ByteReader(bytes).read_vector<T>(bytes.size() / sizeof(T));
}

std::vector<glm::vec2> read_vec2_list(ByteView bytes);
std::vector<glm::vec3> read_vec3_list(ByteView bytes);

/// A fixed-width name, made valid UTF-8 and without its padding.
std::string read_padded_name(ByteView bytes);

/// Everything from `offset` on; empty when that lies past the end.
inline ByteView bytes_from(ByteView bytes, std::uint64_t offset) {
    return offset < bytes.size() ? bytes.subspan(offset) : ByteView{};
}

} // namespace veldra::formats
