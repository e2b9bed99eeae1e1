/*
 * Runs the update check on a detached thread that reports through a status slot shared with its
 * handle. Each round fetches the channel's note, weighs its release number against the running
 * build and the skipped one, takes a file lock, streams the files to their download places and
 * lets `place_release` rename them into position. A failed note, a note with nothing to take, a
 * lock held elsewhere and the first network failures of a download lead to a pause and a new
 * round; success and other failures end the thread. The lock must stay fresh from the download's
 * start until placing is over.
 */
#include "veldra-update/update_check.hpp"

#include <expected>
#include <limits>
#include <thread>

#include "veldra-base/clock.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-net/http.hpp"
#include "veldra-update/release.hpp"

namespace veldra::update {
namespace {

constexpr Logger logger{"veldra_update"};

constexpr std::chrono::seconds note_timeout{20};
// Counts for one file, not for the whole release: every library gets a request, and so a timeout,
// of its own.
constexpr std::chrono::seconds file_timeout{2700};
constexpr std::chrono::seconds connect_timeout{10};
constexpr int redirect_limit = 3;
constexpr std::string_view user_agent = "veldra-update";
constexpr std::uint64_t note_size_limit = 65536;
constexpr std::size_t download_block = 262144;
// Also the wait while another copy holds the lock.
constexpr std::chrono::seconds failure_pause{1800};
constexpr std::chrono::seconds nothing_new_pause{14400};
constexpr std::chrono::seconds attempt_pause_step{60};
constexpr int download_attempts = 3;
/// The lock is touched this often while a download lasts, so that another copy never takes it for stale.
constexpr std::chrono::seconds lock_refresh{60};

// The status comes by value, so its strings are built before the mutex is taken and only moved
// under it; a reader of the slot waits briefly.
void set_status(StatusSlot& slot, CheckStatus status) {
    const std::scoped_lock lock(slot.mutex);
    slot.status = std::move(status);
}

// Shared by the note and the file requests. `https_only` follows the channel's own scheme, because
// `accepted_channel` also lets plain http to this machine through.
net::HttpRequest channel_request(const std::string& url, std::chrono::seconds timeout, std::uint64_t body_limit) {
    return {.url = url,
            .user_agent = std::string(user_agent),
            .connect_timeout = connect_timeout,
            .timeout = timeout,
            .max_redirects = redirect_limit,
            .https_only = url.starts_with("https://"),
            .body_limit = body_limit};
}

// Reads the release number that `start_check` wrote after going back to the previous program. A
// missing or unreadable file gives 0, which blocks nothing: `wanted` takes only releases above the
// running build. Surrounding blanks and one leading plus sign are tolerated, so "+120" reads as
// 120.
std::uint64_t skipped_release(const Updater& updater) {
    const auto text = read_text_file(updater.skip);
    if (!text) return 0;
    std::string_view digits = trim(*text);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    return parse_number<std::uint64_t>(digits).value_or(0);
}

// Separates a folder that may not be written to from other faults, since the first will not pass
// by waiting. `take_lock` relies on this difference to choose between giving up and trying again
// later.
UpdateError creation_error(const IoError& error) {
    if (error.code == std::errc::permission_denied || error.code == std::errc::read_only_file_system ||
        error.code == std::errc::operation_not_permitted)
        return {UpdateError::Kind::ReadOnly, error.message()};
    return UpdateError::io(error);
}

/// Takes the lock unless another copy holds a fresh one. A program folder that refuses the lock would refuse the
/// download as well: that is no copy at work, and waiting would never end.
std::expected<bool, UpdateError> take_lock(const Updater& updater) {
    if (lock_is_fresh(updater)) return false;
    (void)remove_file(updater.lock);
    // The lock is the file's presence and age, not an open handle, so it outlasts `created` and
    // has to be removed by name later.
    const auto created = os::File::open(updater.lock, os::FileMode::CreateNew);
    if (created) return true;
    if (UpdateError refused = creation_error(created.error()); refused.kind == UpdateError::Kind::ReadOnly)
        return std::unexpected(std::move(refused));
    // Other errors count as a lock held elsewhere, for example when another copy created the file
    // just after the removal above. The caller then pauses and starts a new round.
    return false;
}

/// One file of a release: the program or a library.
struct ReleaseFile {
    // `file` and `sha256` are views into text owned by the release, which has to outlive the
    // download. `file` is the name on the channel, while `target` is the full path written here.
    std::string_view file;
    std::uint64_t size = 0;
    std::string_view sha256;
    Path target;
};

/// Streams each file of a release to its download place, checking its size and hash on the way; the progress counts
/// the bytes of all of them.
class Download {
public:
    Download(const Release& release, StatusSlot& slot) : release_(release), slot_(slot) {
        buffer_.reserve(download_block);
    }

