/*
 * Reads files by FileDataID or path through the tables that opening has filled. A path becomes an
 * ID through the listfile, the root table gives the ID's variants for the locale, and the encoding
 * table turns a variant's content key into the encoded key under which its bytes are stored. The
 * bytes then come from the remote source or from the installation, with the CDN as a fallback for
 * the latter if repair is set up. Lookups also feed the recorder, which is why const methods
 * change it.
 */
#include "veldra-casc/casc.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/casc_state.hpp"

namespace veldra::casc {
namespace {

constexpr Logger logger{"veldra_casc::casc"};

/// The bytes may be perfectly good then, so neither a repair nor a new download would help.
bool lacks_key(const CascResult<Decoded>& outcome) {
    return !outcome && outcome.error().kind() == CascError::Kind::EncryptionKeyMissing;
}

} // namespace

bool CascStorage::State::is_present(const Key& encoded_key) const {
    return remote ? remote->contains(encoded_key) : local->contains(encoded_key);
}

// Needs a request with a file_id, as do read_local and repair_read, because their messages
// dereference it. The requests made for tables during opening carry none.
CascResult<Decoded> CascStorage::State::read_remote(const FileRequest& request) const {
    VELDRA_TRY(const auto encoded, remote->fetch(request.encoded_key));
    auto decoded = decode_blte(encoded, &keys, request.decoding);
    // A missing key says nothing against the bytes, so they are not discarded. Everything else
    // must both decode and match the content key.
    if (lacks_key(decoded) || (decoded && matches_content_key(*decoded, request.content_key))) return decoded;
    remote->discard(request.encoded_key);
    if (!decoded) return decoded;
    return malformed(fmt::format("FileDataID {}: content does not match its hash {}", *request.file_id,
                                 to_hex(request.content_key)));
}

CascResult<Decoded> CascStorage::State::read_local(const FileRequest& request) const {
    auto decoded = local->read(request, keys);
    if (decoded || lacks_key(decoded)) return decoded;
    // An absent file is reported as not downloaded, while a damaged one keeps its own error.
    // Either way repair_read gets a try first.
    const bool is_absent = decoded.error().kind() == CascError::Kind::KeyNotFound;
    return repair_read(request, is_absent ? CascError::not_downloaded(*request.file_id) : decoded.error());
}

// Falls back to the CDN after a local failure. If that fails too, the caller gets `local_error`,
// as it describes the installation; the one exception is a missing key, which is returned as such.
CascResult<Decoded> CascStorage::State::repair_read(const FileRequest& request, const CascError& local_error) const {
    if (!repair) return std::unexpected(local_error);
    const auto encoded = repair->fetch(request.encoded_key);
    if (!encoded) return std::unexpected(local_error);
    auto decoded = decode_blte(*encoded, &keys, request.decoding);
    if (lacks_key(decoded)) return decoded;
    if (decoded && matches_content_key(*decoded, request.content_key)) {
        logger.info("FileDataID {}: read from the CDN ({})", *request.file_id, local_error.message());
        return decoded;
    }
    repair->discard(request.encoded_key);
    if (decoded) {
        logger.warn("FileDataID {}: the CDN's bytes do not match the content hash", *request.file_id);
    } else {
        logger.warn("FileDataID {}: the CDN's bytes do not decode: {}", *request.file_id, decoded.error().message());
    }
    return std::unexpected(local_error);
}

CascStorage::CascStorage(std::unique_ptr<State> state) : state_(std::move(state)) {}
// These are defined here because State is incomplete in the header, and unique_ptr needs the whole
// type to destroy it. A storage that was moved from has a null `state_`, so it may only be
// assigned to or destroyed.
CascStorage::CascStorage(CascStorage&&) noexcept = default;
CascStorage& CascStorage::operator=(CascStorage&&) noexcept = default;
CascStorage::~CascStorage() = default;

void CascStorage::set_listfile(Listfile listfile) {
    // Logged before the move, which leaves `listfile` with unspecified content.
    logger.info("listfile: {} entries", listfile.size());
    state_->listfile = std::move(listfile);
}

CascResult<Decoded> CascStorage::try_read_file(std::uint32_t file_id, Decoding decoding) const {
    const auto variants = state_->root.entries_for(file_id, state_->locale_flags);
    if (variants.empty()) return std::unexpected(CascError::file_data_id_not_found(file_id));
    state_->recorder.note_file(file_id);

    // Both keep the first candidate of their sort, for use only if the loop finds no variant that
    // is present.
    std::optional<FileRequest> best_absent;
    std::optional<Key> unknown_content;
    for (const RootEntry& variant : variants) {
        const EncodingEntry* encoding = state_->encoding.get(variant.content_key);
        if (!encoding) {
            if (!unknown_content) unknown_content = variant.content_key;
            continue;
        }
        const FileRequest request{encoding->encoded_key, variant.content_key, decoding, file_id};
        if (state_->is_present(request.encoded_key)) {
            // The first present variant decides the outcome: if reading it fails, later variants
            // are not tried.
            return state_->remote ? state_->read_remote(request) : state_->read_local(request);
        }
        if (!best_absent) best_absent = request;
    }
    // Reached when nothing is present. With variants A (not in the encoding table) and B (known
    // but absent), repair tries B; without repair the error names A's content key.
    if (state_->repair && best_absent) return state_->repair_read(*best_absent, CascError::not_downloaded(file_id));
    if (unknown_content) return std::unexpected(CascError::key_not_found("CKey", to_hex(*unknown_content)));
    return std::unexpected(CascError::not_downloaded(file_id));
}

CascResult<Bytes> CascStorage::read_file(std::uint32_t file_id) const {
    auto decoded = try_read_file(file_id, Decoding::Strict);
    if (decoded) return std::move(decoded->bytes);
    if (lacks_key(decoded)) {
        logger.warn("FileDataID {} is encrypted without a known key, skipping: {}", file_id, decoded.error().message());
    }
    return std::unexpected(decoded.error());
}

CascResult<Bytes> CascStorage::read_path(std::string_view path) const {
    const auto file_id = file_id_for_path(path);
    if (!file_id) return std::unexpected(CascError::path_not_in_listfile(path));
    state_->recorder.note_path(*file_id, path);
    return read_file(*file_id);
}

bool CascStorage::has_file(std::uint32_t file_id) const {
    return !state_->root.entries_for(file_id, state_->locale_flags).empty();
}

std::optional<std::uint32_t> CascStorage::file_id_for_path(std::string_view path) const {
    // Without a listfile each path is unknown, so read_path then fails with the same error as for
    // an unlisted path.
    if (!state_->listfile) return std::nullopt;
    // The lookup uses lower case and forward slashes: `World\Maps\A.wdt` is sought as
    // `world/maps/a.wdt`.
    const std::string normalised = to_lower(replace_all(path, "\\", "/"));
    const auto file_id = state_->listfile->id_of(normalised);
    if (file_id) state_->recorder.note_path(*file_id, normalised);
    return file_id;
}

std::optional<std::string> CascStorage::path_for_file_id(std::uint32_t file_id) const {
    if (!state_->listfile) return std::nullopt;
    const auto path = state_->listfile->path_of(file_id);
    if (path) state_->recorder.note_path(file_id, *path);
    return path;
}

void CascStorage::start_recording() const {
    state_->recorder.start();
}

bool CascStorage::is_recording() const {
    return state_->recorder.is_recording();
}

std::vector<std::uint32_t> CascStorage::recorded_file_ids() const {
    return state_->recorder.file_ids();
}

std::vector<std::pair<std::uint32_t, std::string>> CascStorage::recorded_paths() const {
    return state_->recorder.paths();
}

bool CascStorage::from_remote_source() const {
    return state_->remote != nullptr;
}

const std::filesystem::path& CascStorage::root_dir() const {
    return state_->root_dir;
}

const BuildInfoRow& CascStorage::build_info() const {
    return state_->build_info;
}

const BuildConfig& CascStorage::build_config() const {
    return state_->build_config;
}

const BuildVersion& CascStorage::build_version() const {
    return state_->build_version;
}

const std::string& CascStorage::locale() const {
    return state_->locale;
}

std::uint32_t CascStorage::locale_flags() const {
    return state_->locale_flags;
}

const RootIndex& CascStorage::root() const {
    return state_->root;
}

const Listfile* CascStorage::listfile() const {
    // Points into the State on the heap, so it stays valid when the storage is moved, but not once
    // the storage is destroyed.
    return state_->listfile ? &*state_->listfile : nullptr;
}

} // namespace veldra::casc
