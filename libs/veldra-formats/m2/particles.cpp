/*
 * Decodes particle emitters from their fixed-size records. Plain fields come straight from the
 * record, while tracks, lifetime tracks and spline points are followed through references into the
 * model data by one shared `TrackReader`. A last pass adds the multipliers that came from the
 * file's chunks. Damaged lifetime tracks and spline points shrink or come out empty, but an error
 * from `read_animated_records` fails the whole list.
 */
#include "veldra-formats/m2/particles.hpp"

#include "veldra-formats/m2/model.hpp"
#include "veldra-formats/m2/track_reader.hpp"

#include <algorithm>

namespace veldra::formats {
namespace {

// Selects the lowest of the packed indices: 0x0C41 holds 1, 2 and 3, and the mask gives 1.
constexpr std::uint16_t texture_index_mask = 0x1F;
// A longer list is treated like a missing one and gives no points.
constexpr std::size_t max_spline_points = 4096;
/// The stored time at which a particle's life ends.
constexpr float end_of_life = 32767.0f;

/// Sign and magnitude, in steps of 1/512.
float decode_scroll_speed(std::uint16_t value) {
    // The top bit is only the sign: 0x0200 gives 1.0 and 0x8100 gives -0.5.
    const float magnitude = static_cast<float>(value & 0x7FFF) / 512.0f;
    return (value & 0x8000) != 0 ? -magnitude : magnitude;
}

// The two layers interleave: layer 0 has its pairs at 476 and 484, layer 1 at 480 and 488, so the
// last one ends at 492, the size of the record. A scale byte of 32 means 1.0.
MultiTextureLayer decode_layer(Record record, std::size_t layer) {
    const auto pair_at = [&](std::size_t offset) {
        return glm::vec2(decode_scroll_speed(record.u16(offset)), decode_scroll_speed(record.u16(offset + 2)));
    };
    return {
        .param0 = pair_at(476 + 4 * layer),
        .param1 = pair_at(484 + 4 * layer),
        .param_x = static_cast<float>(record.u8(44 + layer)) / 32.0f,
    };
}

/// Damage is no error here: the times keep what lies inside the data, and the values are all there or empty.
template <class Kind>
LifetimeTrack<typename Kind::Value> read_lifetime_track(TrackReader& reader, std::uint64_t at) {
    // The header is two (count, offset) pairs, times at 0 and values at 8.
    const Record header(bytes_from(reader.data(), at));
    ByteView times = bytes_from(reader.data(), header.u32(4));
    // A count of 5 with only 6 bytes left gives 3 times.
    times = times.first(std::min(times.size(), header.u32(0) * sizeof(std::uint16_t)));
    // The fallback array has no bytes, so a bad reference yields an empty value list.
    const M2Array values = read_m2_array(reader.data(), at + 8, Kind::size, "lifetime track").value_or(M2Array{});
    return {
        .times = read_records(reader.spend(times), sizeof(std::uint16_t),
                              [](Record time) { return static_cast<float>(time.u16(0)) / end_of_life; }),
        .values = TrackReader::values<Kind>(reader.spend(values.bytes)),
    };
}

// A bad reference gives an empty list, so the emitter itself is still decoded.
std::vector<glm::vec3> read_spline_points(TrackReader& reader, std::uint64_t at) {
    const auto points = read_m2_array(reader.data(), at, stored::Vec3::size, "spline points");
    if (!points || points->size() > max_spline_points) return {};
    return read_vec3_list(reader.spend(points->bytes));
}

// `at` is the record's position in the model data. Tracks need it because the reader works from
// positions in that data, while `record` takes offsets from its own start; both must use the same
// layout. The tile counts are raised to at least 1, which keeps the promise that they are never 0.
ParticleEmitter decode_emitter(TrackReader& reader, Record record, std::uint64_t at) {
    return {
        .flags = record.u32(4),
        .position = record.vec3(8),
        .bone = record.u16(20),
        .texture = static_cast<std::uint16_t>(record.u16(22) & texture_index_mask),
        .texture_packed = record.u16(22),
        .blend_type = record.u8(40),
        .emitter_type = record.u8(41),
        .tile_rows = std::max<std::uint16_t>(record.u16(48), 1),
        .tile_columns = std::max<std::uint16_t>(record.u16(50), 1),
        .emission_speed = reader.track<stored::Float>(at + 52),
        .speed_variation = reader.track<stored::Float>(at + 72),
        .vertical_range = reader.track<stored::Float>(at + 92),
        .horizontal_range = reader.track<stored::Float>(at + 112),
        .gravity = reader.track<stored::Float>(at + 132),
        .lifespan = reader.track<stored::Float>(at + 152),
        .lifespan_vary = record.f32(172),
        .emission_rate = reader.track<stored::Float>(at + 176),
        .emission_rate_vary = record.f32(196),
        .emission_area_length = reader.track<stored::Float>(at + 200),
        .emission_area_width = reader.track<stored::Float>(at + 220),
        .z_source = reader.track<stored::Float>(at + 240),
        .color = read_lifetime_track<stored::Vec3>(reader, at + 260),
        .alpha = read_lifetime_track<stored::Fraction>(reader, at + 276),
        .scale = read_lifetime_track<stored::Vec2>(reader, at + 292),
        .scale_vary = record.vec2(308),
        .head_cell = read_lifetime_track<stored::Int16>(reader, at + 316),
        .tail_cell = read_lifetime_track<stored::Int16>(reader, at + 332),
        .tail_length = record.f32(348),
        .twinkle_speed = record.f32(352),
        .twinkle_percent = record.f32(356),
        .twinkle_scale_min = record.f32(360),
        .twinkle_scale_max = record.f32(364),
        .burst_multiplier = record.f32(368),
        .drag = record.f32(372),
        .base_spin = record.f32(376),
        .base_spin_vary = record.f32(380),
        .spin = record.f32(384),
        .spin_vary = record.f32(388),
        .wind_vector = record.vec3(416),
        .wind_time = record.f32(428),
        .spline_points = read_spline_points(reader, at + 448),
        .enabled = reader.track<stored::Byte>(at + 456),
        .multi_texture = {decode_layer(record, 0), decode_layer(record, 1)},
    };
}

} // namespace

Parsed<std::vector<ParticleEmitter>> read_particle_emitters(const M2Array& records, const M2File& model,
                                                            const TrackContext& context) {
    auto emitters = read_animated_records(context, records, decode_emitter);
    if (!emitters) return emitters;
    // Entries match emitters by index. With 3 emitters and 2 entries, the third keeps multipliers
    // of 1, and surplus entries are ignored.
    for (std::size_t index = 0; index < std::min(emitters->size(), model.extended_particles.size()); ++index) {
        (*emitters)[index].color_multiplier = model.extended_particles[index].color_multiplier;
        (*emitters)[index].alpha_multiplier = model.extended_particles[index].alpha_multiplier;
    }
    return emitters;
}

} // namespace veldra::formats
