/*
 * Turns emitter descriptions into the binary records that a model stores for them. The fixed
 * fields go into a RecordWriter in file order, while tracks and lists go into the shared block and
 * leave a reference in the record. The order of the put calls is therefore the layout, and the
 * pad_to calls pin the byte offsets. Encoding particles also interns their textures into the
 * model's list, which must not have outgrown a packed index by then.
 */
#include "standin/writers/emitter_records.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-formats/m2/bezier_path.hpp"

#include <bit>

namespace standin {
namespace {

using namespace veldra;

constexpr std::uint32_t no_id = 0xFFFFFFFF;
constexpr std::uint32_t has_tail = 0x40000;
constexpr std::uint32_t gravity_is_vector = 0x800000;
constexpr std::uint32_t has_layers = 0x10000000;
constexpr unsigned texture_index_bits = 5;
constexpr std::size_t layer_count = 2;

// Three bits are derived from the contents instead of being left to the caller. A pull and layers
// change how other fields are written, so their bits have to agree with put_emission and
// pack_textures.
std::uint32_t flags_of(const Particles& emitter) {
    return emitter.flags | (emitter.tail_length > 0 ? has_tail : 0) | (emitter.pull ? gravity_is_vector : 0) |
           (emitter.layers.empty() ? 0 : has_layers);
}

// Up to three indices of 5 bits share one number, the emitter's own texture lowest. Textures 3, 1
// and 2 give 3 | 1 << 5 | 2 << 10 = 2083.
std::uint16_t pack_textures(const Particles& emitter, const AnimatedBlock& block, std::vector<TextureRef>& textures) {
    unsigned indices = intern(textures, emitter.texture);
    for (std::size_t layer = 0; layer < emitter.layers.size(); ++layer)
        indices |= unsigned{intern(textures, emitter.layers[layer].texture)} << (layer + 1) * texture_index_bits;
    // Tested after interning and for the whole list, since an index of 32 would spill into the
    // next layer's bits.
    block.require(textures.size() <= 1u << texture_index_bits, "its particles use more than 32 textures");
    return static_cast<std::uint16_t>(indices);
}

/// Two bytes of direction and a signed length, in the bits of a float.
float pack_vector(Vec3 pull) {
    constexpr float length_step = -0.04238648f;
    const float signed_length = length(pull) * signum(pull.z);
    // The division below needs a length other than 0.
    if (signed_length == 0.0f) return 0.0f;
    // Dividing by the signed length flips a downward pull, so the vertical part is never negative
    // and x and y are enough to store. A pull of (0, 0, -4.238648) gives the direction bytes 0 and
    // 0 and a length of 100 steps.
    const Vec3 direction = pull / signed_length * 128.0f;
    return ByteReader(packed(round_to<std::int8_t>(direction.x), round_to<std::int8_t>(direction.y),
                             round_to<std::int16_t>(signed_length / length_step)))
        .f32();
}

/// Sign and magnitude, in steps of 1/512.
std::array<std::uint16_t, 2> encode_scroll(Vec2 speed) {
    const auto fixed = [](float value) {
        // The sign is the top bit, not two's complement: -0.5 becomes 256 | 0x8000 = 0x8100. That
        // leaves 15 bits for the magnitude, so speeds of 64 and more do not fit.
        return static_cast<std::uint16_t>(round_to<std::int16_t>(std::abs(value) * 512.0f) | (value < 0 ? 0x8000 : 0));
    };
    return {fixed(speed.x), fixed(speed.y)};
}

/// Spreads the values evenly over a particle's life.
template <class T, class Encode>
std::array<ArrayRef, 2> add_lifetime_track(ModelBlock& block, const std::vector<T>& values, Encode encode_value) {
    constexpr std::size_t end_of_life = 32767;
    std::vector<std::uint16_t> times;
    times.reserve(values.size());
    // Three values get the times 0, 16383 and 32767. The first time is a plain 0 because a single
    // value would otherwise divide by 0.
    for (std::size_t index = 0; index < values.size(); ++index)
        times.push_back(static_cast<std::uint16_t>(index == 0 ? 0 : index * end_of_life / (values.size() - 1)));
    return {block.add(times), block.add_records(values, encode_value)};
}

void put_emission(RecordWriter& record, const Particles& emitter, AnimatedBlock& block) {
    // Some of these fields are plain floats in Particles but tracks in the record; passing them
    // here makes constant tracks of them.
    const auto put_track = [&](const Track<float>& track) { record.put(block.track<stored::Float>(track, 0.0f)); };
    // A stretch of 0 and 0 stands for the entire spline, which is stored as 0 to 1.
    const bool whole_spline = emitter.shape == EmitterShape::Spline && emitter.area == Vec2(0.0f);
    put_track(emitter.speed);
    put_track(emitter.speed_variation);
    put_track(emitter.spread);
    // On a spline this field scatters the particles sideways instead.
    put_track(emitter.shape == EmitterShape::Spline ? 0.0f : emitter.turn);
    // One field holds either the four packed bytes of a vector or a plain number; flags_of sets
    // gravity_is_vector by the same test.
    put_track(emitter.pull ? pack_vector(*emitter.pull) : emitter.gravity);
    put_track(emitter.lifespan);
    record.put(emitter.lifespan_variation);
    put_track(emitter.rate);
    record.put(emitter.rate_variation);
    put_track(emitter.area.x);
    put_track(whole_spline ? 1.0f : emitter.area.y);
    put_track(emitter.source_height);
}

void put_appearance(RecordWriter& record, const Particles& emitter, ModelBlock& block) {
    record.put(add_lifetime_track(block, emitter.colors, [](Vec3 color) { return packed(color * 255.0f); }));
    record.put(
        add_lifetime_track(block, emitter.alphas, [](float alpha) { return encode(stored::Fraction{}, alpha); }));
    // Width and height as a pair: a size of 0.25 with an aspect of 2 is stored as 0.25 and 0.5.
    record.put(
        add_lifetime_track(block, emitter.sizes, [&](float size) { return packed(size, size * emitter.aspect); }));
    // Added to the block once; both fields that take it refer to the same arrays.
    const auto cells = add_lifetime_track(block, emitter.cells, [](std::int16_t cell) { return packed(cell); });
    record.put(Vec2(emitter.size_variation), cells, cells, emitter.tail_length);
    record.put(emitter.twinkle_speed, emitter.twinkle_share, emitter.twinkle_scale);
}

} // namespace

Bytes encode_particles(const Particles& emitter, AnimatedBlock& block, std::vector<TextureRef>& textures) {
    block.require(emitter.layers.empty() || emitter.layers.size() == layer_count, "particles take two layers or none");
    block.require(emitter.shape != EmitterShape::Spline || formats::BezierPath::from_points(emitter.spline),
                  "a spline emitter needs 4, 7, 10... points");
    // The record has fields for two layers in any case, so an emitter without layers gets default
    // ones here. flags_of and pack_textures still go by the emitter's own list, or the defaults
    // would be interned as textures.
    std::vector<ParticleLayer> layers = emitter.layers;
    layers.resize(layer_count);

    RecordWriter record;
    record.put(no_id, flags_of(emitter), emitter.position, emitter.bone, pack_textures(emitter, block, textures));
    record.pad_to(40).put(emitter.blend, emitter.shape).pad_to(44);
    // In steps of 1/32: a scale of 1 is stored as 32, and 8 would give 256, one more than a byte
    // holds.
    for (const ParticleLayer& layer : layers)
        record.put(round_to<std::uint8_t>(layer.scale * 32.0f));
    record.pad_to(48).put(emitter.rows, emitter.columns);
    put_emission(record, emitter, block);
    put_appearance(record, emitter, block);

    constexpr float burst_multiplier = 1.0f;
    // A spin or a spread alone is enough for a random start, and pi either way covers the full
    // circle.
    const float start_angle_spread = emitter.spin != 0 || emitter.spin_spread != 0 ? pi : 0.0f;
    record.put(burst_multiplier, emitter.drag, 0.0f, start_angle_spread, emitter.spin, emitter.spin_spread);
    record.pad_to(416).put(emitter.wind, emitter.wind_time);
    record.pad_to(448).put(block.add(emitter.spline));
    record.put(block.track<stored::Byte>(emitter.enabled, 1));
    record.put(encode_scroll(layers[0].scroll), encode_scroll(layers[1].scroll));
    record.put(encode_scroll(layers[0].scroll_variation), encode_scroll(layers[1].scroll_variation));
    return record.take();
}

Bytes encode_ribbon(const Ribbon& ribbon, AnimatedBlock& block, std::uint16_t texture, std::uint16_t material) {
    RecordWriter record;
    record.put(no_id, std::uint32_t{ribbon.bone}, ribbon.position);
    // The record refers to lists of textures and materials, here with one entry apiece.
    record.put(block.add(std::vector{texture}));
    record.put(block.add(std::vector{material}));
    record.put(block.track<stored::Vec3>(ribbon.color, Vec3(1.0f)));
    record.put(block.track<stored::Fraction>(ribbon.alpha, 1.0f));
    // One track serves both height fields, so the ribbon reaches equally far to either side of its
    // point.
    const TrackHeader half_height = block.track<stored::Float>(ribbon.half_height, 0.0f);
    record.put(half_height, half_height, ribbon.edges_per_second, ribbon.lifetime, ribbon.gravity);
    record.put(ribbon.rows, ribbon.columns, block.track<stored::Int16>(ribbon.cell, 0));
    record.put(block.track<stored::Byte>(ribbon.visible, 1), 0u);
    return record.take();
}

Bytes encode_particle_multipliers(const std::vector<Particles>& emitters) {
    // The space reserved at the front takes the reference to the records, which is known once they
    // have been added. They keep the order of the emitters, as this is what matches a multiplier
    // to its emitter.
    ModelBlock chunk(sizeof(ArrayRef));
    chunk.set(0, chunk.add_records(emitters, [](const Particles& emitter) {
        return packed(emitter.source_height, emitter.color_multiplier, emitter.alpha_multiplier, ArrayRef{},
                      ArrayRef{});
    }));
    return to_bytes(chunk.bytes());
}

} // namespace standin
