/*
 * Reads, replaces, lists and removes files, and turns file-system errors into values instead of
 * exceptions. Whole-file replacement runs through `FileReplacement`: `open` creates a temporary
 * file beside the target, `write` fills it, and `commit` syncs, closes and renames it. The open
 * file handle marks a replacement as unfinished, and the destructor cleans up by it.
 * `temporary_sibling` and `is_temporary_name` must agree on the form of the temporary names, since
 * `remove_stale_temporaries` deletes by that form.
 */
#include "veldra-base/files.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "veldra-base/os/file.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/text.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;

IoResult<> outcome(std::error_code code) {
    if (code) return io_failure(code);
    return {};
}

/// Reads on to the real end: the reported size is only a hint, since a file may grow and some report none.
template <class Buffer>
IoResult<Buffer> read_whole(const os::File& file) {
    constexpr std::size_t least_growth = 4096;
    // One byte more than the reported size, so that a single read can show the end: a 10-byte file
    // leaves its 11-byte buffer unfilled. With no size reported, the buffer starts at 1 byte and
    // grows to 2 * 1 + 4096 = 4098.
    Buffer content(file.size().value_or(0) + 1, {});
    for (std::size_t filled = 0;; content.resize(2 * filled + least_growth)) {
        const std::span whole(reinterpret_cast<std::uint8_t*>(content.data()), content.size());
        const auto count = file.read_at(filled, whole.subspan(filled));
        if (!count) return std::unexpected(count.error());
        filled += *count;
        // Room left over means the end was reached, and the surplus is cut off. A full buffer
        // proves nothing, so the loop grows it and reads on from `filled`.
        if (filled < content.size()) {
            content.resize(filled);
            return content;
        }
    }
}

template <class Buffer>
IoResult<Buffer> read_whole(const Path& path) {
    const auto file = os::File::open(path);
    if (!file) return std::unexpected(file.error());
    return read_whole<Buffer>(*file);
}

// A read error passes through unchanged; only text that was read is checked.
IoResult<std::string> checked_text(IoResult<std::string> text) {
    if (text && !is_utf8(*text)) return io_failure(std::errc::illegal_byte_sequence);
    return text;
}

} // namespace

std::string path_text(const Path& path) {
    return lossy_utf8(text_of(raw_bytes(path.u8string())));
}

// Goes through `std::u8string` because a path built from plain `char` would be taken in the
// system's narrow encoding, which need not be UTF-8.
Path path_from_text(std::string_view utf8) {
    return std::u8string(utf8.begin(), utf8.end());
}

// "a/b/" has no filename, so its parent "a/b" is taken first, which gives "b".
Path last_component(const Path& path) {
    return path.has_filename() ? path.filename() : path.parent_path().filename();
}

// "a/b/" needs two steps, to "a/b" and then to "a"; "a/b" needs one.
Path parent_folder(const Path& path) {
    return path.has_filename() ? path.parent_path() : path.parent_path().parent_path();
}

IoResult<Bytes> read_file(const Path& path) {
    return read_whole<Bytes>(path);
}

IoResult<std::string> read_text_file(const Path& path) {
    return checked_text(read_whole<std::string>(path));
}

IoResult<std::string> read_text_file(const os::File& file) {
    return checked_text(read_whole<std::string>(file));
}

namespace {

IoResult<> replace_with(const Path& path, ByteView content, bool is_private) {
    auto file = FileReplacement::open(path, is_private);
    if (!file) return std::unexpected(file.error());
    // Returning early drops `file`, whose destructor removes the temporary.
    if (auto written = file->write(content); !written) return written;
    return file->commit();
}

} // namespace

FileReplacement::FileReplacement(Path path, Path temporary, std::unique_ptr<os::File> file)
    : path_(std::move(path)), temporary_(std::move(temporary)), file_(std::move(file)) {}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept = default;

FileReplacement::~FileReplacement() {
    // Null after a move or once `commit` has closed the file, so a moved-from object leaves the
    // temporary to its new owner.
    if (!file_) return;
    file_.reset();
    (void)remove_file(temporary_);
}

IoResult<FileReplacement> FileReplacement::open(const Path& path, bool is_private) {
    if (auto created = create_folders(path.parent_path()); !created) return std::unexpected(created.error());
    // In the target's own folder, so that the final rename need not cross file systems.
    Path temporary = temporary_sibling(path);
    auto file = os::File::open(temporary, is_private ? os::FileMode::CreatePrivate : os::FileMode::CreateNew);
    if (!file) return std::unexpected(file.error());
    return FileReplacement(path, std::move(temporary), std::make_unique<os::File>(std::move(*file)));
}

// Needs the open file, so all pieces must come before `commit`.
IoResult<> FileReplacement::write(ByteView piece) {
    return file_->write(piece);
}

