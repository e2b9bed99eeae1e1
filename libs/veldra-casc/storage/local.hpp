#pragma once

#include "veldra-base/clock.hpp"
#include "veldra-casc/blte/decoder.hpp"
#include "veldra-casc/storage/archives.hpp"
#include "veldra-casc/storage/index.hpp"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace veldra::casc {

/// One file to read, and how.
struct FileRequest {
    Key encoded_key;
    Key content_key;
    Decoding decoding = Decoding::Strict;
    std::optional<std::uint32_t> file_id{}; ///< For messages. The build's own tables have none.
};

/// One reading of the data folder.
struct LocalIndex {
    IndexTable index;
    DataArchives archives;
};

CascResult<LocalIndex> read_indices(const std::filesystem::path& data_dir);

/// The data folder of an installation, which the launcher may be updating while we read. Safe from any thread.
class LocalStorage {
public:
    static CascResult<std::unique_ptr<LocalStorage>> open(const std::filesystem::path& data_dir);

    LocalStorage(std::filesystem::path data_dir, LocalIndex index);

    /// Tries every recorded copy, and when none serves, once more after reading the index anew.
    /// `KeyNotFound` means that the installation lacks the file, `InstallChanging` that it has lost it.
    [[nodiscard]] CascResult<Decoded> read(const FileRequest& request, const KeyStore& keys) const;

    /// Where the content of the first copy whose header names the file lies, so that it can be read in pieces.
    /// Nothing when no copy says so.
    [[nodiscard]] std::optional<IndexEntry> named_copy(const Key& encoded_key) const;
    /// Exactly `size` bytes of an archive.
    [[nodiscard]] CascResult<Bytes> read_archive(std::uint32_t archive, std::uint64_t offset, std::uint32_t size) const;

    /// Reads the folder anew, at most once in 20 seconds. True when a new index is in place.
    bool reload_indices() const;

    [[nodiscard]] bool contains(const Key& encoded_key) const { return current()->index.contains(encoded_key); }
    [[nodiscard]] std::size_t entry_count() const { return current()->index.size(); }
    [[nodiscard]] std::size_t archive_count() const { return current()->archives.size(); }

private:
    /// A read keeps the index and archives that it began with, so a reload never waits for it.
    [[nodiscard]] std::shared_ptr<const LocalIndex> current() const;
    [[nodiscard]] bool claim_reload() const;

    std::filesystem::path data_dir_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const LocalIndex> index_;
    mutable std::optional<Instant> last_reload_;
};

} // namespace veldra::casc
