#pragma once

#include "veldra-formats/m2/block_reader.hpp"
#include "veldra-formats/m2/track.hpp"

#include <optional>
#include <type_traits>
#include <vector>

namespace veldra::formats {

/// A `BlockReader` that also reads tracks.
///
/// Any number of tracks may point at the same keys, so a small hostile file could decode to gigabytes. The reader
/// therefore has an allowance, in proportion to the size of its files, and fails when that is spent.
class TrackReader : public BlockReader {
public:
    explicit TrackReader(const TrackContext& context);

    template <class Kind>
    M2Track<typename Kind::Value> track(std::uint64_t header_offset) {
        const StoredTrack stored = locate(header_offset, Kind::size);
        M2Track<typename Kind::Value> track{{}, stored.global_sequence, stored.interpolation};
        track.keys.reserve(stored.keys.size());
        for (const StoredKeys& keys : stored.keys)
            track.keys.push_back({read_list<std::uint32_t>(keys.timestamps), values<Kind>(keys.values, keys.stride)});
        return track;
    }

    /// Decodes one value from the start of every `stride` bytes.
    template <class Kind>
    static std::vector<typename Kind::Value> values(ByteView bytes, std::size_t stride = Kind::size) {
        return read_records(bytes, stride, [](Record value) { return Kind::decode(value.bytes()); });
    }

    /// Takes `bytes` out of the allowance and hands them back; empty once it is spent.
    ByteView spend(ByteView bytes);

    [[nodiscard]] ByteView data() const { return context_.data; }

private:
    struct StoredKeys {
        ByteView timestamps;
        ByteView values;
        std::size_t stride = 1;
    };
    struct StoredTrack {
        std::vector<StoredKeys> keys;
        std::optional<std::uint16_t> global_sequence;
        std::uint16_t interpolation = 0;
    };
    struct KeySource {
        ByteView bytes;
        std::string_view name;
    };

    StoredTrack locate(std::uint64_t header_offset, std::size_t value_size);
    bool check_header(std::uint64_t header_offset);
    Record sub_array_header(std::uint32_t list_offset, std::size_t sequence, std::string_view what);
    [[nodiscard]] std::optional<KeySource> source_of(std::size_t sequence, bool global) const;
    std::optional<StoredKeys> locate_keys(ByteView source, Record times, Record values, std::size_t value_size);

    TrackContext context_;
    std::uint64_t allowance_;
};

/// Decodes each of `records` with `decode(reader, record, offset of the record)`, up to the first failure.
template <class Decode>
auto read_animated_records(const TrackContext& context, const M2Array& records, Decode decode) {
    TrackReader reader(context);
    std::vector<std::invoke_result_t<Decode, TrackReader&, Record, std::uint64_t>> list;
    list.reserve(records.size());
    for (std::size_t index = 0; index < records.size() && !reader.error(); ++index)
        list.push_back(decode(reader, Record(records[index]), records.offset_of(index)));
    return reader.finish(std::move(list));
}

} // namespace veldra::formats
