/*
 * Maps a kind and a name to a file under the cache folder and keeps failures from the callers, who
 * see a failed read as a miss and a failed write not at all.
 */
#include "veldra-casc/cache.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"

#include <utility>

namespace veldra::casc {
namespace {

constexpr Logger logger{"veldra_casc::cache"};

} // namespace

DiskCache::DiskCache(Path folder) : folder_(std::move(folder)) {}

std::optional<Bytes> DiskCache::read(std::string_view kind, std::string_view name) const {
    auto bytes = read_file(folder_ / path_from_text(kind) / path_from_text(name));
    // A missing entry and an unreadable one look the same from here on.
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

void DiskCache::write(std::string_view kind, std::string_view name, ByteView bytes) const {
    const Path entry = folder_ / path_from_text(kind) / path_from_text(name);
    if (const auto written = replace_file(entry, bytes); !written) {
        logger.warn("cache write {} failed: {}", path_text(entry), written.error().message());
    }
}

} // namespace veldra::casc
