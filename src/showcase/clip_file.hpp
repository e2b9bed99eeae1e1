// The title clips on disk: one file per mode, kept in a folder named after the courses they show.
#pragma once

#include "base/prelude.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/image_codec.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldra {
struct Image;
template <class T>
class Assets;
} // namespace veldra

namespace veldra::render {
struct Install;
}

namespace halvoria {

struct TitleClips;

/// Part of the cache key: raise it whenever the frames or the file change their form.
inline constexpr std::uint32_t clip_format = 10;

/// "Wettkampf.clip", "Endlos.clip", "Solo.clip" for slots 0, 1, 2.
std::string clip_file_name(std::size_t slot);

/// Sixteen hexadecimal digits that change with the built-in levels of the filmed sites and with `clip_format`.
std::string clip_cache_key();

/// Nothing when the game data keep no cache, so that nothing is written where the player expects none.
std::optional<Path> clip_cache_dir(const render::Install* install);

/// Each frame as its length (u32, little-endian) and its bytes, in playing order.
Bytes write_clip(const std::vector<Bytes>& frames);

/// Nothing for a file shorter than one length or with a frame that runs past its end; 1 to 3 stray bytes at the end
/// are ignored.
std::optional<std::vector<Bytes>> read_clip(ByteView file);

/// Makes the frames the slot's clip. The middle frame of the `Wettkampf` clip becomes the poster, if it decodes.
void load_clip_slot(TitleClips& clips, std::size_t slot, std::vector<Bytes> frames, Assets<Image>& images);

/// What a cache folder holds: each slot's frames, none where the file is missing or damaged, and the decoded
/// poster of the `Wettkampf` clip.
struct CachedClips {
    std::array<std::vector<Bytes>, 3> slots{};
    std::optional<RgbaImage> poster{};
};

/// Whether the folder holds any clip file to read.
bool has_cached_clip(const Path& folder);

/// Reads and decodes, so it blocks; safe from any thread.
CachedClips read_cached_clips(const Path& folder);

/// Makes the cached clips the slots' clips, as `load_clip_slot` would, with the poster that was decoded beside them.
void load_cached_clips(TitleClips& clips, CachedClips cached, Assets<Image>& images);

} // namespace halvoria
