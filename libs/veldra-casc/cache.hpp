#pragma once

#include "veldra-base/bytes.hpp"

#include <filesystem>
#include <optional>
#include <string_view>

namespace veldra::casc {

/// Keeps derived data between runs, as plain files `<folder>/<kind>/<name>`. Best effort: a cache that
/// cannot be used only costs time. Safe from any thread and process; an entry appears whole or not at all.
class DiskCache {
public:
    explicit DiskCache(std::filesystem::path folder);

    [[nodiscard]] std::optional<Bytes> read(std::string_view kind, std::string_view name) const;

    /// A failure is logged, and leaves the previous entry in place.
    void write(std::string_view kind, std::string_view name, ByteView bytes) const;

private:
    std::filesystem::path folder_;
};

} // namespace veldra::casc
