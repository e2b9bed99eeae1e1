#pragma once

#include "veldra-base/clock.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-casc/encoding/parser.hpp"
#include "veldra-casc/piece_reader.hpp"
#include "veldra-casc/repair/repair.hpp"
#include "veldra-casc/storage/local.hpp"
#include "veldra-casc/usage_recorder.hpp"

#include <optional>
#include <string_view>

namespace veldra::casc {

/// What an open storage holds. casc_open.cpp fills it and casc.cpp reads through it.
struct CascStorage::State {
    std::filesystem::path root_dir;
    BuildInfoRow build_info;
    BuildConfig build_config;
    BuildVersion build_version;
    std::string locale;
    std::uint32_t locale_flags = 0;
    KeyStore keys;
    EncodingTable encoding;
    RootIndex root;
    std::optional<Listfile> listfile;
    UsageRecorder recorder;

    /// Exactly one of these two is set.
    std::unique_ptr<LocalStorage> local;
    std::unique_ptr<RemoteSource> remote;
    /// Only beside `local`.
    std::unique_ptr<Repair> repair;

    // The steps of opening, in their order.
    CascResult<void> choose_build(const StorageOptions& options);
    CascResult<void> set_version_and_locale(std::string locale_name);
    CascResult<void> load_build_config();
    CascResult<void> load_keys(const std::filesystem::path& keyfile);
    CascResult<void> load_index();
    CascResult<void> load_encoding();
    CascResult<void> load_root();
    [[nodiscard]] CascResult<Decoded> read_table_file(const FileRequest& request) const;

    /// Makes one of the build's own tables from its bytes as they arrive, given about how many there are.
    template <class Table>
    using ParseTable = CascResult<Table> (*)(PieceReader&, std::size_t);
    template <class Table>
    /// Logs the bytes read and decoded for it under `name`, timed from `watch`.
    [[nodiscard]] CascResult<Table> read_table(std::string_view name, const FileRequest& request,
                                               ParseTable<Table> parse, const Stopwatch& watch) const;
    /// `decoded` counts the bytes decoded on the way.
    template <class Table>
    [[nodiscard]] std::optional<Table> stream_table(const FileRequest& request, ParseTable<Table> parse,
                                                    std::size_t& decoded) const;

    // The ways to one variant of a file.
    [[nodiscard]] bool is_present(const Key& encoded_key) const;
    [[nodiscard]] CascResult<Decoded> read_remote(const FileRequest& request) const;
    [[nodiscard]] CascResult<Decoded> read_local(const FileRequest& request) const;
    [[nodiscard]] CascResult<Decoded> repair_read(const FileRequest& request, const CascError& local_error) const;
};

} // namespace veldra::casc
