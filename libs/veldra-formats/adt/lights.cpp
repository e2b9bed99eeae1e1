/*
 * Decodes the point lights, spot lights and two raw tables of a map's light file. `parse` walks
 * the chunks once and turns each known one into records of fixed size. The light records share one
 * decoder, which is told where their closing fields begin. Unknown chunks are passed over, while a
 * chunk that is cut short fails the whole file.
 */
#include "veldra-formats/adt/lights.hpp"

#include "veldra-formats/chunks.hpp"
#include "veldra-formats/record.hpp"

namespace veldra::formats {
namespace {

constexpr std::size_t old_point_light_size = 52;
constexpr std::size_t point_light_size = 56;
constexpr std::size_t spot_light_size = 64;

/// Both kinds of light begin alike; `tail` is where their tile numbers and the animation index follow.
LgtPointLight decode_light(Record record, std::size_t tail) {
    // A negative index means none. With a tail of 44 this reads bytes 48 and 49, which lie within
    // the old 52 byte record too, so one decoder serves both sizes of point light.
    const std::int16_t mlta_index = record.i16(tail + 4);
    return {
        .mlta_index = mlta_index >= 0 ? std::optional(static_cast<std::uint16_t>(mlta_index)) : std::nullopt,
        .id = record.u32(0),
        .color = glm::vec3(record.u8(6), record.u8(5), record.u8(4)) / 255.0f,
        .position = record.vec3(8),
        .attenuation_start = record.f32(20),
        .attenuation_end = record.f32(24),
        .intensity = record.f32(28),
        .tile_x = record.i16(tail),
        .tile_y = record.i16(tail + 2),
    };
}

LgtPointLight decode_point_light(Record record) {
    return decode_light(record, 44);
}

LgtSpotLight decode_spot_light(Record record) {
    // The six cone values fill bytes 32 to 55, between the shared fields and the tail at 56.
    return {decode_light(record, 56), record.get<std::array<float, 6>>(32)};
}

template <class T>
void append(std::vector<T>& list, const std::vector<T>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

} // namespace

Parsed<LgtFile> LgtFile::parse(ByteView bytes) {
    LgtFile file;
    for (const auto& [id, data, cut_short] : Chunks(bytes)) {
        if (cut_short) return std::unexpected(FormatError::truncated("lgt.wdt", "a chunk"));
        switch (id) {
        case reversed_cc("MPL3"):
            // Appended, so that lights from several chunks of this kind add up.
            append(file.point_lights, read_records(data, point_light_size, decode_point_light));
            break;
        case reversed_cc("MPL2"):
            // Once the list holds lights this chunk is ignored, so an MPL2 that follows a filled
            // MPL3 does not add its lights as well.
            if (file.point_lights.empty())
                file.point_lights = read_records(data, old_point_light_size, decode_point_light);
            break;
        case reversed_cc("MSLT"):
            append(file.spot_lights, read_records(data, spot_light_size, decode_spot_light));
            break;
        case reversed_cc("MLTA"): append(file.mlta, read_list<std::array<std::uint32_t, 3>>(data)); break;
        case reversed_cc("MTEX"): append(file.mtex, read_list<std::uint32_t>(data)); break;
        default: break;
        }
    }
    return file;
}

} // namespace veldra::formats
