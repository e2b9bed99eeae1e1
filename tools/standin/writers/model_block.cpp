/*
 * Lays out model data as a header and the arrays it points at, with animation keys in one list per
 * animation. The `track` template encodes keys for add_loop or add_track, which store them here
 * or, for an external animation, in a block of its own. Loop lengths and those blocks fill up as
 * tracks are added, so global_loops() and write_anim_files() must come after the last track.
 */
#include "standin/writers/model_block.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-base/numbers.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace standin {

using namespace veldra;

namespace {

constexpr std::size_t array_alignment = 4;
constexpr int fixed_one = 32767;

// Shifts the range so that -1 is stored as 0, 0 as 32767, and positive values land in the negative
// half: 1 gives 32767 - 32768 = -1. The input must lie within -1 to 1, which normalizing in
// `encode` ensures.
std::int16_t compress_component(float value) {
    const int steps = round_to<int>(value * fixed_one);
    return static_cast<std::int16_t>(steps > 0 ? steps - fixed_one - 1 : steps + fixed_one);
}

} // namespace

ArrayRef ModelBlock::add(std::size_t count, ByteView elements) {
    // An empty array adds neither bytes nor padding, and its offset is 0.
    if (count == 0) return {};
    data_.align(array_alignment);
    const ArrayRef array{static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(data_.size())};
    data_.bytes(elements);
    return array;
}

Bytes encode(stored::CompressedQuat /*kind*/, Quat value) {
    value = normalize(value);
    return packed(compress_component(value.x), compress_component(value.y), compress_component(value.z),
                  compress_component(value.w));
}

Bytes encode(stored::Fraction /*kind*/, float value) {
    return packed(round_to<std::int16_t>(value * fixed_one));
}

AnimatedBlock::AnimatedBlock(std::size_t header_size, std::string model, std::vector<Animation> animations)
    : ModelBlock(header_size),
      model_(std::move(model)),
      animations_(std::move(animations)),
      anim_blocks_(animations_.size()) {}

void AnimatedBlock::require(bool condition, std::string_view problem) const {
    if (!condition) fatal(fmt::format("model {}: {}", model_, problem));
}

// The last key's time is the loop's length, so `keys` must not be empty. Loops of equal length
// share one entry.
TrackHeader AnimatedBlock::add_loop(const EncodedKeys& keys, Interpolation interpolation) {
    return add_track(std::span(&keys, 1), interpolation, intern(global_loops_, keys.times.back()));
}

TrackHeader AnimatedBlock::add_track(std::span<const EncodedKeys> keys, Interpolation interpolation,
                                     std::optional<std::uint16_t> global_loop) {
    // A spline key is followed by two tangents. The game drops them, so they just repeat the value.
    const std::size_t copies = interpolation >= Interpolation::Bezier ? 3 : 1;
    std::vector<ArrayRef> times;
    std::vector<ArrayRef> values;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        require(std::ranges::is_sorted(keys[index].times), "a track's keys are out of order");
        ByteWriter stored_values;
        for (const Bytes& value : keys[index].values) {
            for (std::size_t copy = 0; copy < copies; ++copy)
                stored_values.bytes(value);
        }
        // A loop belongs to no animation, so its single list stays here, and `animations_` is not
        // indexed for it.
        ModelBlock& target = !global_loop && animations_[index].external ? anim_blocks_[index] : *this;
        times.push_back(target.add(keys[index].times));
        // With three copies, two keys give two times but six values.
        values.push_back(target.add(keys[index].values.size() * copies, stored_values.view()));
    }
    // These outer lists stay in this block even where the keys they point at go to an .anim file.
    return {interpolation, global_loop.value_or(TrackHeader{}.global_loop), add(times), add(values)};
}

Bytes AnimatedBlock::write_anim_files(std::string_view chunk_id, const AllocateId& allocate,
                                      std::vector<WrittenFile>& files) const {
    RecordWriter entries;
    for (std::size_t index = 0; index < animations_.size(); ++index) {
        if (!animations_[index].external) continue;
        const auto [id, variation] = animations_[index].id;
        files.push_back({allocate(), fmt::format("{:04}-{:02}.anim", id, variation),
                         RecordWriter().model_chunk(chunk_id, anim_blocks_[index].bytes()).take()});
        entries.put(id, variation, files.back().file_id);
    }
    return entries.take();
}

} // namespace standin
