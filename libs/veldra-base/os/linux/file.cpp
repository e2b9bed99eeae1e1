/*
 * Opens, reads, writes, locks and renames files through system calls, and returns failures as
 * values. `File::open` turns a mode into flags and permissions, and the `File` it returns holds
 * the descriptor until its destructor closes it. Where `posix_failure` takes no argument it reads
 * `errno`, so it has to come straight after the call that failed.
 */
#include "veldra-base/os/file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "veldra-base/os/linux/posix.hpp"

namespace veldra::os {
namespace {

int open_flags(FileMode mode) {
    switch (mode) {
    case FileMode::Read: return O_RDONLY;
    case FileMode::Truncate: return O_RDWR | O_CREAT | O_APPEND | O_TRUNC;
    case FileMode::CreateNew:
    // With `O_EXCL` the open fails if the path exists, even as a dangling link.
    case FileMode::CreatePrivate: return O_WRONLY | O_CREAT | O_EXCL;
    case FileMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    }
    std::unreachable();
}

/// Given at creation, so that no other user can open the file even for a moment.
mode_t permissions(FileMode mode) {
    // Matters only when the open creates the file, and the umask still takes bits away: 0666 under
    // 022 gives 0644.
    return mode == FileMode::CreatePrivate ? S_IRUSR | S_IWUSR : DEFFILEMODE;
}

} // namespace

QuietMissingMedia::QuietMissingMedia() = default;

QuietMissingMedia::~QuietMissingMedia() = default;

IoResult<File> File::open(const std::filesystem::path& path, FileMode mode) {
    const int descriptor =
        uninterrupted([&] { return ::open(path.c_str(), open_flags(mode) | O_CLOEXEC, permissions(mode)); });
    if (descriptor < 0) return posix_failure();
    return File(descriptor);
}

File::~File() {
    // Not repeated after a signal: Linux has let go of the number by then, and another thread may
    // already have it.
    if (handle_ != no_handle) close(static_cast<int>(handle_));
}

IoResult<std::uint64_t> File::size() const {
    struct stat status{};
    if (fstat(static_cast<int>(handle_), &status) < 0) return posix_failure();
    return static_cast<std::uint64_t>(status.st_size);
}

IoResult<std::size_t> File::read_at(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const auto rest = buffer.subspan(filled);
        const auto from = static_cast<off_t>(offset + filled);
        const auto count =
            uninterrupted([&] { return pread(static_cast<int>(handle_), rest.data(), rest.size(), from); });
        if (count < 0) return posix_failure();
        // The end of the file is no failure: 100 bytes asked for at 950 of a 1000-byte file return
        // 50.
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    return filled;
}

IoResult<> File::write(ByteView bytes) {
    while (!bytes.empty()) {
        const auto count =
            uninterrupted([&] { return ::write(static_cast<int>(handle_), bytes.data(), bytes.size()); });
        if (count < 0) return posix_failure();
        // A write may take only part of the bytes; after a failure, those already taken stay in
        // the file.
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return {};
}

IoResult<> File::sync() {
    if (uninterrupted([&] { return fdatasync(static_cast<int>(handle_)); }) < 0) return posix_failure();
    return {};
}

// A lock of the whole open file, which Linux holds for the open file rather than for the process, so that two handles
// of one process exclude each other as two processes do; it only ever answers other locks.
IoResult<bool> File::mark_in_use() {
    if (uninterrupted([&] { return flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB); }) == 0) return true;
    // Another holder is an answer, not an error.
    if (errno == EWOULDBLOCK) return false;
    return posix_failure();
}

void File::end_use() {
    (void)flock(static_cast<int>(handle_), LOCK_UN);
}

IoResult<> rename_over_once(const std::filesystem::path& from, const std::filesystem::path& to) {
    return rename_over(from, to);
}

IoResult<> rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code code;
    std::filesystem::rename(from, to, code);
    if (code) return io_failure(code);
    return {};
}

bool open_to_others(const std::filesystem::path& path) {
    struct stat status{};
    // Follows links, and a path that cannot be examined counts as closed. Mode 0640 gives true,
    // 0600 false.
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

} // namespace veldra::os
