/*
 * Answers download requests from the files of one installation by matching the request path
 * against fixed prefixes and exact paths. A path outside them gives no reply at all, while a known
 * path whose source cannot be read gives a 404. Files are read from disk and the patch tables are
 * built anew for each request. The definitions archive is the exception: it is packed once, kept
 * in memory and guarded by the mutex, the only state that changes after construction.
 */
#include "standin/serve/downloads.hpp"

#include <map>

#include <fmt/format.h>

#include "standin/serve/served_files.hpp"
#include "standin/writers/tarball.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/config/build_info.hpp"

namespace standin {
namespace {

using namespace veldra;

constexpr std::string_view cdn_prefix = "/tpr/";
constexpr std::string_view patch_prefix = "/v2/products/wow/";
constexpr std::string_view definitions_path = "/wowdev/WoWDBDefs/tar.gz/refs/heads/master";
constexpr std::string_view listfile_path = "/wowdev/wow-listfile/releases/latest/download/community-listfile.csv";
/// The folder in which a code host packs a repository's branch.
constexpr std::string_view archive_root = "WoWDBDefs-master/definitions/";
constexpr std::string_view regions[] = {"us", "eu", "kr", "tw", "cn"};
constexpr std::string_view cdn_hosts = "level3.blizzard.com us.cdn.blizzard.com";

WebReply text_reply(std::string body) {
    return {.body = std::move(body), .headers = {{"Content-Type", "text/plain"}}};
}

} // namespace

Downloads::Downloads(const std::filesystem::path& installation) : paths_(installation) {}

std::optional<WebReply> Downloads::answer(const WebRequest& request) {
    if (request.path.starts_with(cdn_prefix)) {
        // The whole path goes in, prefix included, so the folder has to hold the "tpr" level
        // itself.
        const auto file = file_below(paths_.cdn, request.path);
        if (!file) return WebReply{.status = 404};
        const auto bytes = read_file(*file);
        if (!bytes) return WebReply{.status = 404};
        // The request goes along because the reply depends on the range it asks for.
        return WebReply::file(request, *bytes);
    }
    if (const auto kind = strip_prefix(request.path, patch_prefix)) return patch_table(*kind);
    if (request.path == definitions_path) return definitions_archive();
    if (request.path == listfile_path) {
        const auto listfile = read_file(paths_.listfile);
        if (!listfile) return WebReply{.status = 404};
        return WebReply::file(request, *listfile);
    }
    return std::nullopt;
}

// Builds a table with a typed header line, a sequence line and one row for each region. The
// regions differ only in their name, so it does not matter which one the client picks. Any other
// kind gets a 404.
WebReply Downloads::patch_table(std::string_view kind) const {
    if (kind == "cdns") {
        std::string table =
            "Name!STRING:0|Path!STRING:0|Hosts!STRING:0|Servers!STRING:0|ConfigPath!STRING:0\n## seqn = 1\n";
        const std::string servers = "https://level3.blizzard.com/?maxhosts=4 https://us.cdn.blizzard.com/?maxhosts=4";
        for (const std::string_view region : regions)
            table += fmt::format("{}|tpr/wow|{}|{}|tpr/configs/data\n", region, cdn_hosts, servers);
        return text_reply(std::move(table));
    }
    if (kind == "versions") {
        const auto text = read_text_file(paths_.wow / ".build.info");
        if (!text) return {.status = 404};
        const auto rows = casc::parse_build_info(*text);
        if (!rows || rows->empty()) return {.status = 404};
        // Only the first row counts, even where the installation lists several builds.
        const auto& row = rows->front();
        const std::string build = row.version.substr(row.version.rfind('.') + 1);
        std::string table = "Region!STRING:0|BuildConfig!HEX:16|CDNConfig!HEX:16|KeyRing!HEX:16|BuildId!DEC:4|"
                            "VersionsName!String:0|ProductConfig!HEX:16\n## seqn = 1\n";
        // The doubled bar leaves KeyRing empty and the bar at the end leaves ProductConfig empty.
        // Both are needed to keep the columns in step with the header.
        for (const std::string_view region : regions)
            table += fmt::format("{}|{}|{}||{}|{}|\n", region, row.build_key, row.cdn_key, build, row.version);
        return text_reply(std::move(table));
    }
    return {.status = 404};
}

WebReply Downloads::definitions_archive() {
    // Held while packing too, so that two first requests at once do not both build the archive.
    const std::scoped_lock lock(mutex_);
    if (!archive_) {
        std::map<std::string, Bytes> files;
        const auto listed = list_folder(paths_.definitions);
        for (const Path& file : listed.value_or(std::vector<Path>{})) {
            // A file that cannot be read is left out, and the rest is still packed.
            if (auto bytes = read_file(file)) files[std::string(archive_root) + path_text(file.filename())] = *bytes;
        }
        // An empty result is not kept, so a later request looks at the folder again.
        if (files.empty()) return {.status = 404};
        archive_ = std::string(text_of(write_tarball(files)));
    }
    return {.body = *archive_, .headers = {{"Content-Type", "application/x-gzip"}}};
}

} // namespace standin