    // Fetches one file from start to finish. Everything that belongs to a single file is reset
    // here; `done_before_` alone carries over, so one object must serve all files of a release for
    // the progress to add up.
    std::optional<UpdateError> run(const std::string& address, const ReleaseFile& target) {
        (void)remove_file(target.target);
        auto file = os::File::open(target.target, os::FileMode::CreateNew);
        if (!file) return creation_error(file.error());
        file_ = std::move(*file);
        target_ = &target;
        count_ = 0;
        received_ = 0;
        buffer_.clear();
        digest_ = Sha256Stream{};
        failure_.reset();
        auto failure = fetch(address);
        // Closed before the removal below and before any later rename: Windows can refuse both
        // while the file is open.
        file_.reset();
        // With files of 300 and 50 bytes, the second one's progress starts from 300 rather than
        // from 0.
        done_before_ += count_;
        if (failure) (void)remove_file(target.target);
        return failure;
    }

private:
    std::optional<UpdateError> fetch(const std::string& address) {
        // The body is cut by the sink as soon as it passes the announced size, so that the excess counts as `Size`
        // rather than as a network fault.
        const auto request = channel_request(address + "/" + std::string(target_->file), file_timeout,
                                             std::numeric_limits<std::uint64_t>::max());
        const auto streamed = net::http_stream(request, [&](ByteView piece) {
            received_ += piece.size();
            // Checked before anything of the piece is buffered. With 100 bytes announced and
            // pieces of 60 and 50, the second raises the sum to 110 and is dropped whole, so an
            // endless body cannot fill the disk.
            if (received_ > target_->size) {
                failure_ = UpdateError{UpdateError::Kind::Size, {}};
                return false;
            }
            // Cuts pieces of any length into full blocks. A piece of 600000 bytes arriving at an
            // empty buffer causes two writes of 262144 and leaves 75712 bytes waiting for the next
            // piece or for the final write after the stream.
            while (!piece.empty()) {
                const std::size_t take = std::min(piece.size(), download_block - buffer_.size());
                buffer_.insert(buffer_.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(take));
                piece = piece.subspan(take);
                if (buffer_.size() == download_block && !write_block()) return false;
            }
            return true;
        });
        // Looked at before the stream's own result: when the sink stopped the transfer, its reason
        // is the real one, and a network error here would make `update_task` retry something that
        // is no network fault.
        if (failure_) return failure_;
        if (!streamed) return UpdateError::network(streamed.error().text);
        // The last block is rarely full, so the rest is written here; without this step the size
        // check below would fail for most files.
        if (!buffer_.empty() && !write_block()) return failure_;
        // The size comes before the hash, so that a body that ended early is reported as `Size`
        // and not as `Checksum`.
        if (count_ != target_->size) return UpdateError{UpdateError::Kind::Size, {}};
        if (to_hex(digest_.finish()) != target_->sha256) return UpdateError{UpdateError::Kind::Checksum, {}};
        // Flushed to the disk before success is reported, because the caller goes on to rename
        // this file into the program's place.
        if (auto synced = file_->sync(); !synced) return UpdateError::io(synced.error());
        return std::nullopt;
    }

    // Hashes and writes the buffer, then empties it. On failure the reason is left in `failure_`,
    // which `fetch` returns; the buffer keeps its bytes, and `run` drops the file.
    bool write_block() {
        count_ += buffer_.size();
        if (count_ > target_->size) {
            failure_ = UpdateError{UpdateError::Kind::Size, {}};
            return false;
        }
        digest_.add(buffer_);
        if (auto written = file_->write(buffer_); !written) {
            failure_ = UpdateError::io(written.error());
            return false;
        }
        buffer_.clear();
        // Reported once per block rather than once per piece, which keeps locking and copying of
        // the version text rare.
        set_status(slot_, StatusLoading{done_before_ + count_, release_.total_size(), release_.version});
        return true;
    }

