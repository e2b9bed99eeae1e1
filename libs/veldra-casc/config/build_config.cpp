/*
 * Parses the `key = value` text of a build config, along with the version numbers and hash-based
 * paths that go with it. Parsing a config cannot report an error: an absent entry becomes an empty
 * string, and it is left to the users of a value to reject it.
 */
#include "veldra-casc/config/build_config.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace veldra::casc {
namespace {

KeyPair key_pair(std::string_view value) {
    // `aa bb` gives content key `aa` and encoded key `bb`; a lone `aa` leaves the encoded key
    // empty.
    const auto [content_key, encoded_key] = split_once(value, ' ').value_or(TextPair{value, ""});
    return {std::string(content_key), std::string(encoded_key)};
}

} // namespace

BuildConfig BuildConfig::parse(std::string_view text) {
    BuildConfig config;
    for (const std::string_view raw_line : split_lines(text)) {
        const std::string_view line = trim(raw_line);
        if (line.starts_with('#')) continue;
        // A repeated key keeps its last value. A line without a value loses its final space to the
        // trim, no longer holds the separator and is skipped.
        if (const auto pair = split_once(line, " = ")) config.entries[std::string(pair->first)] = pair->second;
    }
    const auto value = [&](std::string_view key) {
        const auto entry = config.entries.find(key);
        return entry == config.entries.end() ? std::string_view() : std::string_view(entry->second);
    };
    config.root = value("root");
    config.encoding = key_pair(value("encoding"));
    config.install = key_pair(value("install"));
    config.download = key_pair(value("download"));
    config.build_name = value("build-name");
    config.build_uid = value("build-uid");
    config.build_product = value("build-product");
    // Pieces that are not numbers are left out, so `120 x 64` gives 120 and 64.
    for (const std::string_view piece : split(value("encoding-size"), ' ')) {
        if (const auto size = parse_number<std::uint64_t>(piece)) config.encoding_sizes.push_back(*size);
    }
    return config;
}

std::string BuildVersion::to_string() const {
    return fmt::format("{}.{}.{}.{}", major, minor, patch, build);
}

std::optional<BuildVersion> parse_build_version(std::string_view text) {
    const auto pieces = split(trim(text), '.');
    std::array<std::uint32_t, 4> numbers{};
    if (pieces.size() != numbers.size()) return std::nullopt;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto number = parse_number<std::uint32_t>(pieces[i]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return BuildVersion{numbers[0], numbers[1], numbers[2], numbers[3]};
}

bool is_hash(std::string_view text) {
    // Four digits are the least that fill both folder names in hash_path.
    return text.size() >= 4 && std::ranges::all_of(text, is_ascii_hex_digit);
}

// `abcdef` becomes `ab/cd/abcdef`. The caller checks the hash first, as substr throws when the
// text is shorter than two characters.
std::string hash_path(std::string_view hash) {
    return fmt::format("{}/{}/{}", hash.substr(0, 2), hash.substr(2, 2), hash);
}

std::optional<std::filesystem::path> config_path(std::string_view hash) {
    if (!is_hash(hash)) return std::nullopt;
    return "config/" + hash_path(hash);
}

std::vector<std::string> config_values(std::string_view text, std::string_view key) {
    // The separator is part of the prefix, so `root` does not match a line for `root-size`. Unlike
    // in BuildConfig::parse, the first matching line wins and lines are not trimmed.
    const std::string prefix = fmt::format("{} = ", key);
    for (const std::string_view line : split_lines(text)) {
        if (const auto rest = strip_prefix(line, prefix)) {
            const auto words = split_white_space(*rest);
            return {words.begin(), words.end()};
        }
    }
    // An absent key gives the same empty list as a key without values.
    return {};
}

} // namespace veldra::casc
