/*
 * Encodes a level in three steps and undoes them in reverse order, giving nothing as soon as one
 * of them fails.
 */
#include "course/share_code.hpp"

#include "veldra-base/base64.hpp"
#include "veldra-base/compression.hpp"
#include "veldra-base/text.hpp"

namespace halvoria::course {
namespace {

// Affects only the length of a code and the time to make it; deflate data unpacks the same way
// whatever its level.
constexpr int compression_level = 9;
/// Bytes of a code's text that are read; a short code could otherwise unpack to gigabytes.
constexpr std::size_t longest_text = 4 * 1024 * 1024;

} // namespace

std::string level_to_share_code(const LevelFile& level) {
    const Bytes packed = compress(DeflateFormat::Raw, bytes_of(level_to_toml(level)), compression_level);
    return std::string(share_code_prefix) + to_base64(packed, Base64::UrlSafe);
}

std::optional<LevelFile> level_from_share_code(std::string_view text) {
    const auto payload = strip_prefix(trim(text), share_code_prefix);
    if (!payload) return std::nullopt;
    const auto packed = from_base64(trim(*payload), Base64::UrlSafe);
    if (!packed) return std::nullopt;
    const auto toml = decompress_prefix(DeflateFormat::Raw, *packed, longest_text);
    // Valid base64 can unpack to arbitrary bytes, so they are checked before being parsed as text.
    if (!toml || !is_utf8(text_of(*toml))) return std::nullopt;
    return level_from_text(text_of(*toml));
}

} // namespace halvoria::course
