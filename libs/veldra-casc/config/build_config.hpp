#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldra::casc {

/// The two names of one of the build's table files, in hexadecimal.
struct KeyPair {
    std::string content_key;
    std::string encoded_key;
};

/// The text file that names a build's tables. Absent keys read as empty.
struct BuildConfig {
    std::string root;
    KeyPair encoding;
    std::vector<std::uint64_t> encoding_sizes;
    KeyPair install;
    KeyPair download;
    std::string build_name;
    std::string build_uid;
    std::string build_product;
    std::map<std::string, std::string, std::less<>> entries; ///< Every key of the file.

    /// Malformed lines are skipped.
    static BuildConfig parse(std::string_view text);
};

struct BuildVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    std::uint32_t build = 0;

    /// Such as "12.1.5.70783".
    [[nodiscard]] std::string to_string() const;

    friend auto operator<=>(const BuildVersion&, const BuildVersion&) = default;
};

/// Exactly four dotted numbers, or nothing.
std::optional<BuildVersion> parse_build_version(std::string_view text);

/// Whether a text may stand as a hash in a path or an address: four or more hexadecimal digits.
bool is_hash(std::string_view text);

/// "ab/cd/abcd...": how installations and the CDN spread files over folders. `hash` satisfies `is_hash`.
std::string hash_path(std::string_view hash);

/// Where a configuration file lies below the `Data` folder; nothing when `hash` is no hash.
std::optional<std::filesystem::path> config_path(std::string_view hash);

/// The words after `key = ` on the first such line of a CDN configuration.
std::vector<std::string> config_values(std::string_view text, std::string_view key);

} // namespace veldra::casc
