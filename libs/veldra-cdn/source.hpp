#pragma once

#include "veldra-casc/remote_source.hpp"
#include "veldra-cdn/manifest.hpp"
#include "veldra-cdn/versions.hpp"

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldra::cdn {

/// Where one encoded file, or a run of them, lies on the CDN.
struct CdnFile {
    std::string archive; ///< Empty for a loose file.
    std::uint64_t offset = 0;
    std::uint64_t encoded_size = 0;
};

struct KeyedFile {
    casc::Key key;
    CdnFile file;
};

/// One ranged request that covers neighbouring files of an archive.
struct FetchSpan {
    std::string archive;
    std::uint64_t start;
    std::uint64_t end; ///< Exclusive.
    std::vector<KeyedFile> members;
};

/// Merges archived files into few requests.
std::vector<FetchSpan> plan_spans(std::vector<KeyedFile> files);

std::filesystem::path cdn_cache_path(const std::filesystem::path& cache, const casc::Key& key);

/// A manifest's files, downloaded on demand and kept in a cache folder. Immutable, so safe from any thread.
class CdnSource final : public casc::RemoteSource {
public:
    CdnSource(const Manifest& manifest, Cdn cdn, std::filesystem::path cache);

    /// The encoded size of all files that are not in the cache.
    [[nodiscard]] std::uint64_t missing_bytes() const;

    /// Downloads the missing archived files on four threads, adding each one's size to `progress`.
    /// What fails is left for `fetch`. After `cancel` is set, no further request starts.
    void prefetch(std::atomic<std::uint64_t>& progress, const std::atomic<bool>& cancel) const;

    [[nodiscard]] casc::CascResult<Bytes> fetch(const casc::Key& encoded_key) const override;
    [[nodiscard]] bool contains(const casc::Key& encoded_key) const override;
    void discard(const casc::Key& encoded_key) const override;

private:
    [[nodiscard]] std::expected<Bytes, std::string> download(const casc::Key& key, const CdnFile& file) const;
    void fetch_span(const FetchSpan& span, std::atomic<std::uint64_t>& progress) const;
    [[nodiscard]] bool is_cached(const casc::Key& key) const;
    void store(const casc::Key& key, ByteView bytes) const;

    Cdn cdn_;
    std::filesystem::path cache_;
    std::map<casc::Key, CdnFile> files_;
};

} // namespace veldra::cdn
