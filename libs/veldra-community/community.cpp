/*
 * Downloads community table definitions and a listfile over https and puts them where the storage
 * settings say. `download` streams a body into a writer supplied by its caller and reports to a
 * `DownloadProgress`, which `snapshot` turns into a label and a fraction. The listfile goes
 * through a staging file and a rename, while the definitions are gathered in memory, unpacked and
 * then installed. Data that is already there is kept, though some entry points refresh old
 * definitions on a detached thread.
 */
#include "veldra-community/community.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-base/try.hpp"
#include "veldra-community/definitions.hpp"
#include "veldra-net/http.hpp"

#include <algorithm>
#include <thread>

namespace veldra::community {
namespace {

using Outcome = std::expected<void, std::string>;

constexpr Logger logger{"veldra_community"};

struct Source {
    std::string_view label; ///< Shown on the loading screen.
    std::string_view url;
};

constexpr Source definitions_source{"Tabellen-Definitionen (WoWDBDefs)",
                                    "https://codeload.github.com/wowdev/WoWDBDefs/tar.gz/refs/heads/master"};
constexpr Source listfile_source{
    "Dateiliste (wowdev listfile)",
    "https://github.com/wowdev/wow-listfile/releases/latest/download/community-listfile.csv"};

constexpr std::chrono::seconds connect_timeout{20};
// Compared with the modification time of the definitions folder.
constexpr std::chrono::days stale_age{14};
/// Over ten times the listfile, the larger of the two.
constexpr std::uint64_t body_limit = std::uint64_t{2} << 30;

std::unexpected<std::string> failure(std::string_view subject, std::string_view reason) {
    return std::unexpected(fmt::format("{}: {}", subject, reason));
}

Outcome download(const Source& source, DownloadProgress& progress, const std::function<IoResult<>(ByteView)>& write) {
    const net::HttpRequest request{.url = std::string(source.url),
                                   .connect_timeout = connect_timeout,
                                   .timeout = std::nullopt,
                                   .https_only = true,
                                   .body_limit = body_limit};
    // Keeps the result of the latest write beyond the callback, which can only tell the stream to
    // stop.
    IoResult<> written;
    const auto on_start = [&](std::optional<std::uint64_t> length) {
        // A server need not announce a length; 0 stands for unknown, and `snapshot` then reports
        // no progress.
        progress.start(source.label, length.value_or(0));
    };
    const auto on_piece = [&](ByteView piece) {
        written = write(piece);
        progress.advance(piece.size());
        return written.has_value();
    };
    const auto status = net::http_stream(request, on_piece, on_start);
    // Checked before `status`, so that a full disk, say, is reported with the write's own message
    // and not as a stopped request.
    if (!written) return failure(source.label, written.error().message());
    if (!status) return failure(source.label, status.error().text);
    return {};
}

// A function of its own, so that `file` is destroyed before `download_listfile` renames the
// staging path.
Outcome download_listfile_to(const Path& staging, DownloadProgress& progress) {
    auto file = os::File::open(staging, os::FileMode::Truncate);
    if (!file) return failure(path_text(staging), file.error().message());
    auto downloaded = download(listfile_source, progress, [&](ByteView piece) { return file->write(piece); });
    if (!downloaded) return downloaded;
    // Comes before the rename, so that the final name is not given to data still waiting to be
    // written.
    if (const auto synced = file->sync(); !synced) return failure(listfile_source.label, synced.error().message());
    return {};
}

Outcome download_listfile(const Path& listfile, DownloadProgress& progress) {
    logger.info("fetching the community listfile from {}", listfile_source.url);
    if (const auto made = create_folders(listfile.parent_path()); !made) return std::unexpected(made.error().message());
    // `listfile.csv` becomes `listfile.csv.part` in the same folder, so the rename does not cross
    // file systems. A partial file from a failed attempt is truncated by the next one.
    const Path staging = Path(listfile).replace_extension("csv.part");
    // Returns on failure, which leaves the path `listfile` as it was.
    VELDRA_CHECK(download_listfile_to(staging, progress));
    if (const auto moved = rename_path(staging, listfile); !moved) {
        return failure(path_text(listfile), moved.error().message());
    }
    return {};
}

void refresh_if_stale(const Path& folder) {
    if (!definitions_are_stale(folder)) return;
    // The thread may outlive the caller, so it holds its own copy of `folder` and its own
    // progress. Nobody waits for the result, and a failure is only logged.
    start_thread("veldra-community", [folder] {
        DownloadProgress unwatched;
        if (const auto refreshed = download_definitions(folder, unwatched); !refreshed) {
            logger.warn("refreshing the WoWDBDefs definitions: {}", refreshed.error());
        }
    }).detach();
}

} // namespace

void DownloadProgress::start(std::string_view label, std::uint64_t total) {
    // Label and counts change under one lock, so `snapshot` cannot pair the new label with the
    // previous download's total.
    const std::scoped_lock lock(label_mutex_);
    label_ = label;
    done_ = 0;
    total_ = total;
}

DownloadProgress::Snapshot DownloadProgress::snapshot() const {
    const std::scoped_lock lock(label_mutex_);
    // Also avoids dividing by zero before a download has started.
    if (total_ == 0) return {label_, 0.0f};
    // Capped, because a body can exceed the announced length: 150 of 100 bytes still gives 1.
    return {label_, std::min(static_cast<float>(done_) / static_cast<float>(total_), 1.0f)};
}

bool dir_has_entries(const Path& folder) {
    std::error_code unlistable;
    // A folder that is missing or cannot be listed yields the end iterator, and so counts as
    // empty.
    return std::filesystem::directory_iterator(folder, unlistable) != std::filesystem::directory_iterator();
}

bool definitions_are_stale(const Path& folder) {
    const auto modified = modified_time(folder);
    // If the time cannot be read, the folder is not stale. An age of exactly 14 days is.
    return modified && wall_now() - *modified >= stale_age;
}

Outcome download_definitions(const Path& folder, DownloadProgress& progress) {
    logger.info("fetching the WoWDBDefs definitions from {}", definitions_source.url);
    ByteWriter archive;
    auto downloaded = download(definitions_source, progress, [&](ByteView piece) {
        archive.bytes(piece);
        // Collecting in memory reports no I/O error, so this writer does not stop the stream.
        return IoResult<>{};
    });
    if (!downloaded) return downloaded;

    VELDRA_TRY(const auto definitions, extract_definitions(archive.view()));
    // Stops before the install, so an archive without definitions does not touch the folder.
    if (definitions.empty()) return std::unexpected("Tabellen-Definitionen: keine im Archiv gefunden");
    VELDRA_CHECK(install_definitions(definitions, folder));
    logger.info("{} WoWDBDefs definitions in {}", definitions.size(), path_text(folder));
    return {};
}

Outcome ensure_definitions(const Path& folder, DownloadProgress& progress) {
    // With nothing to work with, the caller waits for the download; otherwise it goes on with what
    // is there, even if that is old.
    if (!dir_has_entries(folder)) return download_definitions(folder, progress);
    refresh_if_stale(folder);
    return {};
}

void refresh_definitions_if_stale(const casc::StorageSettings& settings) {
    refresh_if_stale(settings.dbd_dir);
}

Outcome download_community_data(const casc::StorageSettings& settings, DownloadProgress& progress) {
    std::error_code unknown;
    // `symlink_status` does not follow links, so a link does not count as a listfile, nor does a
    // path whose status cannot be read.
    if (!is_regular_file(symlink_status(settings.listfile, unknown))) {
        VELDRA_CHECK(download_listfile(settings.listfile, progress));
    }
    // Existing definitions are enough here, whatever their age.
    if (dir_has_entries(settings.dbd_dir)) return {};
    return download_definitions(settings.dbd_dir, progress);
}

} // namespace veldra::community
