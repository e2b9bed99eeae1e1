#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/math.hpp"

#include <array>
#include <cstdint>
#include <ranges>
#include <string_view>

namespace standin {

/// A `ByteWriter` that also takes vectors, boxes and chunks.
class RecordWriter : public veldra::ByteWriter {
public:
    /// Writes the fields one after the other, each as wide as its type.
    template <class... Fields>
    RecordWriter& put(const Fields&... fields) {
        (put_one(fields), ...);
        return *this;
    }

    /// Pads with zeros up to `offset`.
    RecordWriter& pad_to(std::size_t offset);

    /// A chunk of a model file, whose id is stored in reading order.
    RecordWriter& model_chunk(std::string_view id, veldra::ByteView data);

    /// A chunk of a world file, whose id is stored back to front.
    RecordWriter& world_chunk(std::string_view id, veldra::ByteView data);

private:
    template <class Field>
    void put_one(const Field& field) {
        if constexpr (std::ranges::range<Field>) {
            for (const auto& element : field)
                put_one(element);
        } else {
            write(field);
        }
    }

    template <glm::length_t Length>
    void put_one(const veldra::Vec<Length>& vector) {
        for (glm::length_t axis = 0; axis < Length; ++axis)
            f32(vector[axis]);
    }

    void put_one(const veldra::Quat& rotation) { put(rotation.x, rotation.y, rotation.z, rotation.w); }
    void put_one(const veldra::Aabb& box) { put(box.min, box.max); }
};

/// The bytes of the fields, one after the other.
template <class... Fields>
veldra::Bytes packed(const Fields&... fields) {
    return RecordWriter().put(fields...).take();
}

/// A writer that already holds the version chunk with which every world file begins.
RecordWriter world_file(std::uint32_t version);

/// A value from 0 to 1 as a byte.
std::uint8_t unit_byte(float value);

/// A colour with channels from 0 to 1, as blue, green, red and alpha bytes.
std::array<std::uint8_t, 4> bgra(veldra::Vec3 color, float alpha = 1.0f);

/// `box`, or a point at the origin in place of an empty one.
veldra::Aabb or_origin(const veldra::Aabb& box);

} // namespace standin
