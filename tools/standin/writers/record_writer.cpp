/*
 * Appends padding and tagged, sized chunks to a growing buffer, and converts colours and boxes to
 * their stored form.
 */
#include "standin/writers/record_writer.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-formats/chunks.hpp"

namespace standin {

using namespace veldra;

RecordWriter& RecordWriter::pad_to(std::size_t offset) {
    // This must precede the subtraction: the sizes are unsigned, so a negative gap would wrap to a
    // huge count.
    ensure(size() <= offset, "a record has outgrown its place");
    zeros(offset - size());
    return *this;
}

RecordWriter& RecordWriter::model_chunk(std::string_view id, ByteView data) {
    // The size counts the data alone, without the 8 bytes of id and size before it.
    u32(four_cc(id)).u32(static_cast<std::uint32_t>(data.size())).bytes(data);
    return *this;
}

RecordWriter& RecordWriter::world_chunk(std::string_view id, ByteView data) {
    u32(formats::reversed_cc(id)).u32(static_cast<std::uint32_t>(data.size())).bytes(data);
    return *this;
}

RecordWriter world_file(std::uint32_t version) {
    RecordWriter file;
    file.world_chunk("MVER", packed(version));
    return file;
}

std::uint8_t unit_byte(float value) {
    // 0.5 becomes 127.5 + 0.5 = 128.
    return saturate_cast<std::uint8_t>(value * 255.0f + 0.5f);
}

std::array<std::uint8_t, 4> bgra(Vec3 color, float alpha) {
    return {unit_byte(color.b), unit_byte(color.g), unit_byte(color.r), unit_byte(alpha)};
}

Aabb or_origin(const Aabb& box) {
    return box.empty() ? Aabb{Vec3(0.0f), Vec3(0.0f)} : box;
}

} // namespace standin
