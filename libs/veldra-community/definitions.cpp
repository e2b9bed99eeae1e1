/*
 * Unpacks a compressed archive into an in-memory map of `.dbd` contents, and puts such a map into
 * a folder. Installing first writes all the content to a staging folder beside the target, so the
 * target is not touched until every file has been written. A target that does not exist yet is
 * created by renaming the staging folder; otherwise the files move over one by one, with the
 * previous contents held in memory for a roll-back. One mutex covers the whole install, since the
 * staging path depends only on the target.
 */
#include "veldra-community/definitions.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include <array>
#include <memory>
#include <mutex>

namespace veldra::community {
namespace {

/// A background refresh and a download may meet, and share one staging folder.
std::mutex install_mutex;

// The comparison is case-sensitive, and a file called just ".dbd" does not count: its leading dot
// belongs to the stem, which leaves the extension empty.
bool has_definition_name(const Path& path) {
    return path.extension() == ".dbd";
}

bool is_definition(const Path& entry) {
    // On Windows, a name such as "c:x.dbd" would leave the folder that it is joined to.
    return entry.parent_path().filename() == "definitions" && has_definition_name(entry) &&
           !path_text(entry.filename()).contains(':');
}

std::unexpected<std::string> archive_failure(archive* reader) {
    // libarchive returns null when it has no text for the failure, and a std::string must not be
    // built from null.
    const char* description = archive_error_string(reader);
    return std::unexpected(std::string(description ? description : "damaged archive"));
}

std::expected<Bytes, std::string> read_entry(archive* reader) {
    Bytes content;
    std::array<std::uint8_t, 32 << 10> buffer{};
    // A count of 0 is the end of the entry and ends the loop. A negative count is an error and
    // must be caught before it serves as a length.
    while (const la_ssize_t count = archive_read_data(reader, buffer.data(), buffer.size())) {
        if (count < 0) return archive_failure(reader);
        content.insert(content.end(), buffer.begin(), buffer.begin() + count);
    }
    return content;
}

// Leftovers go first, because a first install renames this folder as a whole and would carry them
// along. After a failed write the folder stays half filled until `install_definitions` removes it.
IoResult<> stage(const Definitions& definitions, const Path& staging) {
    (void)remove_folder(staging);
    VELDRA_CHECK(create_folders(staging));
    for (const auto& [name, content] : definitions) {
        VELDRA_TRY(auto file, os::File::open(staging / name, os::FileMode::Truncate));
        VELDRA_CHECK(file.write(content));
    }
    return {};
}

Definitions read_installed(const Path& folder) {
    Definitions installed;
    for (const Path& path : list_folder(folder).value_or(std::vector<Path>{})) {
        if (!has_definition_name(path)) continue;
        if (auto content = read_file(path)) installed[path.filename()] = std::move(*content);
    }
    return installed;
}

// A moved name that had no previous content was new and is deleted; the others get their old bytes
// back. Results are ignored, so that the caller still reports the failure that led here.
void roll_back(std::span<const Path> moved, const Definitions& previous, const Path& folder) {
    for (const Path& name : moved) {
        const auto old = previous.find(name);
        (void)(old == previous.end() ? remove_file(folder / name) : replace_file(folder / name, old->second));
    }
}

IoResult<> move_one_by_one(const Definitions& definitions, const Path& staging, const Path& folder) {
    // Must be read before the first rename, which replaces files of the same name.
    const Definitions previous = read_installed(folder);
    std::vector<Path> moved;
    for (const auto& [name, content] : definitions) {
        if (auto renamed = rename_path(staging / name, folder / name); !renamed) {
            roll_back(moved, previous, folder);
            return renamed;
        }
        moved.push_back(name);
    }
    // Runs only after every rename has succeeded, so no roll-back can need these files any more.
    // `previous` holds nothing but `.dbd` names, which keeps a "notes.txt" out of reach.
    for (const auto& [name, content] : previous) {
        if (!definitions.contains(name)) (void)remove_file(folder / name);
    }
    return {};
}

std::expected<void, std::string> install_through(const Path& staging, const Definitions& definitions,
                                                 const Path& folder) {
    if (const auto staged = stage(definitions, staging); !staged) return std::unexpected(staged.error().message());
    // A first set arrives in one step: any entry in the folder is later taken for a complete set.
    const auto moved = is_folder(folder) ? move_one_by_one(definitions, staging, folder) : rename_path(staging, folder);
    if (!moved) return std::unexpected(fmt::format("{}: {}", path_text(folder), moved.error().message()));
    return {};
}

} // namespace

std::expected<Definitions, std::string> extract_definitions(ByteView bytes) {
    const std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        return archive_failure(reader.get());
    }
    Definitions definitions;
    while (true) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        // The end of the archive is the only successful way out. An archive without matching
        // entries gives an empty map, not an error.
        if (status == ARCHIVE_EOF) return definitions;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return archive_failure(reader.get());
        const char* name = archive_entry_pathname(entry);
        const Path path = path_from_text(lossy_utf8(name ? name : ""));
        if (!is_definition(path)) continue;
        // The key is the bare file name, so of two entries with the same name in different
        // "definitions" folders the later one wins.
        VELDRA_TRY(definitions[path.filename()], read_entry(reader.get()));
    }
}

std::expected<void, std::string> install_definitions(const Definitions& definitions, const Path& folder) {
    const std::scoped_lock lock(install_mutex);
    // For "dbd/definitions" this is "dbd/definitions.part". As a sibling of the target it normally
    // lies on the same file system, which a plain rename needs.
    const Path staging = (parent_folder(folder) / last_component(folder)).concat(".part");
    // The result is kept while the staging folder is cleared, after a failure as well as a
    // success. After a first install that folder has already become the target.
    auto installed = install_through(staging, definitions, folder);
    (void)remove_folder(staging);
    return installed;
}

} // namespace veldra::community
