#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

#include "veldra-base/bytes.hpp"
#include "veldra-base/io_error.hpp"

namespace veldra::os {

enum class FileMode {
    Read,
    /// Creates the file, or empties it; then as `Append`, and it may be read as well.
    Truncate,
    /// Fails when the file exists.
    CreateNew,
    /// As `CreateNew`, and only the owner may open the file. On Windows the folder's access rules decide.
    CreatePrivate,
    /// Creates the file if needed; every write goes to its end, whoever else writes.
    Append,
};

/// Gives `from` the name `to`, in place of any file of that name, which readers that have it open go on reading.
/// On Windows a target that another program holds for a moment is waited for, up to about a second.
IoResult<> rename_over(const std::filesystem::path& from, const std::filesystem::path& to);
/// As `rename_over`, in one attempt, for a caller that waits for a held target in its own way.
IoResult<> rename_over_once(const std::filesystem::path& from, const std::filesystem::path& to);

/// Whether the file lets users other than its owner in by permissions of its own, as one made with `CreatePrivate`
/// does not. Never on Windows, where such a file takes its folder's access rules like any other, so that making it
/// afresh would change nothing. False for a file that cannot be looked at.
bool open_to_others(const std::filesystem::path& path);

/// While it lives, a look at a drive that holds no medium (an empty card reader or disc drive) just fails on this
/// thread: Windows would otherwise stop and ask the user to insert one. Nothing elsewhere.
class QuietMissingMedia {
public:
    QuietMissingMedia();
    QuietMissingMedia(const QuietMissingMedia&) = delete;
    QuietMissingMedia& operator=(const QuietMissingMedia&) = delete;
    ~QuietMissingMedia(); // NOLINT(performance-trivially-destructible): on Windows it restores the error mode

private:
    [[maybe_unused]] std::uint32_t previous_ = 0;
};

/// An open, unbuffered file that others may read, write, rename and delete meanwhile.
class File {
public:
    static IoResult<File> open(const std::filesystem::path& path, FileMode mode = FileMode::Read);

    File(File&& other) noexcept : handle_(std::exchange(other.handle_, no_handle)) {}
    File& operator=(File&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~File();

    [[nodiscard]] IoResult<std::uint64_t> size() const;

    /// Fills `buffer` from `offset` and gives the count, which is less only at the end of the file. There is no shared
    /// cursor, so many threads may read at once.
    [[nodiscard]] IoResult<std::size_t> read_at(std::uint64_t offset, std::span<std::uint8_t> buffer) const;

    IoResult<> write(ByteView bytes);
    /// Returns once the content is on the disk.
    IoResult<> sync();

    /// Marks the file as in use through this handle until `end_use` or until the handle closes, as it does when the
    /// process ends however it ends; false when another handle, of this process or another, has it marked. The mark
    /// keeps nobody from reading, writing, renaming or deleting the file: it only answers those who ask.
    [[nodiscard]] IoResult<bool> mark_in_use();
    void end_use();

private:
    static constexpr std::intptr_t no_handle = -1;

    explicit File(std::intptr_t handle) : handle_(handle) {}

    std::intptr_t handle_;
};

} // namespace veldra::os
