#pragma once

#include "veldra-base/os/file.hpp"
#include "veldra-casc/key.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldra::casc {

/// Where the CDN keeps one file inside its archives.
struct ArchivedCopy {
    std::string archive;
    std::uint64_t offset;
    std::uint64_t size;
};

/// The installation's copy of the CDN's combined archive index. Only its table of contents is held in memory;
/// a lookup reads one page. Safe from any thread.
class ArchiveGroupIndex {
public:
    /// Finds the index through the CDN configuration `cdn_key` in the installation's `Data` folder.
    static std::expected<ArchiveGroupIndex, std::string> open(const std::filesystem::path& data_dir,
                                                              std::string_view cdn_key);

    [[nodiscard]] std::optional<ArchivedCopy> find(const Key& encoded_key) const;
    [[nodiscard]] std::size_t page_count() const { return last_keys_.size(); }

private:
    ArchiveGroupIndex(os::File file, std::vector<std::string> archives);

    std::expected<void, std::string> read_footer(std::uint64_t file_size);
    std::expected<void, std::string> read_contents(std::uint64_t file_size);

    os::File file_;
    std::vector<std::string> archives_;
    std::vector<Key> last_keys_; ///< Of each page, ascending, zero-filled after `key_size_` bytes.
    std::size_t page_size_ = 0;
    std::size_t key_size_ = 0;
    std::size_t size_width_ = 0;
};

} // namespace veldra::casc
