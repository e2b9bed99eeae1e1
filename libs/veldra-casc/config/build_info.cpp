/*
 * Parses a table of `|`-separated cells into rows. The header line becomes a map from column name
 * to position, and every later line is read by name through that map, so the order of the columns
 * in the text does not matter. The map's keys are views into the caller's text, while the rows own
 * copies of their cells.
 */
#include "veldra-casc/config/build_info.hpp"

#include "veldra-base/text.hpp"

#include <map>
#include <ranges>

namespace veldra::casc {
namespace {

using Columns = std::map<std::string_view, std::size_t>;

/// A header cell reads "Name!TYPE:width".
Columns read_columns(std::string_view header) {
    Columns columns;
    std::size_t position = 0;
    // "Branch!STRING:0|Active!DEC:1" gives Branch 0 and Active 1. A cell without `!` is taken
    // whole, because `substr` accepts `npos` as its length.
    for (const std::string_view cell : split(header, '|'))
        columns[cell.substr(0, cell.find('!'))] = position++;
    return columns;
}

BuildInfoRow read_row(const Columns& columns, std::string_view line) {
    const auto cells = split(line, '|');
    const auto cell = [&](std::string_view name) {
        const auto column = columns.find(name);
        return std::string(column != columns.end() && column->second < cells.size() ? cells[column->second] : "");
    };
    BuildInfoRow row{.branch = cell("Branch"),
                     .build_key = cell("Build Key"),
                     .cdn_key = cell("CDN Key"),
                     .cdn_path = cell("CDN Path"),
                     .version = cell("Version"),
                     .product = cell("Product"),
                     .tags = cell("Tags"),
                     .key_ring = cell("KeyRing"),
                     .active = cell("Active") == "1"};
    if (const std::string hosts = cell("CDN Hosts"); !hosts.empty()) {
        for (const std::string_view host : split(hosts, ' '))
            row.cdn_hosts.emplace_back(host);
    }
    return row;
}

} // namespace

CascResult<std::vector<BuildInfoRow>> parse_build_info(std::string_view text) {
    const auto lines = split_lines(text);
    // A header with no lines after it is no error: it gives an empty list.
    if (lines.empty()) return malformed("empty .build.info");
    const Columns columns = read_columns(lines.front());
    std::vector<BuildInfoRow> rows;
    for (const std::string_view line : lines | std::views::drop(1)) {
        if (!trim(line).empty()) rows.push_back(read_row(columns, line));
    }
    return rows;
}

} // namespace veldra::casc