    const Release& release_;
    StatusSlot& slot_;
    // Set by `run` and read only while it lasts: the callers pass temporaries, which live until
    // that call returns.
    const ReleaseFile* target_ = nullptr;
    std::optional<os::File> file_;
    Bytes buffer_;
    Sha256Stream digest_;
    std::uint64_t count_ = 0;
    // Bytes that arrived, while `count_` holds those handed on from the buffer; the two differ by
    // what is still buffered.
    std::uint64_t received_ = 0;
    std::uint64_t done_before_ = 0;
    std::optional<UpdateError> failure_;
};

/// Downloads the program, then its libraries into a folder of their own; leaves nothing of a failed download.
std::optional<UpdateError> download_release(const Updater& updater, const Release& release, StatusSlot& slot,
                                            const std::string& address) {
    Download download(release, slot);
    if (auto failure = download.run(address, {release.file, release.size, release.sha256, updater.download}))
        return failure;
    (void)remove_folder(updater.download_libraries);
    // Reached after the old library folder was cleared, so leftovers of an earlier attempt do not
    // stay beside a release that has no libraries.
    if (release.libraries.empty()) return std::nullopt;
    std::optional<UpdateError> failure;
    if (auto made = create_folders(updater.download_libraries); !made) failure = creation_error(made.error());
    // A library is fetched under `file` but stored under `name()`, the name that is later recorded
    // in the state and that `place_release` looks for in this folder.
    for (const ReleaseLibrary& library : release.libraries) {
        if (failure) break;
        failure = download.run(address, {library.file, library.size, library.sha256,
                                         updater.download_libraries / path_from_text(library.name())});
    }
    // The program goes too, although its own download succeeded: without its libraries the release
    // must not be placed.
    if (failure) {
        (void)remove_file(updater.download);
        (void)remove_folder(updater.download_libraries);
    }
    return failure;
}

std::expected<Release, UpdateError> fetch_note(const std::string& address, const Ed25519Key& key) {
    const auto response = net::http_request(channel_request(address + "/update.json", note_timeout, note_size_limit));
    if (!response) return std::unexpected(UpdateError::network(response.error().text));
    // Nothing of the body is used before this check with the configured key; the sizes and hashes
    // that `Download` compares against come from its result.
    return verify_release(response->body, key);
}

// No answer is ordinary for a machine that is offline, hence the lower level; an answer that
// cannot be used deserves a warning.
void log_note_failure(const UpdateError& error) {
    if (error.kind == UpdateError::Kind::Network) {
        logger.info("update: no answer ({})", error.text());
    } else {
        logger.warn("update: {}", error.text());
    }
}

/// Whether this release is one for this program to take.
bool wanted(const UpdateConfig& config, const Updater& updater, const Release& release) {
    // With build 100 and release 120 skipped, a note for 120 is refused, one for 121 is taken, and
    // one for 100 is nothing new.
    const std::uint64_t skipped = skipped_release(updater);
    if (skipped == release.release && release.release > config.build)
        logger.info("update: {} did not start here before, waiting for a newer one", release.version);
    if (release.app != config.app) logger.warn("update: the note is for {}, not this game", release.app);
    return release.app == config.app && release.release > config.build && release.release != skipped;
}

// True when this or another copy has placed the release, or a later one, while this program kept
// running. Placing it again would delete the `.old` program and put the new one there, leaving
// nothing to go back to. An unreadable state counts as not placed.
bool already_placed(const Updater& updater, const Release& release) {
    const auto state = read_state(updater);
    return state && state->to >= release.release;
}

void update_task(const UpdateConfig& config, const Updater& updater, StatusSlot& slot) {
    sleep_for(config.delay);
    const auto address = accepted_channel(config.url);
    if (!address) {
        logger.warn("update: {}", UpdateError::invalid(std::string(address_label)).text());
        return;
    }
    // Counts network failures of downloads only; a note that cannot be fetched does not use up an
    // attempt.
    int failed_attempts = 0;
    while (true) {
        set_status(slot, StatusChecking{});
        // Fetched anew in each round, so a release published during a pause replaces the one seen
        // before.
        const auto release = fetch_note(*address, config.key);
        if (!release) {
            log_note_failure(release.error());
            set_status(slot, StatusNoUpdate{});
            sleep_for(failure_pause);
            continue;
        }
        if (!wanted(config, updater, *release)) {
            set_status(slot, StatusNoUpdate{});
            sleep_for(nothing_new_pause);
            continue;
        }
        if (already_placed(updater, *release)) {
            set_status(slot, StatusReady{release->version, release->notes});
            return;
        }
        const StatusManual give_up{release->version, *address + "/"};
        const auto locked = take_lock(updater);
        if (!locked) {
            logger.warn("update: {} - the site has it", locked.error().text());
            set_status(slot, give_up);
            return;
        }
        // The next round reads the state again: if the other copy has finished by then,
        // `already_placed` reports the update as ready.
        if (!*locked) {
            logger.info("update: another copy of the game is loading it");
            sleep_for(failure_pause);
            continue;
        }
        logger.info("update: {} ({}) is out, loading {} MB", release->version, release->release,
                    release->size / 1048576);
        std::optional<UpdateError> failure;
        {
            // Also while no byte arrives: the lock is what keeps another copy off the download file.
            const LockRefresh refresh(updater.lock, lock_refresh);
            failure = download_release(updater, *release, slot, *address);
            if (!failure) {
                // `tries` starts at 0 because `start_check` raises it at every start of the new
                // program. The library names are recorded so that a roll-back knows which files to
                // move.
                State placed{.from = config.build,
                             .to = release->release,
                             .version = release->version,
                             .notes = release->notes,
                             .tries = 0};
                for (const ReleaseLibrary& library : release->libraries)
                    placed.libraries.push_back(library.name());
                if (auto io = place_release(updater, placed)) failure = UpdateError::io(*io);
            }
        }
        if (!failure) {
            logger.info("update: {} in place, the next start is it", release->version);
            set_status(slot, StatusReady{release->version, release->notes});
            (void)remove_file(updater.lock);
            return;
        }
        // Only network failures are worth repeating. A wrong size or hash, a refused folder or a
        // failed placement ends the check and points to the page.
        if (failure->kind == UpdateError::Kind::Network) {
            ++failed_attempts;
            logger.warn("update: {} (attempt {})", failure->text(), failed_attempts);
            if (failed_attempts < download_attempts) {
                // The attempt is over: a copy that ends during the pause must not leave its lock behind.
                (void)remove_file(updater.lock);
                set_status(slot, StatusNoUpdate{});
                // The pause grows with the failures: 60 seconds after the first, 120 after the
                // second, while the third gives up.
                sleep_for(attempt_pause_step * failed_attempts);
                continue;
            }
        } else {
            logger.warn("update: {} - the site has it", failure->text());
        }
        set_status(slot, give_up);
        (void)remove_file(updater.lock);
        return;
    }
}

// The colon is part of the comparison, so a longer host name that merely begins with "localhost"
// does not match, nor does an address without a port.
bool is_local_port_address(std::string_view rest) {
    for (const std::string_view host : {"127.0.0.1:", "localhost:"}) {
        if (rest.starts_with(host)) return true;
    }
    return false;
}

} // namespace

std::optional<std::string> accepted_channel(std::string_view url) {
    const std::string_view address = trim_end(url, "/");
    // File names are appended to this address, and a query or fragment would swallow them. With
    // "@", the text before it would be user information, so the local host test below would look
    // at the wrong part.
    if (address.find_first_of("?#@") != std::string_view::npos) return std::nullopt;
    if (address.starts_with("https://")) return std::string(address);
    constexpr std::string_view plain = "http://";
    if (address.starts_with(plain) && is_local_port_address(address.substr(plain.size()))) return std::string(address);
    return std::nullopt;
}

UpdateCheck UpdateCheck::spawn(UpdateConfig config) {
    Updater updater(config.program);
    auto slot = std::make_shared<StatusSlot>();
    // Built before the lambda, which moves `updater` and `slot` away. The thread owns its copies
    // and shares the slot, so the handle may be destroyed while the check is still running.
    UpdateCheck check(updater, slot);
    if (config.build == 0) return check;
    try {
        start_thread("update", [config = std::move(config), updater = std::move(updater), slot = std::move(slot)] {
            update_task(config, updater, *slot);
        }).detach();
    } catch (const std::system_error& error) {
        // The program goes on without a check, and the status stays `StatusIdle`, the variant's
        // first alternative.
        logger.warn("update: the check did not start ({})", error.what());
    }
    return check;
}

CheckStatus UpdateCheck::status() const {
    const std::scoped_lock lock(slot_->mutex);
    return slot_->status;
}

} // namespace veldra::update