IoResult<> FileReplacement::commit() {
    // Synced before the rename, or a crash could leave the target's name on content that never
    // reached the disk. If this fails, the file is still held and the destructor tidies up.
    if (auto synced = file_->sync(); !synced) return synced;
    // Closed first: an open file cannot be renamed on Windows.
    file_.reset();
    auto renamed = rename_path(temporary_, path_);
    // With the handle gone the destructor does nothing, so a failed rename has to remove the
    // temporary here.
    if (!renamed) (void)remove_file(temporary_);
    return renamed;
}

IoResult<> replace_file(const Path& path, ByteView content) {
    return replace_with(path, content, false);
}

IoResult<> replace_file(const Path& path, std::string_view content) {
    return replace_file(path, bytes_of(content));
}

IoResult<> replace_private_file(const Path& path, std::string_view content) {
    return replace_with(path, bytes_of(content), true);
}

// Writes into the file itself, with no temporary and no sync: unlike a replacement, a crash can
// leave part of `content` behind.
IoResult<> append_to_file(const Path& path, std::string_view content) {
    auto file = os::File::open(path, os::FileMode::Append);
    if (!file) return std::unexpected(file.error());
    return file->write(bytes_of(content));
}

Path temporary_sibling(const Path& path) {
    // The random start keeps clear of what a crashed process with the same id left behind.
    static std::atomic<std::uint32_t> serial = std::random_device()();
    // Process 42 with serial 0x2a turns "a.txt" into "a.txt.42-0000002a.tmp". The atomic counter
    // gives threads different serials.
    return Path(path).concat(fmt::format(".{}-{:08x}.tmp", os::process_id(), serial++));
}

namespace {

/// Whether a file name ends as `temporary_sibling` ends it: ".<digits>-<8 hex digits>.tmp".
bool is_temporary_name(std::string_view name) {
    constexpr std::string_view suffix = ".tmp";
    constexpr std::size_t serial_digits = 8;
    if (!name.ends_with(suffix)) return false;
    name.remove_suffix(suffix.size());
    // Room for the dash as well; a shorter name would make the `substr` start below wrap around.
    if (name.size() < serial_digits + 1) return false;
    const std::string_view serial = name.substr(name.size() - serial_digits);
    if (!std::ranges::all_of(serial, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    name.remove_suffix(serial_digits);
    if (!name.ends_with('-')) return false;
    name.remove_suffix(1);
    const std::size_t dot = name.rfind('.');
    // Refuses an empty process id, which `all_of` would accept.
    if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
    return std::ranges::all_of(name.substr(dot + 1), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::size_t remove_stale_temporaries(const Path& folder, std::chrono::seconds age) {
    const auto entries = list_folder(folder);
    if (!entries) return 0;
    const auto cutoff = std::chrono::system_clock::now() - age;
    std::size_t removed = 0;
    for (const Path& entry : *entries) {
        if (!is_temporary_name(path_text(entry.filename())) || !is_file(entry)) continue;
        const auto changed = modified_time(entry);
        // An entry whose time cannot be read is kept. With an age of 60 seconds, one changed 59
        // seconds ago stays.
        if (!changed || *changed > cutoff) continue;
        if (remove_file(entry)) ++removed;
    }
    return removed;
}

IoResult<> create_folders(const Path& path) {
    std::error_code code;
    // The parent of a bare file name such as "a.txt" is empty; that counts as success with nothing
    // to create.
    if (!path.empty()) fs::create_directories(path, code);
    return outcome(code);
}

IoResult<> rename_path(const Path& from, const Path& to) {
    return os::rename_over(from, to);
}

IoResult<> remove_file(const Path& path) {
    std::error_code code;
    // `fs::remove` answers false without an error code when nothing was there; here that becomes a
    // failure, unlike in `remove_folder`.
    if (!fs::remove(path, code) && !code) return io_failure(std::errc::no_such_file_or_directory);
    return outcome(code);
}

IoResult<> remove_folder(const Path& path) {
    std::error_code code;
    fs::remove_all(path, code);
    return outcome(code);
}

IoResult<std::vector<Path>> list_folder(const Path& path) {
    std::error_code code;
    std::vector<Path> entries;
    for (fs::directory_iterator entry(path, code); !code && entry != fs::directory_iterator(); entry.increment(code)) {
        entries.push_back(entry->path());
    }
    // An error in opening or advancing ends the loop and lands here, so a partial listing is never
    // returned.
    if (code) return io_failure(code);
    // The system gives entries in no set order.
    std::ranges::sort(entries);
    return entries;
}

bool path_exists(const Path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

bool is_file(const Path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool is_folder(const Path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::optional<std::uint64_t> file_length(const Path& path) {
    std::error_code code;
    const std::uint64_t length = fs::file_size(path, code);
    // The code decides, since on failure `length` holds only an error marker.
    return code ? std::nullopt : std::optional(length);
}

std::optional<std::chrono::system_clock::time_point> modified_time(const Path& path) {
    std::error_code code;
    const auto time = fs::last_write_time(path, code);
    // Converted from the file clock so that callers can compare it with `system_clock::now()`.
    return code ? std::nullopt : std::optional(std::chrono::file_clock::to_sys(time));
}

} // namespace veldra
