#pragma once

#include "veldra-casc/casc.hpp"
#include "veldra-casc/encoding/parser.hpp"
#include "veldra-casc/repair/repair.hpp"
#include "veldra-casc/storage/local.hpp"
#include "veldra-casc/usage_recorder.hpp"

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

    // The ways to one variant of a file.
    [[nodiscard]] bool is_present(const Key& encoded_key) const;
    [[nodiscard]] CascResult<Decoded> read_remote(const FileRequest& request) const;
    [[nodiscard]] CascResult<Decoded> read_local(const FileRequest& request) const;
    [[nodiscard]] CascResult<Decoded> repair_read(const FileRequest& request, const CascError& local_error) const;
};

} // namespace veldra::casc
