/*
 * Reads files from the local installation by encoded key. `CopySearch` tries the copies in the
 * index one after another; if none turns out to be the file, `LocalStorage::read` loads the
 * indices anew and searches once more. Index and archives are replaced together as one shared
 * snapshot, so a reader goes on with the one it took while another thread swaps in a new one. The
 * mutex guards only the snapshot pointer and the time of the last reload, not the reading.
 */
#include "veldra-casc/storage/local.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/try.hpp"

#include <utility>

namespace veldra::casc {
namespace {

constexpr Logger logger{"veldra_casc::storage::local"};

/// Reading the index takes most of a second, so a burst of failing reads must not repeat it.
constexpr std::chrono::seconds reload_interval{20};

/// Walks the recorded copies of one file, remembering what went wrong with those that did not serve.
class CopySearch {
public:
    CopySearch(const FileRequest& request, const KeyStore& keys) : request_(request), keys_(keys) {}

    /// The outcome of the read, or nothing when no copy is the file.
    std::optional<CascResult<Decoded>> search(const LocalIndex& local) {
        const auto copies = local.index.locations(request_.encoded_key);
        // Set anew by each search, so that `failure` speaks of the latest index; `last_error_`
        // carries over from the search before.
        record_count_ = copies.size();
        for (const IndexEntry& copy : copies) {
            const auto bytes = local.archives.read(copy.archive, copy.offset, copy.size);
            if (!bytes) {
                last_error_ = bytes.error();
            } else if (auto outcome = decode_copy(*bytes)) {
                return outcome;
            }
        }
        return std::nullopt;
    }

    // A missing encryption key is passed on as it is, since mending the installation would not
    // supply it. Otherwise the result depends on whether the index had any record: none means an
    // unknown key, some mean that the index and the archives disagree.
    [[nodiscard]] CascError failure() const {
        if (last_error_ && last_error_->kind() == CascError::Kind::EncryptionKeyMissing) return *last_error_;
        const std::string key = to_hex(request_.encoded_key);
        if (record_count_ == 0) return CascError::key_not_found("EKey", key);
        logger.warn("file {} is in the index ({} record(s)), but none points at it", key, record_count_);
        return CascError::install_changing(
            fmt::format("file {} not where the index says (Battle.net updating? Otherwise \"Scan and Repair\" in the "
                        "Battle.net app fixes the install)",
                        key));
    }

private:
    std::optional<CascResult<Decoded>> decode_copy(ByteView bytes) {
        const EntryCheck entry = check_entry_header(bytes, request_.encoded_key);
        if (entry.kind == EntryCheck::Kind::Foreign) return std::nullopt;
        auto decoded = decode_blte(entry.payload, &keys_, request_.decoding);
        // The header vouches for a named copy, so its result stands, good or bad. Bare bytes must
        // also match the content key, and if they do not, the search moves on to the next copy.
        if (entry.kind == EntryCheck::Kind::Named) return decoded;
        if (decoded && matches_content_key(*decoded, request_.content_key)) return decoded;
        last_error_ = decoded ? another_file() : decoded.error();
        return std::nullopt;
    }

    [[nodiscard]] CascError another_file() const {
        const std::string subject =
            request_.file_id ? fmt::format("FileDataID {}", *request_.file_id) : to_hex(request_.encoded_key);
        return CascError::invalid_format(fmt::format("{} : unnamed bytes are another file", subject));
    }

    // Both are references, so the request and the keys must outlive the search.
    const FileRequest& request_;
    const KeyStore& keys_;
    std::size_t record_count_ = 0;
    std::optional<CascError> last_error_;
};

} // namespace

CascResult<LocalIndex> read_indices(const std::filesystem::path& data_dir) {
    // The index is read before the archives are listed. The other way round, a fresh index could
    // name an archive created after the listing.
    VELDRA_TRY(auto index, IndexTable::load(data_dir));
    VELDRA_TRY(auto archives, DataArchives::list(data_dir));
    return LocalIndex{std::move(index), std::move(archives)};
}

CascResult<std::unique_ptr<LocalStorage>> LocalStorage::open(const std::filesystem::path& data_dir) {
    VELDRA_TRY(auto index, read_indices(data_dir));
    return std::make_unique<LocalStorage>(data_dir, std::move(index));
}

LocalStorage::LocalStorage(std::filesystem::path data_dir, LocalIndex index)
    : data_dir_(std::move(data_dir)), index_(std::make_shared<LocalIndex>(std::move(index))) {}

CascResult<Decoded> LocalStorage::read(const FileRequest& request, const KeyStore& keys) const {
    CopySearch copies(request, keys);
    // The temporary pointer from `current` lives until the search returns, so a reload in another
    // thread cannot free the index in use.
    auto outcome = copies.search(*current());
    // Only an empty outcome leads here; a decoding error from a named copy is returned without a
    // reload. If the reload is refused or fails, the first search's findings are reported.
    if (!outcome && reload_indices()) outcome = copies.search(*current());
    if (!outcome) return std::unexpected(copies.failure());
    return std::move(*outcome);
}

// Looks at headers only and decodes nothing. The location returned is that of the payload: a copy
// at offset 1000 with size 530 becomes offset 1030, size 500.
std::optional<IndexEntry> LocalStorage::named_copy(const Key& encoded_key) const {
    const auto local = current();
    for (const IndexEntry& copy : local->index.locations(encoded_key)) {
        // Without this check the subtraction below would wrap around for a record smaller than the
        // header.
        if (copy.size < DataHeader::stored_size) continue;
        const auto header = local->archives.read(copy.archive, copy.offset, DataHeader::stored_size);
        // An unreadable or differently named copy is no error here; the next one is tried.
        if (!header || check_entry_header(*header, encoded_key).kind != EntryCheck::Kind::Named) continue;
        return IndexEntry{.offset = copy.offset + DataHeader::stored_size,
                          .archive = copy.archive,
                          .size = copy.size - static_cast<std::uint32_t>(DataHeader::stored_size),
                          .key = copy.key};
    }
    return std::nullopt;
}

CascResult<Bytes> LocalStorage::read_archive(std::uint32_t archive, std::uint64_t offset, std::uint32_t size) const {
    // The archive number is looked up in the snapshot current at this call, which may be newer
    // than the one that supplied the location.
    return current()->archives.read(archive, offset, size);
}

bool LocalStorage::reload_indices() const {
    // The claim comes before the reading, so a failed attempt also uses up the interval. The old
    // index then stays in use.
    if (!claim_reload()) return false;
    auto read = read_indices(data_dir_);
    if (!read) {
        logger.warn("index could not be read anew: {}", read.error().message());
        return false;
    }
    logger.info("index read anew: {} keys", read->index.size());
    std::shared_ptr<const LocalIndex> index = std::make_shared<LocalIndex>(std::move(*read));
    // The new index is built before the lock is taken, so readers wait only for the swap. Locals
    // are destroyed in reverse order, so the old index is let go after the mutex is released.
    const std::scoped_lock lock(mutex_);
    index_.swap(index);
    return true;
}

std::shared_ptr<const LocalIndex> LocalStorage::current() const {
    const std::scoped_lock lock(mutex_);
    return index_;
}

// Check and update share one lock, so of several threads failing at once only one gets to reload.
// After a claim at second 100, one at 115 is refused and one at 120 succeeds.
bool LocalStorage::claim_reload() const {
    const std::scoped_lock lock(mutex_);
    const Instant now = steady_now();
    if (last_reload_ && now - *last_reload_ < reload_interval) return false;
    last_reload_ = now;
    return true;
}

} // namespace veldra::casc
