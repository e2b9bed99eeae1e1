/*
 * Finds where an encoded key lies within the CDN's archives. `open` goes from the CDN key to the
 * configuration and from there to the group index, then reads the footer before the contents,
 * because the footer gives the widths by which everything else is measured. `find` searches the
 * last keys held in memory and then reads one page from the file. Opening reports its failures as
 * text, while a lookup that fails to read its page gives nothing, just like an absent key.
 */
#include "veldra-casc/repair/archive_group.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/config/build_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace veldra::casc {
namespace {

constexpr std::size_t footer_size = 28;
constexpr std::size_t footer_layout_offset = 11;
constexpr std::size_t page_digest_size = 8;
/// Two bytes of archive number and four of offset.
constexpr std::size_t location_width = 6;

std::unexpected<std::string> path_failure(const Path& path, const IoError& error) {
    return std::unexpected(fmt::format("{}: {}", path_text(path), error.message()));
}

// A short read counts as a failure, so callers can parse the buffer without asking how much of it
// was filled.
std::expected<Bytes, std::string> read_exactly(const os::File& file, std::uint64_t offset, std::size_t size) {
    Bytes bytes(size);
    const auto count = file.read_at(offset, bytes);
    if (!count) return std::unexpected(count.error().message());
    if (*count != size) return std::unexpected("failed to fill whole buffer");
    return bytes;
}

// Index keys may be shorter than a `Key`. Padding both sides alike lets `find` compare whole keys
// in order. The prefix must not be longer than a `Key`, which `read_footer` sees to.
Key zero_filled(ByteView key_prefix) {
    Key key{};
    std::ranges::copy(key_prefix, key.begin());
    return key;
}

} // namespace

ArchiveGroupIndex::ArchiveGroupIndex(os::File file, std::vector<std::string> archives)
    : file_(std::move(file)), archives_(std::move(archives)) {}

std::expected<ArchiveGroupIndex, std::string> ArchiveGroupIndex::open(const Path& data_dir, std::string_view cdn_key) {
    const auto config_file = config_path(cdn_key);
    if (!config_file) return std::unexpected("no CDN key in .build.info");
    const auto config = read_text_file(data_dir / *config_file);
    if (!config) return path_failure(data_dir / *config_file, config.error());
    const auto group = config_values(*config, "archive-group");
    if (group.empty() || !is_hash(group.front())) return std::unexpected("no archive-group in the CDN config");

    const Path path = data_dir / "indices" / (group.front() + ".index");
    auto file = os::File::open(path);
    if (!file) return path_failure(path, file.error());
    const auto file_size = file->size();
    if (!file_size) return std::unexpected(file_size.error().message());

    ArchiveGroupIndex index(std::move(*file), config_values(*config, "archives"));
    VELDRA_CHECK(index.read_footer(*file_size));
    VELDRA_CHECK(index.read_contents(*file_size));
    return index;
}

std::optional<ArchivedCopy> ArchiveGroupIndex::find(const Key& encoded_key) const {
    const ByteView wanted = ByteView(encoded_key).first(key_size_);
    // The first page whose last key is not below the wanted one is the only page that can hold it:
    // with last keys 10, 20 and 30, key 15 leads to page 1, and key 31 to none.
    const auto page_number =
        static_cast<std::size_t>(std::ranges::lower_bound(last_keys_, zero_filled(wanted)) - last_keys_.begin());
    if (page_number == last_keys_.size()) return std::nullopt;
    const auto page = read_exactly(file_, page_number * page_size_, page_size_);
    if (!page) return std::nullopt;

    // Stops when less than a whole record is left. With 16-byte keys and 4-byte sizes a record
    // takes 26 bytes, so a page of 4096 holds 157 and ends in 14 unused bytes.
    for (ByteReader reader(*page); reader.has(key_size_ + size_width_ + location_width);) {
        const ByteView key = reader.bytes(key_size_);
        const std::uint64_t size = reader.uint_be(size_width_);
        const std::uint16_t archive = reader.u16_be();
        const std::uint32_t offset = reader.u32_be();
        if (std::ranges::equal(key, wanted) && archive < archives_.size()) {
            return ArchivedCopy{archives_[archive], offset, size};
        }
    }
    return std::nullopt;
}

std::expected<void, std::string> ArchiveGroupIndex::read_footer(std::uint64_t file_size) {
    if (file_size < footer_size) return std::unexpected("archive group index too short");
    VELDRA_TRY(const auto footer, read_exactly(file_, file_size - footer_size, footer_size));
    ByteReader reader(footer, footer_layout_offset);
    page_size_ = reader.u8() * std::size_t{1024};
    const std::uint8_t stated_location_width = reader.u8();
    size_width_ = reader.u8();
    key_size_ = reader.u8();
    if (const std::uint8_t digest_size = reader.u8(); digest_size != page_digest_size) {
        return std::unexpected(fmt::format("unknown footer hash size {}", digest_size));
    }
    // A longer key would overrun the `Key` in `zero_filled`, and a wider size would not fit the 64
    // bits that `find` reads it into.
    if (stated_location_width != location_width || size_width_ > sizeof(std::uint64_t) || page_size_ == 0 ||
        key_size_ == 0 || key_size_ > sizeof(Key)) {
        return std::unexpected(fmt::format("unknown index layout (page {}, key {}, size {}, offset {})", page_size_,
                                           key_size_, size_width_, stated_location_width));
    }
    return {};
}

std::expected<void, std::string> ArchiveGroupIndex::read_contents(std::uint64_t file_size) {
    // Each page also costs one last key and one digest behind the pages: 4096 + 16 + 8 = 4120
    // bytes, so 412,000 bytes before the footer make 100 pages. The last keys begin right where
    // the pages end.
    const std::size_t pages = (file_size - footer_size) / (page_size_ + key_size_ + page_digest_size);
    VELDRA_TRY(const auto contents, read_exactly(file_, pages * page_size_, pages * key_size_));
    for (ByteReader reader(contents); !reader.at_end();)
        last_keys_.push_back(zero_filled(reader.bytes(key_size_)));
    return {};
}

} // namespace veldra::casc
