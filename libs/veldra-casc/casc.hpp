#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/blte/decoded.hpp"
#include "veldra-casc/config/build_config.hpp"
#include "veldra-casc/config/build_info.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/listfile.hpp"
#include "veldra-casc/remote_source.hpp"
#include "veldra-casc/root/parser.hpp"
#include "veldra-casc/settings.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldra::casc {

/// Read-only access to the files of one World of Warcraft build, from an installation or a remote source.
///
/// Open it, give it a listfile, then share it: every const member is safe from any thread.
class CascStorage {
public:
    /// Opens a local installation. Nothing is ever written inside it.
    static CascResult<CascStorage> open(const StorageOptions& options);

    /// A storage of just `files`, whose bytes come from `source`. `build_name` is four dotted numbers.
    static CascResult<CascStorage> open_from_source(std::unique_ptr<RemoteSource> source,
                                                    std::span<const FileEntry> files, std::string_view build_config,
                                                    std::string_view build_name, std::string_view locale,
                                                    std::filesystem::path root_dir);

    CascStorage(CascStorage&&) noexcept;
    CascStorage& operator=(CascStorage&&) noexcept;
    ~CascStorage();

    void set_listfile(Listfile listfile);

    /// The file's content. One that needs an unknown key is also logged as skipped.
    [[nodiscard]] CascResult<Bytes> read_file(std::uint32_t file_id) const;
    [[nodiscard]] CascResult<Bytes> read_path(std::string_view path) const;
    [[nodiscard]] CascResult<Decoded> try_read_file(std::uint32_t file_id, Decoding decoding) const;

    /// Whether the build has the file in this locale. It may still not be downloaded.
    [[nodiscard]] bool has_file(std::uint32_t file_id) const;

    /// Ignores letter case and the kind of slash.
    [[nodiscard]] std::optional<std::uint32_t> file_id_for_path(std::string_view path) const;
    [[nodiscard]] std::optional<std::string> path_for_file_id(std::uint32_t file_id) const;

    /// From now on, notes every file read and every path looked up.
    void start_recording() const;
    [[nodiscard]] bool is_recording() const;
    /// Both in ascending FileDataID order.
    [[nodiscard]] std::vector<std::uint32_t> recorded_file_ids() const;
    [[nodiscard]] std::vector<std::pair<std::uint32_t, std::string>> recorded_paths() const;

    /// Whether the files come from a remote source rather than an installation.
    [[nodiscard]] bool from_remote_source() const;
    /// The folder that holds `.build.info` and `Data`.
    [[nodiscard]] const std::filesystem::path& root_dir() const;
    [[nodiscard]] const BuildInfoRow& build_info() const;
    [[nodiscard]] const BuildConfig& build_config() const;
    [[nodiscard]] const BuildVersion& build_version() const;
    [[nodiscard]] const std::string& locale() const;
    [[nodiscard]] std::uint32_t locale_flags() const;
    [[nodiscard]] const RootIndex& root() const;
    /// Null until one is set.
    [[nodiscard]] const Listfile* listfile() const;

private:
    struct State;

    explicit CascStorage(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace veldra::casc
