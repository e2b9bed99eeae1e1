#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-base/io_error.hpp"

// File-system calls that never throw. Safe from any thread.

namespace veldra {

namespace os {
class File;
}

using Path = std::filesystem::path;

/// The path as UTF-8, invalid sequences replaced.
std::string path_text(const Path& path);
Path path_from_text(std::string_view utf8);

/// For folder names that people typed: unlike `filename` and `parent_path`, these take "a/b/" for "a/b".
Path last_component(const Path& path);
Path parent_folder(const Path& path);

IoResult<Bytes> read_file(const Path& path);
/// Fails when the file is not UTF-8.
IoResult<std::string> read_text_file(const Path& path);
/// The whole of a file that is open already, from its start.
IoResult<std::string> read_text_file(const os::File& file);

/// Writes a temporary file beside the target, flushes it and renames it, so a reader or a crash sees the old content
/// or the new, never a mixture. Creates missing folders. Every save and cache write goes through here.
IoResult<> replace_file(const Path& path, ByteView content);
IoResult<> replace_file(const Path& path, std::string_view content);

/// As `replace_file`, for content written in pieces, so that it need not be held whole: the pieces go into a temporary
/// file beside `path`, which `commit` flushes and renames to `path`. Dropped without a `commit` that succeeded, it
/// removes the temporary file and leaves the old one as it was.
class FileReplacement {
public:
    /// `is_private`: only the owner may read the new file.
    static IoResult<FileReplacement> open(const Path& path, bool is_private = false);

    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&&) = delete;
    ~FileReplacement();

    IoResult<> write(ByteView piece);
    IoResult<> commit();

private:
    FileReplacement(Path path, Path temporary, std::unique_ptr<os::File> file);

    Path path_;
    Path temporary_;
    /// None once committed.
    std::unique_ptr<os::File> file_;
};

/// As `replace_file`, for secrets: only the owner may read the new file.
IoResult<> replace_private_file(const Path& path, std::string_view content);

/// Creates the file when it is missing.
IoResult<> append_to_file(const Path& path, std::string_view content);

/// A name beside `path` that no other call, in any process, gives.
Path temporary_sibling(const Path& path);

/// Removes the temporary files of replacements in `folder` that have not changed for `age`: a process killed while
/// it wrote one leaves it behind, and nothing else ever removes it. Other files, fresher temporaries (of a replacement
/// that another process is writing) and sub-folders stay. Answers how many went.
std::size_t remove_stale_temporaries(const Path& folder, std::chrono::seconds age);

IoResult<> create_folders(const Path& path);
/// Replaces an existing target file.
IoResult<> rename_path(const Path& from, const Path& to);
IoResult<> remove_file(const Path& path);
/// Removes a folder and all in it; a missing one is no failure.
IoResult<> remove_folder(const Path& path);

/// The paths of a folder's entries, sorted.
IoResult<std::vector<Path>> list_folder(const Path& path);

/// These follow links, and a query that fails counts as "no".
bool path_exists(const Path& path);
bool is_file(const Path& path);
bool is_folder(const Path& path);

std::optional<std::uint64_t> file_length(const Path& path);
std::optional<std::chrono::system_clock::time_point> modified_time(const Path& path);

} // namespace veldra
