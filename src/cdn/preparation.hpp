#pragma once

#include "base/prelude.hpp"
#include "veldra-base/files.hpp"
#include "veldra-casc/remote_source.hpp"

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace veldra::data {
class GameData;
}
namespace veldra::cdn {
class CdnSource;
}

// The slow half of playing without an installation: download the manifest's files into the cache and open them.
namespace halvoria::cdn {

/// Parts of the second download pass, each on a thread of its own.
inline constexpr std::size_t second_pass_chunks = 4;

/// What the preparation hands over: the opened data, from no installation folder.
struct Prepared {
    std::shared_ptr<const data::GameData> data;
};

using PrepareResult = std::expected<Prepared, std::string>;

/// "cache/cdn/<build>" in the per-user folder `data`.
Path build_cache_folder(const Path& data, std::string_view build);

/// The manifest's entries cut into at most `second_pass_chunks` runs, in order, of ceil(n / chunks) each.
std::vector<std::span<const casc::FileEntry>> chunk_runs(std::span<const casc::FileEntry> entries);

/// Fetches each entry that the source does not have yet, one by one, on up to four threads; failures are left for
/// a later read. Stops taking entries once `cancel` is set.
void fetch_all(std::span<const casc::FileEntry> entries, const veldra::cdn::CdnSource& source,
               const std::atomic<bool>& cancel);

/// Finds the region's CDN, downloads every file of the manifest into the per-user cache (counting the bytes present
/// in `done`), opens a storage over them with the manifest's listfile, and makes sure the table definitions are
/// there. The error is a text for the player; "cancelled" once `cancel` stopped it.
PrepareResult prepare_task(const std::string& account, std::shared_ptr<std::atomic<std::uint64_t>> done,
                           std::shared_ptr<std::atomic<bool>> cancel);

} // namespace halvoria::cdn
