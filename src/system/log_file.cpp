#include "system/log_file.hpp"

#include "veldra-base/os/file.hpp"

#include <fmt/format.h>

#include <memory>
#include <mutex>

namespace halvoria {
namespace {

/// Games of one player that run at once, beyond which a run writes no log file.
constexpr int most_games_at_once = 16;

/// The file that this run writes, for handing it on; none before the log file has started or after it has closed.
struct OwnLog {
    std::mutex mutex;
    std::weak_ptr<veldra::os::File> file;
};

OwnLog& own_log() {
    static OwnLog log;
    return log;
}

/// A running game marks the log that it writes, and the mark goes when it ends, however it ends.
bool written_by_a_running_game(const Path& log) {
    auto file = veldra::os::File::open(log);
    if (!file) return false;
    const auto marked = file->mark_in_use();
    return marked && !*marked;
}

/// "halvoria.log", rotated as it was, unless a running game writes it; then the first free log of a further game.
std::optional<Path> log_of_this_run(const Path& logs_folder) {
    Path path = log_file_path(logs_folder);
    if (!written_by_a_running_game(path)) {
        // A first start has nothing to keep, and a log that another program holds unrenamable is overwritten.
        (void)rename_path(path, logs_folder / "halvoria.old.log");
        return path;
    }
    for (int game = 2; game <= most_games_at_once; ++game) {
        Path further = logs_folder / fmt::format("halvoria-{}.log", game);
        if (!written_by_a_running_game(further)) return further;
    }
    return std::nullopt;
}

} // namespace

Path log_file_path(const Path& logs_folder) {
    return logs_folder / "halvoria.log";
}

std::optional<LogFile> start_log_file(const Path& logs_folder, std::string_view earlier) {
    if (!create_folders(logs_folder)) return std::nullopt;
    const auto path = log_of_this_run(logs_folder);
    if (!path) return std::nullopt;
    // The file is emptied once and then only appended to, so that a crash appended through another handle survives.
    auto log = add_log_file(*path, earlier);
    if (!log) return std::nullopt;
    (void)log->file->mark_in_use();
    const std::scoped_lock lock(own_log().mutex);
    own_log().file = log->file;
    return std::move(*log);
}

void hand_log_file_on() {
    const std::scoped_lock lock(own_log().mutex);
    if (const auto file = own_log().file.lock()) file->end_use();
}

void keep_log_file() {
    const std::scoped_lock lock(own_log().mutex);
    if (const auto file = own_log().file.lock()) (void)file->mark_in_use();
}

} // namespace halvoria
