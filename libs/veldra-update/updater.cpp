/*
 * Puts a downloaded release in the running program's place by renaming files, and brings the
 * previous program back when the new one is not confirmed in time. What has to survive a restart
 * lies in files beside the program: `place_release` keeps the old program and writes a state,
 * `start_check` counts each start against that state and may switch back, and `confirm` ends the
 * trial by deleting both. `start_check` therefore has to run once at each start, ahead of
 * `confirm`. Each multi-step move undoes its earlier steps when a later one fails.
 */
#include "veldra-update/updater.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "veldra-base/clock.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"

namespace veldra::update {
namespace {

constexpr Logger logger{"veldra_update"};

/// Starts a placed release may take without confirmation before the previous program comes back.
constexpr std::uint32_t unconfirmed_starts = 2;

// Up to 14 pauses of 200 ms lie between 15 attempts, so a rename gives up after about 2.8 seconds.
constexpr int rename_attempts = 15;
constexpr std::chrono::milliseconds rename_pause{200};

constexpr std::size_t version_length_limit = 24;

// Appends to the whole name, extension included: "game.exe" becomes "game.exe.old". The result
// stays in the program's folder, so the renames between these paths do not cross file systems.
Path with_suffix(const Path& program, std::string_view suffix) {
    Path path = program;
    path += std::string(suffix);
    return path;
}

void remove_quietly(const Path& path) {
    (void)remove_file(path);
}

void remove_folder_quietly(const Path& path) {
    (void)remove_folder(path);
}

/// Renames made as one step, undone in reverse order when a later one fails.
class Moves {
public:
    // Only a move that succeeded is recorded, so `undo` does not touch the one that failed.
    std::optional<IoError> move(const Path& from, const Path& to) {
        if (auto failed = rename_retrying(from, to)) return failed;
        done_.emplace_back(from, to);
        return std::nullopt;
    }

