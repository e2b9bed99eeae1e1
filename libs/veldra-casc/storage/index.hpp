#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/key.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace veldra::casc {

/// The local index knows an encoded key by its first nine bytes only.
using IndexKey = std::array<std::uint8_t, 9>;

IndexKey index_key(const Key& encoded_key);

/// Where one copy of a file lies.
struct IndexEntry {
    std::uint64_t offset;
    std::uint32_t archive;
    std::uint32_t size; ///< Including the data header.
    IndexKey key;
};

struct IndexName {
    std::uint8_t bucket;
    std::uint32_t version;
};

/// Reads a name such as "0a00000010.idx".
std::optional<IndexName> parse_index_name(std::string_view name);

/// The newest index file of every bucket, sorted by path.
IoResult<std::vector<std::filesystem::path>> list_index_files(const std::filesystem::path& data_dir);

/// The entries of all index files of an installation. Immutable.
class IndexTable {
public:
    /// A file that has vanished is reported as `InstallChanging`.
    static CascResult<IndexTable> load(const std::filesystem::path& data_dir);

    /// The table of one index file.
    static CascResult<IndexTable> parse(ByteView file);

    /// Every recorded copy, in the order in which they were read.
    [[nodiscard]] std::vector<IndexEntry> locations(const Key& encoded_key) const;
    [[nodiscard]] bool contains(const Key& encoded_key) const { return !records_of(encoded_key).empty(); }

    /// The number of distinct keys.
    [[nodiscard]] std::size_t size() const { return key_count_; }

private:
    /// An entry much as it is on disk: an installation has millions.
    struct Record {
        std::uint32_t size;
        IndexKey key;
        std::array<std::uint8_t, 5> location;
        std::uint8_t offset_bits;
    };

    CascResult<void> append_file(ByteView file);
    void sort_records();
    [[nodiscard]] std::span<const Record> records_of(const Key& encoded_key) const;

    std::vector<Record> records_; ///< By key, then in load order.
    std::size_t key_count_ = 0;
};

} // namespace veldra::casc
