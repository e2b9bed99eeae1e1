#pragma once

#include "standin/content/content.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace standin {

/// Where the parts of a stand-in lie. `cdn` holds `manifest.toml`, and everything else by the path of its address.
struct InstallPaths {
    explicit InstallPaths(const std::filesystem::path& folder)
        : wow(folder / "wow"), home(folder / "home"), cdn(folder / "cdn") {}

    std::filesystem::path wow;
    std::filesystem::path home;
    std::filesystem::path cdn;
    /// What the game's web host serves, by the path of its address: pictures, update channels.
    std::filesystem::path web = cdn / "web";
    std::filesystem::path flavor = wow / "_retail_";
    std::filesystem::path settings = home / "veldra.toml";
    std::filesystem::path keyfile = home / "keys.txt";
    std::filesystem::path cache = home / "cache";
    std::filesystem::path listfile = cache / "listfile" / "community-listfile.csv";
    std::filesystem::path definitions = cache / "wowdbdefs" / "definitions";
    std::filesystem::path manifest = cdn / "manifest.toml";
};

enum class InstallScale : std::uint8_t {
    Compact,
    /// Index, encoding, root and listfile are padded to the size of a real installation's, for benchmarks.
    FullSize,
};

enum class Rewrite : std::uint8_t {
    Always,
    /// Leaves an earlier stand-in that holds exactly this content as it is, with the caches derived from it.
    WhenChanged,
};

struct InstallSummary {
    std::size_t file_count = 0;
    std::uint64_t bytes_written = 0;
    /// The folder held this content already, and nothing was written.
    bool up_to_date = false;
};

/// Writes `content` into `folder` as an installation, a per-user folder and a CDN: the same bytes on every run.
/// An earlier stand-in there is replaced, keeping its saves, settings and logs; a folder with anything else in it is
/// refused.
std::expected<InstallSummary, std::string> install(const Content& content, const std::filesystem::path& folder,
                                                   InstallScale scale = InstallScale::Compact,
                                                   Rewrite rewrite = Rewrite::Always);

} // namespace standin
