#pragma once

#include "standin/writers/animation.hpp"
#include "standin/writers/record_writer.hpp"
#include "standin/writers/written_file.hpp"
#include "veldra-formats/m2/track.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

/// How model files point at an array.
struct ArrayRef {
    std::uint32_t count = 0;
    std::uint32_t offset = 0;
};

/// A header, followed by the arrays that it and their records point at.
class ModelBlock {
public:
    explicit ModelBlock(std::size_t header_size = 0) { data_.zeros(header_size); }

    ArrayRef add(std::size_t count, veldra::ByteView elements);

    /// For elements that `packed` writes as they are stored.
    template <class T>
    ArrayRef add(const std::vector<T>& elements) {
        return add(elements.size(), packed(elements));
    }

    /// `encode` gives the bytes of one record, and may itself add to the block.
    template <class Items, class Encode>
    ArrayRef add_records(const Items& items, Encode encode) {
        veldra::ByteWriter records;
        for (const auto& item : items)
            records.bytes(encode(item));
        return add(std::size(items), records.view());
    }

    /// Fills in header fields from `offset` on.
    template <class... Fields>
    void set(std::size_t offset, const Fields&... fields) {
        data_.patch_bytes(offset, packed(fields...));
    }

    [[nodiscard]] veldra::ByteView bytes() const { return data_.view(); }

private:
    veldra::ByteWriter data_;
};

struct TrackHeader {
    Interpolation interpolation = Interpolation::Hold;
    std::uint16_t global_loop = 0xFFFF;
    ArrayRef times;
    ArrayRef values;
};

/// The stored form of a value, by the kinds that the reader knows.
namespace stored = veldra::formats::stored;
veldra::Bytes encode(stored::CompressedQuat kind, veldra::Quat value);
veldra::Bytes encode(stored::Fraction kind, float value);

template <class Kind>
veldra::Bytes encode(Kind /*kind*/, const typename Kind::Value& value) {
    return packed(value);
}

/// A block that holds tracks, together with the global loops and the .anim files that they come to need.
class AnimatedBlock : public ModelBlock {
public:
    /// Tracks get a list of keys for each of `animations`. `model` is the name for errors.
    AnimatedBlock(std::size_t header_size, std::string model, std::vector<Animation> animations);

    /// `fallback` serves the animations for which the track has neither keys nor a rest value.
    template <class Kind, class T = typename Kind::Value>
    TrackHeader track(const Track<std::type_identity_t<T>>& track,
                      std::optional<std::type_identity_t<T>> fallback = std::nullopt) {
        if (!track.loop.empty()) return add_loop(encoded<Kind>(track.loop), track.interpolation);
        if (track.rest) fallback = track.rest;
        if (!fallback && track.by_animation.empty()) return {};

        const EncodedKeys rest = fallback ? encoded<Kind, T>({{0, *fallback}}) : EncodedKeys{};
        std::vector<EncodedKeys> keys;
        for (const Animation& animation : animations_) {
            const auto own = track.by_animation.find(animation.id);
            keys.push_back(own != track.by_animation.end() ? encoded<Kind>(own->second) : rest);
        }
        return add_track(keys, track.interpolation);
    }

    /// Ends the program, naming the model, unless `condition` holds.
    void require(bool condition, std::string_view problem) const;

    [[nodiscard]] const std::vector<Animation>& animations() const { return animations_; }
    [[nodiscard]] const std::vector<std::uint32_t>& global_loops() const { return global_loops_; }

    /// Adds the .anim files to `files`, their keys in a chunk `chunk_id`, and returns the AFID entries that name them.
    veldra::Bytes write_anim_files(std::string_view chunk_id, const AllocateId& allocate,
                                   std::vector<WrittenFile>& files) const;

private:
    struct EncodedKeys {
        std::vector<std::uint32_t> times;
        std::vector<veldra::Bytes> values;
    };

    template <class Kind, class T>
    static EncodedKeys encoded(const std::vector<Key<T>>& keys) {
        EncodedKeys result;
        for (const Key<T>& key : keys) {
            result.times.push_back(key.time_ms);
            result.values.push_back(encode(Kind{}, key.value));
        }
        return result;
    }

    TrackHeader add_loop(const EncodedKeys& keys, Interpolation interpolation);
    TrackHeader add_track(std::span<const EncodedKeys> keys, Interpolation interpolation,
                          std::optional<std::uint16_t> global_loop = std::nullopt);

    std::string model_;
    std::vector<Animation> animations_;
    /// By animation; used by the external ones.
    std::vector<ModelBlock> anim_blocks_;
    std::vector<std::uint32_t> global_loops_;
};

/// Where `item` is in `list`, to which it is added if it is new.
template <class T>
std::uint16_t intern(std::vector<T>& list, const T& item) {
    const auto index = static_cast<std::size_t>(std::ranges::find(list, item) - list.begin());
    if (index == list.size()) list.push_back(item);
    return static_cast<std::uint16_t>(index);
}

} // namespace standin
