#include "standin/install/install.hpp"

#include "standin/install/encode.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/records/toml.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-cdn/manifest.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

namespace standin {

using namespace veldra;

namespace {

using Outcome = std::expected<void, std::string>;

/// Written first, so that even an interrupted stand-in is known for ours, and may be replaced.
constexpr std::string_view marker_name = ".standin";
// The line break at the end matters: record_digest appends the content line to this text, and
// recorded_digest finds that line by how it begins.
constexpr std::string_view marker_text = "Written by halvoria-standin, which may replace it.\n";
/// Begins the marker's line that names the content, added once all of it is written.
constexpr std::string_view content_label = "content ";

constexpr std::uint32_t full_size_keys = 3'000'000;
constexpr std::uint32_t full_size_paths = 2'000'000;

/// Definitions dated this far ahead never count as stale, so the game never replaces them by the real ones.
constexpr std::chrono::sys_seconds definitions_date = std::chrono::sys_days(std::chrono::year(2100) / 1 / 1);

std::unexpected<std::string> failure(const Path& path, const IoError& error) {
    return std::unexpected(fmt::format("{}: {}", path_text(path), error.message()));
}

bool may_install_into(const Path& folder, const InstallPaths& paths) {
    const auto entries = list_folder(folder);
    // A folder that cannot be listed is accepted only if it does not exist yet. One that exists
    // but cannot be read is refused, as its contents are unknown.
    if (!entries) return !path_exists(folder);
    const auto is_ours = [&](const Path& entry) {
        return entry == folder / marker_name || entry == paths.wow || entry == paths.home || entry == paths.cdn;
    };
    // The marker alone is not enough: one foreign entry beside it, such as `notes.txt`, makes the
    // whole folder off limits. This check has to pass before clear_earlier_install removes
    // anything.
    return entries->empty() || (is_file(folder / marker_name) && std::ranges::all_of(*entries, is_ours));
}

/// The cache goes too: what it holds was derived from content that had the same version number.
Outcome clear_earlier_install(const Path& folder, const InstallPaths& paths) {
    // This also wipes the digest of the earlier install. If the run breaks off after this point,
    // the next one finds no digest and writes everything again.
    const auto marked = replace_file(folder / marker_name, marker_text);
    if (!marked) return failure(folder, marked.error());
    // `home` itself is not in this list, only the cache inside it, so whatever else the player's
    // folder holds survives.
    for (const Path& part : {paths.wow, paths.cdn, paths.cache}) {
        if (const auto removed = remove_folder(part); !removed) return failure(part, removed.error());
    }
    return {};
}

// A line is the id and the path, as in `8999000;standin/plain.txt`. Files without a path get no
// line.
std::vector<std::string> listfile_lines(const Content& content) {
    std::vector<std::string> lines;
    for (const auto& [file_id, file] : content.files()) {
        if (!file.path.empty()) lines.push_back(fmt::format("{};{}", file_id, file.path));
    }
    return lines;
}

std::string listfile_text(const Content& content, InstallScale scale) {
    std::string text;
    for (const std::string& line : listfile_lines(content))
        text.append(line).push_back('\n');
    if (scale == InstallScale::Compact) return text;
    // As long as real paths are on average.
    for (std::uint32_t number = 0; number < full_size_paths; ++number) {
        // A set holds a thousand names: number 1'234'567 goes to `set_1234` and ends in
        // `1234567.blp`. Ids count up from first_filler_id, one for each line.
        fmt::format_to(std::back_inserter(text), "{};standin/filler/set_{:04}/a_name_of_the_usual_length_{:07}.blp\n",
                       first_filler_id + number, number / 1000, number);
    }
    return text;
}

cdn::Manifest manifest_of(const Content& content, std::span<const StoredFile> files, const CascBuild& build) {
    cdn::Manifest manifest{build_version, build.build_key, listfile_lines(content), {}};
    for (const StoredFile& file : files) {
        // The plain twin of an encrypted file follows it, and takes its place here.
        if (file.local == LocalCopy::Unlisted) manifest.files.pop_back();
        const CdnPlace& place = build.cdn_places.at(file.encoded_key);
        manifest.files.push_back({.fdid = file.file_id,
                                  .ckey = to_hex(file.content_key),
                                  .ekey = to_hex(file.encoded_key),
                                  .size = file.size,
                                  .archive = place.archive,
                                  .offset = place.offset,
                                  .encoded_size = file.encoded.size()});
    }
    return manifest;
}

/// The key file is named relatively, so that a copy of the per-user folder works as well.
std::string settings_text(const InstallPaths& paths) {
    const Value::Object settings{{"wow_dir", path_text(paths.flavor)},
                                 {"keyfile", path_text(paths.keyfile.filename())}};
    return write_toml(settings).value();
}

struct OutputFile {
    Path path;
    Bytes bytes;
};

// The list gets its full size first, so that each task can assign its own element without a lock
// and the order stays that of web_files.
std::vector<OutputFile> make_web_files(const Content& content, const Path& folder) {
    const auto& files = content.web_files();
    std::vector<OutputFile> output(files.size());
    parallel_for(files.size(), [&](std::size_t i) { output[i] = {folder / files[i].path, files[i].make()}; });
    return output;
}

std::vector<OutputFile> lay_out(const Content& content, const InstallPaths& paths, InstallScale scale) {
    const std::vector<StoredFile> files = encode_content(content);
    const std::uint32_t filler_count = scale == InstallScale::FullSize ? full_size_keys : 0;
    CascBuild build = write_casc_build(files, {.version = build_version, .filler_count = filler_count});

    std::vector<OutputFile> output = make_web_files(content, paths.web);
    // The bytes are moved out of `build` here and below, to avoid a second copy of the whole
    // installation in memory. What manifest_of reads later, the build key and the places in the
    // CDN, is left intact.
    for (auto& [name, bytes] : build.installation)
        output.push_back({paths.wow / name, std::move(bytes)});
    for (auto& [name, bytes] : build.cdn)
        output.push_back({paths.cdn / name, std::move(bytes)});
    for (const auto& [table, text] : content.definitions())
        output.push_back({paths.definitions / (table + ".dbd"), to_bytes(text)});
    output.push_back({paths.manifest, to_bytes(manifest_of(content, files, build).to_toml().value())});
    output.push_back({paths.listfile, to_bytes(listfile_text(content, scale))});
    output.push_back({paths.settings, to_bytes(settings_text(paths))});
    // One line: the key's name as sixteen hexadecimal digits, padded with zeros, then a space and
    // its value in hexadecimal.
    output.push_back(
        {paths.keyfile, to_bytes(fmt::format("{:016X} {}\n", encryption_key.name, to_hex(encryption_key.value)))});
    return output;
}

Outcome save(std::span<const OutputFile> output) {
    std::vector<IoResult<>> saved(output.size());
    // One failure does not stop the other writes. The results are looked at afterwards in the
    // order of `output`, so the error reported does not depend on which task failed first.
    parallel_for(output.size(), [&](std::size_t i) { saved[i] = replace_file(output[i].path, output[i].bytes); });
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (!saved[i]) return failure(output[i].path, saved[i].error());
    }
    return {};
}

/// Names everything that an installation writes, so that an unchanged one need not be written again.
std::string content_digest(std::span<const OutputFile> output, const Path& root) {
    std::vector<const OutputFile*> files;
    for (const OutputFile& file : output)
        files.push_back(&file);
    // Sorted by path, so that the digest does not depend on the order in which lay_out adds the
    // files.
    std::ranges::sort(files, {}, &OutputFile::path);
    Sha256Stream digest;
    for (const OutputFile* file : files) {
        // Names are taken relative to the root, but the settings file holds the full path of the
        // game folder. The same content in another folder therefore still has another digest.
        const std::string name = path_text(file->path.lexically_relative(root));
        // The size marks where a file's bytes end and the next name begins. Without it, bytes
        // could shift between a file and its neighbour and leave the digest unchanged.
        digest.add(bytes_of(fmt::format("{}\n{}\n", name, file->bytes.size())));
        digest.add(file->bytes);
    }
    return to_hex(digest.finish());
}

/// The digest that the marker names; nothing for an installation that was interrupted or came before digests.
std::optional<std::string> recorded_digest(const Path& folder) {
    const auto text = read_text_file(folder / marker_name);
    if (!text) return std::nullopt;
    for (const std::string_view line : split(*text, '\n')) {
        if (line.starts_with(content_label)) return std::string(line.substr(content_label.size()));
    }
    return std::nullopt;
}

// Replaces the marker as a whole, so it has to repeat marker_text. Call it only once everything
// else is in place, since the digest vouches for all of it.
Outcome record_digest(const Path& folder, std::string_view digest) {
    const auto marked = replace_file(folder / marker_name, fmt::format("{}{}{}\n", marker_text, content_label, digest));
    if (!marked) return failure(folder, marked.error());
    return {};
}

Outcome date_definitions(const Path& folder) {
    // Content without definitions has created no such folder, and a date can only be set on one
    // that exists.
    if (const auto created = create_folders(folder); !created) return failure(folder, created.error());
    std::error_code code;
    // Has to come after the files are saved: adding a file to a folder sets the folder's own date
    // to the present.
    std::filesystem::last_write_time(folder, std::chrono::file_clock::from_sys(definitions_date), code);
    if (code) return failure(folder, {code});
    return {};
}

} // namespace

