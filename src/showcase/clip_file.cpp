/*
 * Stores the title clips as files of length-prefixed frames and brings them back into
 * `TitleClips`. Reading is split in two: `read_cached_clips` does the file access and the poster's
 * decoding without touching `TitleClips` or the image assets, and `load_cached_clips` then moves
 * the result into them. The folder's name comes from a hash of the filmed levels and
 * `clip_format`, so a change to either leads to another folder and the clips are filmed anew.
 */
#include "showcase/clip_file.hpp"

#include "base/folders.hpp"
#include "base/title_clips.hpp"
#include "course/site.hpp"
#include "showcase/clip_frames.hpp"
#include "veldra-base/siphash.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-render/models/install.hpp"

#include <array>
#include <cassert>

namespace halvoria {
namespace {

/// Ends each level text in the cache key, a byte that no UTF-8 text holds.
constexpr std::uint8_t text_end = 0xFF;

/// The middle frame, if it decodes.
std::optional<RgbaImage> poster_of(const std::vector<Bytes>& frames) {
    if (frames.empty()) return std::nullopt;
    // Of 45 frames this takes index 22, and of two the second.
    return decode_clip_frame(frames[frames.size() / 2]);
}

// Without a new poster the one already in `clips` stays.
void show_poster(TitleClips& clips, std::optional<RgbaImage> poster, Assets<Image>& images) {
    if (poster) clips.poster = images.add(Image::rgba8(poster->width, poster->height, std::move(poster->pixels)));
}

} // namespace

std::string clip_file_name(std::size_t slot) {
    static constexpr std::array<std::string_view, 3> names{"Wettkampf.clip", "Endlos.clip", "Solo.clip"};
    assert(slot < names.size());
    return std::string(names.at(slot));
}

// The sites stand in slot order, so Kristallsee counts twice. Changing their order or number
// changes the key and leaves existing caches unused.
std::string clip_cache_key() {
    ByteWriter stream;
    for (const course::SiteId site :
         {course::SiteId::Kristallsee, course::SiteId::Himmelsleiter, course::SiteId::Kristallsee})
        stream.text(course::builtin_level_text(site)).u8(text_end);
    stream.u32(clip_format);
    const std::uint64_t hash = siphash13(stream.view());
    std::string digits(16, '0');
    // Fills from the last digit, four bits at a time, so small hashes keep their leading zeros and
    // the name stays 16 digits long.
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[digits.size() - 1 - i] = "0123456789abcdef"[(hash >> (4 * i)) & 0xF];
    return digits;
}

std::optional<Path> clip_cache_dir(const render::Install* install) {
    if (!install || !install->texture_cache) return std::nullopt;
    return data_folder() / "cache" / "halvoria-menu" / clip_cache_key();
}

Bytes write_clip(const std::vector<Bytes>& frames) {
    ByteWriter file;
    for (const Bytes& frame : frames)
        file.u32(static_cast<std::uint32_t>(frame.size())).bytes(frame);
    return file.take();
}

// A clip of no frames is written as zero bytes, which this refuses as too short.
std::optional<std::vector<Bytes>> read_clip(ByteView file) {
    constexpr std::size_t length_size = 4;
    if (file.size() < length_size) return std::nullopt;
    ByteReader reader(file);
    std::vector<Bytes> frames;
    while (reader.remaining() >= length_size) {
        const std::uint32_t length = reader.u32();
        // The length comes from the file, so it is checked against what remains before any bytes
        // are taken.
        if (!reader.has(length)) return std::nullopt;
        frames.push_back(to_bytes(reader.bytes(length)));
    }
    return frames;
}

void load_clip_slot(TitleClips& clips, std::size_t slot, std::vector<Bytes> frames, Assets<Image>& images) {
    // The poster has to be made before the next line moves the frames away.
    if (slot == 0) show_poster(clips, poster_of(frames), images);
    clips.slots.at(slot) = std::move(frames);
}

bool has_cached_clip(const Path& folder) {
    for (std::size_t slot = 0; slot < std::tuple_size_v<decltype(TitleClips::slots)>; ++slot)
        if (is_file(folder / clip_file_name(slot))) return true;
    return false;
}

CachedClips read_cached_clips(const Path& folder) {
    CachedClips cached;
    for (std::size_t slot = 0; slot < cached.slots.size(); ++slot) {
        const auto file = read_file(folder / clip_file_name(slot));
        if (!file) continue;
        if (auto frames = read_clip(*file)) cached.slots[slot] = std::move(*frames);
    }
    // Slot 0 is empty when its file was missing or refused, and then there is no poster.
    cached.poster = poster_of(cached.slots[0]);
    return cached;
}

void load_cached_clips(TitleClips& clips, CachedClips cached, Assets<Image>& images) {
    show_poster(clips, std::move(cached.poster), images);
    // Empty slots are skipped, so a missing file does not wipe a clip that the slot already holds.
    for (std::size_t slot = 0; slot < cached.slots.size(); ++slot)
        if (!cached.slots[slot].empty()) clips.slots.at(slot) = std::move(cached.slots[slot]);
}

} // namespace halvoria
