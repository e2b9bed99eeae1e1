/*
 * Reads byte ranges out of the numbered archives and judges whether such bytes are the file that
 * was asked for. `list` only notes the paths; `read` gets its handle from `open`, which opens an
 * archive once and keeps it in a map guarded by a mutex. The reading itself runs outside that
 * lock. The header check is separate, and it is up to the caller to apply it to what `read`
 * returned.
 */
#include "veldra-casc/storage/archives.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/storage/index.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace veldra::casc {
namespace {

/// A read longer than this is first compared with the archive's length, so that a damaged index cannot claim gigabytes.
constexpr std::uint32_t trusted_read_size = 1 << 20;

bool is_blte(ByteView bytes) {
    return text_of(bytes).starts_with("BLTE");
}

} // namespace

CascResult<DataHeader> parse_data_header(ByteView bytes) {
    if (bytes.size() < DataHeader::stored_size) {
        return malformed(
            fmt::format("data header too short: {} bytes (need {})", bytes.size(), DataHeader::stored_size));
    }
    ByteReader reader(bytes);
    // Braced initialisers are evaluated left to right, so the fields are read in their stored
    // order. The key is stored back to front, hence the reversal.
    DataHeader header{reader.read<Key>(), reader.u32(), reader.u16()};
    std::ranges::reverse(header.encoded_key);
    return header;
}

EntryCheck check_entry_header(ByteView bytes, const Key& encoded_key) {
    if (const auto header = parse_data_header(bytes)) {
        const ByteView payload = bytes.subspan(DataHeader::stored_size);
        // Comparing the shortened keys suffices, because the index that led here knows no more of
        // the key than that.
        if (index_key(header->encoded_key) == index_key(encoded_key)) return {EntryCheck::Kind::Named, payload};
        // A blank key names no file, so BLTE data behind such a header still has to be proved by
        // its content.
        if (header->encoded_key == Key{} && is_blte(payload)) return {EntryCheck::Kind::Bare, payload};
    }
    // Here the container starts at once, without a header, so the payload is all of the bytes.
    if (is_blte(bytes)) return {EntryCheck::Kind::Bare, bytes};
    return {EntryCheck::Kind::Foreign};
}

CascResult<DataArchives> DataArchives::list(const Path& data_dir) {
    const auto entries = list_folder(data_dir);
    if (!entries) return std::unexpected(CascError::io(entries.error()));
    DataArchives archives;
    for (const Path& path : *entries) {
        const std::string name = path_text(path.filename());
        // `data.005` becomes archive 5. Names without the prefix or a number after it are skipped.
        const auto number = parse_number<std::uint32_t>(strip_prefix(name, "data.").value_or(""));
        if (number) archives.paths_[*number] = path;
    }
    return archives;
}

CascResult<Bytes> DataArchives::read(std::uint32_t archive, std::uint64_t offset, std::uint32_t size) const {
    VELDRA_TRY(const auto file, open(archive));
    const auto ended_early = [&](std::uint64_t present) {
        return std::unexpected(CascError::install_changing(
            fmt::format("data.{:03} ended early: offset={}, size={}, got {}", archive, offset, size, present)));
    };
    if (size > trusted_read_size) {
        const auto length = file->size();
        if (!length) return std::unexpected(CascError::io(length.error()));
        // For an archive of 5 MiB, a read of 2 MiB at 4 MiB finds 1 MiB present and fails before
        // the buffer is allocated. An offset beyond the end counts as 0 present.
        if (const std::uint64_t present = saturating_sub(*length, offset); present < size) return ended_early(present);
    }
    Bytes bytes(size);
    const auto count = file->read_at(offset, bytes);
    if (!count) return std::unexpected(CascError::io(count.error()));
    // Smaller reads skip the length check, so this is where they are found to be cut short.
    if (*count < size) return ended_early(*count);
    return bytes;
}

// The returned pointer stays valid as long as the archives live: map nodes do not move, and no
// entry is erased. The lock is held while opening, so two threads cannot open the same archive
// twice.
CascResult<const os::File*> DataArchives::open(std::uint32_t archive) const {
    const std::scoped_lock lock(open_->mutex);
    if (const auto known = open_->files.find(archive); known != open_->files.end()) return &known->second;
    const auto path = paths_.find(archive);
    // The paths are those seen by `list`; an archive added since then is found only through a new
    // `DataArchives`.
    if (path == paths_.end()) {
        return std::unexpected(CascError::install_changing(fmt::format("data.{:03} not found", archive)));
    }
    auto file = os::File::open(path->second);
    if (!file) return std::unexpected(CascError::io(file.error()));
    return &open_->files.emplace(archive, std::move(*file)).first->second;
}

} // namespace veldra::casc