    void undo() {
        // The order matters for a replaced library: the new file has to leave the place beside the
        // program before the old one can return to it.
        for (auto move = done_.rbegin(); move != done_.rend(); ++move)
            (void)rename_retrying(move->second, move->first);
        done_.clear();
    }

private:
    std::vector<std::pair<Path, Path>> done_;
};

// `Fails` is for placing, where each library named must have been downloaded; `LeavesNone` is for
// going back.
enum class Missing : std::uint8_t { Fails, LeavesNone };

/// Puts each library of `from` beside the program, first moving the one there into `displaced`. On a roll-back a
/// library missing from `from` was added by the release, and is only moved away.
std::optional<IoError> swap_libraries(const Updater& updater, const std::vector<std::string>& libraries,
                                      const Path& from, const Path& displaced, Missing missing, Moves& moves) {
    if (libraries.empty()) return std::nullopt;
    if (auto made = create_folders(displaced); !made) return made.error();
    // A failure returns with the earlier moves still in effect; they are recorded in `moves`, and
    // the caller has to undo them.
    for (const std::string& name : libraries) {
        const Path beside = updater.beside(name);
        if (path_exists(beside)) {
            if (auto failed = moves.move(beside, displaced / name)) return failed;
        }
        if (missing == Missing::Fails || path_exists(from / name)) {
            if (auto failed = moves.move(from / name, beside)) return failed;
        }
    }
    return std::nullopt;
}

} // namespace

static Record<State> record_of(const State*) {
    return {"State",
            {field<&State::from>("from"), field<&State::to>("to"), field<&State::version>("version"),
             field<&State::notes>("notes").defaulted(), field<&State::tries>("tries"),
             field<&State::libraries>("libraries").omit_default()}};
}

// The other paths are derived from `program`, so it has to be declared before them in the class:
// members are initialised in order of declaration.
Updater::Updater(Path program_path)
    : program(std::move(program_path)),
      download(with_suffix(program, ".download")),
      old(with_suffix(program, ".old")),
      bad(with_suffix(program, ".bad")),
      update(with_suffix(program, ".update")),
      lock(with_suffix(program, ".lock")),
      skip(with_suffix(program, ".skip")),
      came_back(with_suffix(program, ".came-back")),
      download_libraries(with_suffix(program, ".download-libraries")),
      old_libraries(with_suffix(program, ".old-libraries")),
      bad_libraries(with_suffix(program, ".bad-libraries")) {}

Path Updater::beside(std::string_view library) const {
    return program.parent_path() / path_from_text(library);
}

// Text that does not parse and a state with an unacceptable library name end in the same error, so
// callers treat both as having no state.
IoResult<State> read_state(const Updater& updater) {
    const auto text = read_text_file(updater.update);
    if (!text) return std::unexpected(text.error());
    auto state = from_json<State>(*text);
    // A library is named by its file name alone: nothing outside the program's folder is moved for it.
    const auto plain_name = [](const std::string& name) {
        // "../a.dll" is refused for its slash and "C:a.dll" for its colon; one such name discards
        // the whole state.
        return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
    };
    if (!state || !std::ranges::all_of(state->libraries, plain_name)) return io_failure(std::errc::invalid_argument);
    return std::move(*state);
}

std::optional<IoError> write_state(const Updater& updater, const State& state) {
    if (auto written = replace_file(updater.update, to_json(state)); !written) return written.error();
    return std::nullopt;
}

bool lock_is_fresh(const Updater& updater) {
    const auto touched = modified_time(updater.lock);
    if (!touched) return false;
    const auto age = std::chrono::system_clock::now() - *touched;
    // A time in the future, as after the clock was set back, gives a negative age and counts as
    // stale; otherwise such a lock would block updates until the clock caught up. A missing lock
    // is not fresh either.
    return age >= std::chrono::system_clock::duration::zero() && age < lock_lifetime;
}

LockRefresh::LockRefresh(Path lock, std::chrono::milliseconds interval)
    : refresher_(start_thread("update-lock", [lock = std::move(lock), interval](const std::stop_token& stop) {
          // The mutex guards no data; the condition variable needs one. Waiting on it with the
          // stop token, instead of sleeping, lets the thread end at once rather than after a full
          // interval.
          std::mutex mutex;
          std::condition_variable_any wake;
          std::unique_lock held(mutex);
          while (true) {
              // Returns early only when asked to stop.
              (void)wake.wait_for(held, stop, interval, [] { return false; });
              if (stop.stop_requested()) return;
              // Errors are dropped, and setting the time does not create a file, so a lock that
              // has been removed stays removed.
              std::error_code ignored;
              std::filesystem::last_write_time(lock, std::filesystem::file_time_type::clock::now(), ignored);
          }
      })) {}

// Returns nothing on success and otherwise the last error. Repeating helps where another process
// holds the file for a moment, as can happen on Windows.
std::optional<IoError> rename_retrying(const Path& from, const Path& to) {
    IoError last{};
    for (int attempt = 1; attempt <= rename_attempts; ++attempt) {
        // One wait only: the system's own brief wait for a held file would multiply this one.
        const auto renamed = os::rename_over_once(from, to);
        if (renamed) return std::nullopt;
        last = renamed.error();
        // Waiting does not bring a missing file back, so this error is returned at once.
        if (last.not_found()) return last;
        if (attempt < rename_attempts) sleep_for(rename_pause);
    }
    return last;
}

std::optional<IoError> start_program(const Path& program) {
    // The new process gets the same arguments as this one, so the restart keeps the options the
    // program was started with.
    const auto started = os::start_process({.program = program, .arguments = os::program_arguments()});
    if (!started) return started.error();
    return std::nullopt;
}

std::string sanitise_version(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // The limit counts kept characters, not those read: "1.4.0 beta" becomes "1.4.0beta", and
        // dropped characters use up none of the 24.
        if (kept.size() == version_length_limit) break;
        if (is_ascii_alphanumeric(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.') kept += c;
    }
    return kept;
}

StartCheck Updater::start_check(std::uint64_t build) const {
    if (build == 0) return StartNothing{};
    // The program set aside by a switch back was still running then, so its file is cleared at a
    // later start.
    remove_quietly(bad);
    remove_folder_quietly(bad_libraries);
    // A fresh lock means that another copy may be writing the download right now.
    if (!lock_is_fresh(*this)) {
        remove_quietly(download);
        remove_folder_quietly(download_libraries);
    }

    // Left by the start that switched back and consumed here, so it is reported once. It is read
    // before the state, whose checks below would return without mentioning it.
    if (const auto note = read_text_file(came_back)) {
        remove_quietly(came_back);
        remove_quietly(update);
        return StartCameBack{sanitise_version(*note)};
    }

    auto state = read_state(*this);
    // Without a state no release is on trial, so the previous program is no longer needed.
    if (!state) {
        remove_quietly(old);
        remove_folder_quietly(old_libraries);
        return StartNothing{};
    }
    // The running program is not the release the state speaks of. Only the state goes now; the
    // next start finds none and clears `.old`.
    if (state->to != build) {
        remove_quietly(update);
        return StartNothing{};
    }

    state->tries += 1;
    // Saves the raised count and lets the release run on. The failed switches below end here as
    // well, so the next start counts further and tries again.
    const auto fresh = [&] {
        (void)write_state(*this, *state);
        return StartFresh{state->version, state->notes};
    };
    // The first start makes `tries` 1 and the second 2, and both go on; the third makes it 3 and
    // switches back, provided there is a previous program to return to.
    if (state->tries <= unconfirmed_starts || !path_exists(old)) return fresh();

    logger.warn("update: {} did not get going in {} starts, back to the old one", state->version, state->tries - 1);
    // The running program is moved aside first, which frees its name for the old one; Windows lets
    // a running program be renamed but not overwritten.
    if (rename_retrying(program, bad)) return fresh();
    if (rename_retrying(old, program)) {
        (void)rename_retrying(bad, program);
        return fresh();
    }
    // The previous program finds its own libraries beside it again, or none where the release added one.
    Moves libraries;
    if (swap_libraries(*this, state->libraries, old_libraries, bad_libraries, Missing::LeavesNone, libraries)) {
        libraries.undo();
        (void)rename_retrying(program, old);
        (void)rename_retrying(bad, program);
        return fresh();
    }
    // The two notes that follow must be written before the restart: `.skip` keeps the update check
    // from taking this release again, and the restarted program reads `.came-back` in its own
    // `start_check`.
    remove_folder_quietly(old_libraries);
    (void)replace_file(skip, std::to_string(state->to));
    (void)replace_file(came_back, state->version);
    remove_quietly(update);

    if (const auto failed = start_program(program))
        logger.warn("update: the old version did not start ({})", failed->message());
    // Returned even if the restart failed, since the files are already switched and the next start
    // by hand runs the old program.
    return StartSwitchedBack{state->version};
}

// The state goes before the old program: if the run ends between the two, the next `start_check`
// finds no state and clears the rest.
void Updater::confirm() const {
    if (path_exists(update)) {
        logger.info("update: the new version runs, the old one goes");
        remove_quietly(update);
    }
    remove_quietly(old);
    remove_folder_quietly(old_libraries);
}

std::optional<IoError> place_release(const Updater& updater, const State& state) {
    // The leftovers of an earlier update must be gone before the current program takes that place.
    // A failure here returns while nothing has been moved yet.
    if (path_exists(updater.old)) {
        if (auto removed = remove_file(updater.old); !removed) return removed.error();
    }
    if (path_exists(updater.old_libraries)) {
        if (auto removed = remove_folder(updater.old_libraries); !removed) return removed.error();
    }
    // A download is written as a plain file; the program it becomes must keep the running one's execute bits.
    std::error_code ignored;
    const auto mode = std::filesystem::status(updater.program, ignored).permissions();
    if (!ignored) std::filesystem::permissions(updater.download, mode, ignored);

    if (auto failed = rename_retrying(updater.program, updater.old)) return failed;
    // Between these two renames no file bears the program's name, so a failure of the second puts
    // the running program back at once.
    if (auto failed = rename_retrying(updater.download, updater.program)) {
        (void)rename_retrying(updater.old, updater.program);
        return failed;
    }
    Moves libraries;
    auto failed = swap_libraries(updater, state.libraries, updater.download_libraries, updater.old_libraries,
                                 Missing::Fails, libraries);
    // Written last, when program and libraries are in place. A failed write undoes everything,
    // because without a state `start_check` would delete `.old` and the release could not be
    // rolled back.
    if (!failed) failed = write_state(updater, state);
    if (failed) {
        // Undone in reverse: the libraries return first, then the new program goes back to the
        // download place, then the old one regains its name. Only after that are the downloads
        // deleted.
        libraries.undo();
        (void)rename_retrying(updater.program, updater.download);
        (void)rename_retrying(updater.old, updater.program);
        remove_quietly(updater.download);
        remove_folder_quietly(updater.download_libraries);
        remove_folder_quietly(updater.old_libraries);
        return failed;
    }
    remove_folder_quietly(updater.download_libraries);
    return std::nullopt;
}

} // namespace veldra::update
