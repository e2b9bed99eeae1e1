#pragma once

#include "standin/writers/blte.hpp"
#include "veldra-base/files.hpp"
#include "veldra-casc/root/parser.hpp"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace standin {

/// How the installation holds a file.
enum class LocalCopy : std::uint8_t {
    Named,      ///< Behind a header with its key, as nearly all real files are.
    Unnamed,    ///< Behind a header whose key is zero.
    Headerless, ///< Just the container.
    Absent,     ///< In the tables, but not downloaded.
    Unlisted,   ///< Not even in the tables: it exists on the CDN only.
};

/// One variant of a file, ready to be put into a build.
struct StoredFile {
    std::uint32_t file_id = 0;
    veldra::casc::Key content_key{};
    veldra::casc::Key encoded_key{};
    std::uint64_t size = 0;
    veldra::Bytes encoded;
    std::uint32_t content_flags = 0;
    std::uint32_t locale_flags = veldra::casc::all_locales;
    LocalCopy local = LocalCopy::Named;
    bool loose = false; ///< The CDN keeps it under its own name, not in an archive.

    static StoredFile encode(std::uint32_t file_id, veldra::ByteView content, const BlteStyle& style = {});
};

constexpr std::string_view cdn_path = "tpr/wow";
constexpr std::uint32_t first_filler_id = 20'000'000;

struct BuildOptions {
    std::string version = "1.2.3.4";
    std::string cdn_hosts = "level3.blizzard.com us.cdn.blizzard.com";
    veldra::casc::RootFormat root_format = veldra::casc::RootFormat::MfstV2;
    std::size_t archive_size = 64 << 20; ///< An archive that has reached this many bytes takes no further file.
    /// Rows added to the root, encoding and index tables, from `first_filler_id` on. They lead to no data.
    std::uint32_t filler_count = 0;
};

/// File contents by relative path.
using FileTree = std::map<std::string, veldra::Bytes>;

struct CdnPlace {
    std::string archive; ///< Empty for a loose file.
    std::uint64_t offset = 0;
};

/// One build, as an installation holds it and as the CDN does.
struct CascBuild {
    std::string build_key;
    FileTree installation; ///< Below the folder that holds `.build.info`.
    FileTree cdn;          ///< By the path of their address, without its first slash.
    std::map<veldra::casc::Key, CdnPlace> cdn_places;
};

CascBuild write_casc_build(std::span<const StoredFile> files, const BuildOptions& options = {});

veldra::IoResult<> save_tree(const FileTree& tree, const veldra::Path& folder);

} // namespace standin