std::expected<InstallSummary, std::string> install(const Content& content, const Path& folder, InstallScale scale,
                                                   Rewrite rewrite) {
    std::error_code code;
    // may_install_into compares listed entries with paths built from this root, and the settings
    // file records a path from it, so it must not depend on the working directory.
    const Path root = std::filesystem::absolute(folder, code).lexically_normal();
    if (code) return failure(folder, {code});
    const InstallPaths paths(root);
    if (!may_install_into(root, paths)) {
        return std::unexpected(fmt::format("{} holds other files: name a new or empty folder", path_text(folder)));
    }

    const std::vector<OutputFile> output = lay_out(content, paths, scale);
    const std::string digest = content_digest(output, root);
    InstallSummary summary{.file_count = content.files().size()};
    // A missing digest compares unequal to any text, so an unmarked or interrupted folder is
    // written again. The settings file is tested by itself because the digest tells what was once
    // written, not what is still there.
    if (rewrite == Rewrite::WhenChanged && recorded_digest(root) == digest && is_file(paths.settings)) {
        summary.up_to_date = true;
        return summary;
    }
    VELDRA_CHECK(clear_earlier_install(root, paths));
    VELDRA_CHECK(save(output));
    VELDRA_CHECK(date_definitions(paths.definitions));
    VELDRA_CHECK(record_digest(root, digest));

    // Counts all output, including web files, definitions and settings, whereas file_count covers
    // only the game files.
    for (const OutputFile& file : output)
        summary.bytes_written += file.bytes.size();
    return summary;
}

} // namespace standin
