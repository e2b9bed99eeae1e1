/*
 * Finds a region's CDN hosts in the patch service's table and builds file addresses from them.
 * `for_region` downloads the table and hands it to `from_table`, which takes path and hosts from
 * the first matching row. `fetch_config` then tries those hosts in order with addresses from
 * `file_url`, which checks the key before it becomes part of a path.
 */
#include "veldra-cdn/versions.hpp"

#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/config/build_config.hpp"
#include "veldra-cdn/http.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace veldra::cdn {
namespace {

constexpr std::string_view patch_service_domain = "version.battle.net";

// The view points into `row`, so the row must outlive it. A missing column reads like an empty
// cell.
std::string_view value_of(const PatchRow& row, std::string_view column) {
    const auto found = row.find(column);
    return found == row.end() ? std::string_view() : found->second;
}

/// The "Servers" column says which hosts speak TLS; "Hosts" is the older list, without schemes.
std::vector<std::string> hosts_of(const PatchRow& row) {
    constexpr std::string_view scheme = "https://";
    std::vector<std::string> hosts;
    for (std::string_view server : split_white_space(value_of(row, "Servers"))) {
        if (!server.starts_with(scheme)) continue;
        // Drops a repeated scheme too; otherwise the cut at the first slash would leave `https:`
        // as the host.
        while (server.starts_with(scheme))
            server.remove_prefix(scheme.size());
        // Without a slash `find` gives `npos`, and the whole rest is the host.
        hosts.emplace_back(server.substr(0, server.find('/')));
    }
    if (!hosts.empty()) return hosts;
    const auto listed = split_white_space(value_of(row, "Hosts"));
    return {listed.begin(), listed.end()};
}

} // namespace

std::vector<PatchRow> parse_patch_table(std::string_view text) {
    std::vector<std::string> columns;
    std::vector<PatchRow> rows;
    for (const std::string_view line : split_lines(text)) {
        if (line.starts_with('#') || trim(line).empty()) continue;
        const auto cells = split(trim(line), '|');
        if (columns.empty()) {
            // The first line that is neither blank nor a comment names the columns:
            // `Name!STRING:0` becomes `Name`.
            for (const std::string_view declaration : cells)
                columns.emplace_back(declaration.substr(0, declaration.find('!')));
            continue;
        }
        PatchRow& row = rows.emplace_back();
        // A short row lacks its last columns, and cells beyond the header are dropped.
        for (std::size_t i = 0; i < std::min(columns.size(), cells.size()); ++i)
            row[columns[i]] = cells[i];
    }
    return rows;
}

std::expected<Cdn, std::string> Cdn::for_region(std::string_view region, std::string_view product) {
    VELDRA_TRY(const auto table,
               http_get_text(fmt::format("https://{}.{}/v2/products/{}/cdns", region, patch_service_domain, product)));
    return from_table(table, region);
}

std::expected<Cdn, std::string> Cdn::from_table(std::string_view table, std::string_view region) {
    for (const PatchRow& row : parse_patch_table(table)) {
        // Without `contains`, an empty `region` would match a row that has no name.
        if (row.contains("Name") && value_of(row, "Name") == region) {
            return Cdn{std::string(value_of(row, "Path")), hosts_of(row)};
        }
    }
    return std::unexpected(fmt::format("no CDN for region {}", region));
}

std::expected<std::string, std::string> Cdn::fetch_config(std::string_view hash) const {
    // Stays the answer if there are no hosts; otherwise the last host's error replaces it.
    std::expected<std::string, std::string> text = std::unexpected("no CDN host");
    for (const std::string& host : hosts) {
        const auto url = file_url(host, "config", hash);
        // A bad hash is bad for every host, so there is no point in going on.
        if (!url) return url;
        text = http_get_text(*url);
        if (text) break;
    }
    return text;
}

std::expected<std::string, std::string> Cdn::file_url(std::string_view host, std::string_view kind,
                                                      std::string_view key) const {
    if (!casc::is_hash(key)) return std::unexpected(fmt::format("not a hexadecimal key: '{}'", key));
    return fmt::format("https://{}/{}/{}/{}", host, path, kind, casc::hash_path(key));
}

} // namespace veldra::cdn
