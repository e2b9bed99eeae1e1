#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/error.hpp"
#include "veldra-casc/key.hpp"
#include "veldra-casc/piece_reader.hpp"
#include "veldra-casc/remote_source.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace veldra::casc {

enum class RootFormat : std::uint8_t { Legacy, MfstV1, MfstV2 };

std::string_view name_of(RootFormat format);

/// Bits of `RootEntry::content_flags`.
namespace content_flag {
constexpr std::uint32_t windows = 0x8;
constexpr std::uint32_t mac_os = 0x10;
constexpr std::uint32_t low_violence = 0x80;
constexpr std::uint32_t do_not_load = 0x100;
constexpr std::uint32_t no_name_hash = 0x1000'0000;
} // namespace content_flag

constexpr std::uint32_t all_locales = 0xFFFF'FFFF;

/// One variant of a file. The hashes of the files' names are passed over: nothing finds a file by one, and a build's
/// millions of them would take a tenth of what an open storage holds.
struct RootEntry {
    std::uint32_t file_id;
    Key content_key;
    std::uint32_t content_flags;
    std::uint32_t locale_flags;
};

/// The build's root table: FileDataID to content key, per locale and variant. Immutable.
class RootIndex {
public:
    static CascResult<RootIndex> parse(ByteView bytes);
    /// As the bytes arrive. `size_hint` is about the file's size, which sizes the table.
    static CascResult<RootIndex> parse(PieceReader& reader, std::size_t size_hint);

    /// A table in which each of `files` serves every locale.
    static RootIndex from_files(std::span<const FileEntry> files);

    /// The file's variants in any of the locales (0 selects all), best candidate first.
    [[nodiscard]] std::vector<RootEntry> entries_for(std::uint32_t file_id, std::uint32_t locale_flags) const;

    [[nodiscard]] std::size_t entry_count() const { return records_.size(); }
    [[nodiscard]] std::size_t file_count() const { return file_count_; }
    [[nodiscard]] RootFormat format() const { return format_; }

private:
    struct Block {
        std::uint32_t first_position;
        std::uint32_t content_flags;
        std::uint32_t locale_flags;
    };

    /// A build has millions of these, so what a block shares is kept once.
    struct Record {
        Key content_key;
        std::uint32_t file_id;
        std::uint32_t position; ///< Among all records of the file. It tells the block.
    };

    [[nodiscard]] std::uint32_t next_position() const { return static_cast<std::uint32_t>(records_.size()); }
    [[nodiscard]] const Block& block_of(const Record& record) const;
    CascResult<void> read_block(PieceReader& reader, std::uint32_t count, std::uint32_t content_flags,
                                std::uint32_t locale_flags);
    void sort_records();

    std::vector<Block> blocks_;
    std::vector<Record> records_; ///< By FileDataID, then in file order.
    std::size_t file_count_ = 0;
    RootFormat format_ = RootFormat::MfstV2;
};

} // namespace veldra::casc
