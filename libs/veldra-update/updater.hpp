#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "veldra-base/files.hpp"
#include "veldra-base/io_error.hpp"

// The files beside the program and the hand-over that every start runs first. A placed release is confirmed once it
// has run for a while; until then each start counts a try, and the third one puts the previous program back.
// Runs before any other thread of the program exists; the only other writer is the background check.

namespace veldra::update {

/// The record of a placed, unconfirmed release, kept in the update file.
struct State {
    /// Build stamp of the replaced program; written for people, never read back.
    std::uint64_t from = 0;
    /// The placed release's number, which is that program's build stamp.
    std::uint64_t to = 0;
    std::string version;
    std::vector<std::string> notes;
    /// Starts without confirmation so far; 0 when placed.
    std::uint32_t tries = 0;
    /// The file names of the libraries placed beside the program with it; left out of the file when there are none.
    std::vector<std::string> libraries;

    bool operator==(const State&) const = default;
};

struct StartNothing {};
struct StartFresh {
    std::string version;
    std::vector<std::string> notes;
};
/// The previous program has been put back and started: the caller ends at once.
struct StartSwitchedBack {
    std::string version;
};
/// The previous program runs again after a roll-back; the failed release's version, sanitised.
struct StartCameBack {
    std::string version;
};
using StartCheck = std::variant<StartNothing, StartFresh, StartSwitchedBack, StartCameBack>;

/// A download counts as under way while its lock is younger than this.
constexpr std::chrono::minutes lock_lifetime{20};

class Updater {
public:
    /// Touches no file.
    explicit Updater(Path program);

    Path program;
    Path download;
    Path old;
    Path bad;
    Path update;
    Path lock;
    Path skip;
    Path came_back;
    /// Folders of the libraries of the release being downloaded, of the previous program and of a rolled-back
    /// release, each under the libraries' own names.
    Path download_libraries;
    Path old_libraries;
    Path bad_libraries;

    /// Where a library of this name lies beside the program.
    [[nodiscard]] Path beside(std::string_view library) const;

    /// `build` is the running program's stamp; 0 turns the hand-over off. Never fails as a whole.
    StartCheck start_check(std::uint64_t build) const;
    /// The running release works: forgets the state and the previous program.
    void confirm() const;
};

IoResult<State> read_state(const Updater& updater);
std::optional<IoError> write_state(const Updater& updater, const State& state);

/// Whether the lock file marks a download of another copy, or of this one, as under way.
bool lock_is_fresh(const Updater& updater);

/// Touches the lock file every `interval` on a thread of its own for as long as it lives, so that a download that
/// lasts longer than `lock_lifetime`, or stalls, is never taken for an abandoned one by another copy.
class LockRefresh {
public:
    LockRefresh(Path lock, std::chrono::milliseconds interval);

private:
    std::jthread refresher_;
};

/// A rename that replaces the target, retried for about three seconds while the target is held; a missing source
/// fails at once.
std::optional<IoError> rename_retrying(const Path& from, const Path& to);

/// Starts the program with this process's arguments and returns without waiting.
std::optional<IoError> start_program(const Path& program);

/// Keeps only what a version text may hold, at most 24 characters.
std::string sanitise_version(std::string_view text);

/// Swaps a finished download in for the program, and the state's libraries in the download folder in for those beside
/// it, and records the state; undoes itself when a step fails, so the running program is never left without a copy at
/// its path nor with a library of another release.
std::optional<IoError> place_release(const Updater& updater, const State& state);

} // namespace veldra::update
