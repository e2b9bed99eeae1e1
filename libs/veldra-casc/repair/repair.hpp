#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-casc/config/build_info.hpp"
#include "veldra-casc/key.hpp"
#include "veldra-casc/repair/archive_group.hpp"

#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace veldra::casc {

/// Fetches from the CDN what a damaged or incomplete installation cannot deliver, and keeps it in a folder of our
/// own. Safe from any thread; at most two downloads run in the whole process.
class Repair {
public:
    /// Null when `VELDRA_REPAIR=0` switches repairs off.
    static std::unique_ptr<Repair> create(const std::filesystem::path& root_dir, const BuildInfoRow& row,
                                          const std::filesystem::path& repair_dir);

    Repair(const std::filesystem::path& root_dir, const BuildInfoRow& row, std::filesystem::path repair_dir);

    /// The file's BLTE bytes, unchecked: the caller decodes them, and discards them when they are bad.
    std::expected<Bytes, std::string> fetch(const Key& encoded_key);

    /// Deletes the stored copy, and leaves the key alone for a while.
    void discard(const Key& encoded_key);

private:
    /// Why the CDN is not worth asking just now, if it is not.
    std::optional<std::string_view> reason_to_wait(const Key& encoded_key);
    void note_failure(const Key& encoded_key);
    void set_offline_since(std::optional<Instant> time);
    const std::optional<ArchiveGroupIndex>& archive_group();
    std::expected<Bytes, std::string> download(const Key& encoded_key);

    std::filesystem::path repair_dir_;
    std::filesystem::path data_dir_;
    std::vector<std::string> hosts_;
    std::string cdn_path_;
    std::string cdn_key_;

    std::once_flag archive_group_loaded_;
    std::optional<ArchiveGroupIndex> archive_group_;

    std::mutex mutex_; ///< Never held during a download.
    std::map<Key, Instant> failed_at_;
    std::optional<Instant> offline_since_;
};

} // namespace veldra::casc
