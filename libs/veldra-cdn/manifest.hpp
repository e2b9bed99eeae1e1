#pragma once

#include "veldra-base/records/record.hpp"
#include "veldra-casc/key.hpp"
#include "veldra-casc/remote_source.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldra::cdn {

/// One file of a manifest. Keys are 32 hexadecimal digits.
struct ManifestFile {
    std::uint32_t fdid = 0;
    std::string ckey;
    std::string ekey;
    std::uint64_t size = 0; ///< Decoded.
    std::string archive;    ///< Empty for a file that lies loose on the CDN under its `ekey`.
    std::uint64_t offset = 0;
    std::uint64_t encoded_size = 0;

    static Record<ManifestFile> record();
};

/// The files of one build that the game reads, and where the CDN keeps them.
struct Manifest {
    std::string build;              ///< Four dotted numbers, so it is safe as a folder name.
    std::string build_config;       ///< For `Cdn::fetch_config`.
    std::vector<std::string> paths; ///< Listfile lines.
    std::vector<ManifestFile> files;

    static std::expected<Manifest, std::string> parse(std::string_view toml);
    [[nodiscard]] std::expected<std::string, std::string> to_toml() const;

    /// The bytes that a full download fetches; files that share an `ekey` count once.
    [[nodiscard]] std::uint64_t download_size() const;

    static Record<Manifest> record();
};

/// Exactly 32 hexadecimal digits, or nothing.
std::optional<casc::Key> parse_key(std::string_view text);

/// The files as `CascStorage::open_from_source` takes them, without those whose keys are malformed.
std::vector<casc::FileEntry> manifest_entries(std::span<const ManifestFile> files);

} // namespace veldra::cdn
