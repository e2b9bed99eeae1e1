/*
 * Implements files on Win32 handles, along with renaming over an existing file. Reads and writes
 * give their position in an OVERLAPPED with each call, so they don't rely on the handle's file
 * pointer: reads go where the caller asks, writes go to the end. Transfers larger than one call
 * allows are looped over in pieces. Failed system calls come back as errors, except where the
 * failure is an ordinary answer, such as the end of the file or a lock held elsewhere.
 */
#include "veldra-base/os/file.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "veldra-base/os/windows/win32.hpp"

namespace veldra::os {
namespace {

HANDLE as_handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

/// One call moves fewer bytes than a span can hold.
DWORD call_size(std::size_t wanted) {
    // A piece is at most 1 GiB, which fits a DWORD: a 3 GiB buffer takes at least three calls.
    return static_cast<DWORD>(std::min<std::size_t>(wanted, 1U << 30));
}

// Splits the offset into the two 32-bit halves Windows takes: 0x100000005 gives Offset 5 and
// OffsetHigh 1.
OVERLAPPED at_offset(std::uint64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

DWORD disposition(FileMode mode) {
    switch (mode) {
    case FileMode::Read: return OPEN_EXISTING;
    case FileMode::Truncate: return CREATE_ALWAYS;
    case FileMode::CreateNew:
    case FileMode::CreatePrivate: return CREATE_NEW;
    // Creates a missing file and keeps the contents of an existing one, unlike CREATE_ALWAYS,
    // which empties it.
    case FileMode::Append: return OPEN_ALWAYS;
    }
    std::unreachable();
}

DWORD access(FileMode mode) {
    switch (mode) {
    case FileMode::Read: return GENERIC_READ;
    case FileMode::Truncate: return GENERIC_READ | GENERIC_WRITE;
    case FileMode::CreateNew:
    case FileMode::CreatePrivate:
    case FileMode::Append: return GENERIC_WRITE;
    }
    std::unreachable();
}

/// The byte that `mark_in_use` locks. Windows keeps others' reads and writes off a locked range, so it lies far past
/// any end that a file of ours reaches, where locking is allowed all the same.
constexpr std::uint64_t in_use_byte = std::uint64_t{1} << 62;

} // namespace

IoResult<File> File::open(const std::filesystem::path& path, FileMode mode) {
    const HANDLE handle =
        CreateFileW(path.c_str(), access(mode), FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    disposition(mode), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return win32_failure();
    return File(reinterpret_cast<std::intptr_t>(handle));
}

File::~File() {
    if (handle_ != no_handle) CloseHandle(as_handle(handle_));
}

IoResult<std::uint64_t> File::size() const {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(as_handle(handle_), &length)) return win32_failure();
    return static_cast<std::uint64_t>(length.QuadPart);
}

IoResult<std::size_t> File::read_at(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        OVERLAPPED place = at_offset(offset + filled);
        DWORD count = 0;
        const bool read =
            ReadFile(as_handle(handle_), buffer.data() + filled, call_size(buffer.size() - filled), &count, &place);
        // With an explicit offset, a read starting at or past the end fails with ERROR_HANDLE_EOF.
        // That leaves the count at zero, so the loop ends and the caller gets a short count, not
        // an error.
        if (!read && GetLastError() != ERROR_HANDLE_EOF) return win32_failure();
        if (count == 0) break;
        filled += count;
    }
    return filled;
}

IoResult<> File::write(ByteView bytes) {
    // An offset with all bits set tells WriteFile to append, so writes land at the end in every
    // writing mode.
    constexpr std::uint64_t end_of_file = ~std::uint64_t{0};
    while (!bytes.empty()) {
        OVERLAPPED place = at_offset(end_of_file);
        DWORD count = 0;
        if (!WriteFile(as_handle(handle_), bytes.data(), call_size(bytes.size()), &count, &place)) {
            return win32_failure();
        }
        bytes = bytes.subspan(count);
    }
    return {};
}

IoResult<> File::sync() {
    if (!FlushFileBuffers(as_handle(handle_))) return win32_failure();
    return {};
}

// Gives false when the byte is already locked through another handle, even one in this process. It
// doesn't wait for the lock.
IoResult<bool> File::mark_in_use() {
    OVERLAPPED place = at_offset(in_use_byte);
    if (LockFileEx(as_handle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place))
        return true;
    const DWORD number = GetLastError();
    if (number == ERROR_LOCK_VIOLATION) return false;
    return win32_failure(number);
}

void File::end_use() {
    // Unlocking must name exactly the range that was locked: one byte at the same offset.
    OVERLAPPED place = at_offset(in_use_byte);
    UnlockFileEx(as_handle(handle_), 0, 1, 0, &place);
}

QuietMissingMedia::QuietMissingMedia() {
    DWORD previous = 0;
    // The flag is added to the thread's current mode, and the old mode is kept for the destructor,
    // which must therefore run on the same thread.
    if (SetThreadErrorMode(GetThreadErrorMode() | SEM_FAILCRITICALERRORS, &previous)) previous_ = previous;
}

QuietMissingMedia::~QuietMissingMedia() {
    SetThreadErrorMode(previous_, nullptr);
}

IoResult<> rename_over_once(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_COPY_ALLOWED, a move to another volume fails instead of turning into a
    // copy.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return win32_failure();
    return {};
}

IoResult<> rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Another program, or a reader of ours, may hold the old file for a moment without letting it be replaced.
    constexpr int attempts = 50;
    constexpr std::chrono::milliseconds pause{20};
    for (int attempt = 1;; ++attempt) {
        auto renamed = rename_over_once(from, to);
        const auto number = renamed ? 0 : static_cast<DWORD>(renamed.error().code.value());
        // Only the two errors that a passing hold can cause are retried. Fifty attempts have 49
        // pauses between them, so a lasting refusal is returned after about a second; other errors
        // return at once.
        if (renamed || (number != ERROR_ACCESS_DENIED && number != ERROR_SHARING_VIOLATION) || attempt == attempts) {
            return renamed;
        }
        std::this_thread::sleep_for(pause);
    }
}

// The permission bits that the C library reports here copy the owner's to everybody, whatever the file's access rules.
bool open_to_others(const std::filesystem::path&) {
    return false;
}

} // namespace veldra::os
