#pragma once

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veldra::cdn {

/// One line of a patch service table, by column name.
using PatchRow = std::map<std::string, std::string, std::less<>>;

std::vector<PatchRow> parse_patch_table(std::string_view text);

/// Where one product's content delivery network lives in one region. The fetching members block.
struct Cdn {
    std::string path;
    std::vector<std::string> hosts; ///< In the order of use.

    /// Asks the patch service.
    static std::expected<Cdn, std::string> for_region(std::string_view region, std::string_view product);

    /// Picks the region's row from the patch service's "cdns" table.
    static std::expected<Cdn, std::string> from_table(std::string_view table, std::string_view region);

    /// The configuration file `hash`, from the first host that has it.
    [[nodiscard]] std::expected<std::string, std::string> fetch_config(std::string_view hash) const;

    /// `kind` is "config" or "data". A key that is not hexadecimal is refused.
    [[nodiscard]] std::expected<std::string, std::string> file_url(std::string_view host, std::string_view kind,
                                                                   std::string_view key) const;
};

} // namespace veldra::cdn
