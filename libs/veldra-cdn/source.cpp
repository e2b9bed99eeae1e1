/*
 * Serves a manifest's files from a cache folder and fills that folder from the CDN. The
 * constructor turns the manifest into a map from encoded key to place, and the const methods share
 * that map and the folder. `prefetch` groups uncached archived files into spans and lets worker
 * threads fetch them and cut them up, while `fetch` reads one file from the cache or downloads it
 * alone. Both go through `download`, which tries the hosts in turn, and `store`, whose failures
 * are ignored.
 */
#include "veldra-cdn/source.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-base/try.hpp"
#include "veldra-cdn/http.hpp"

#include <algorithm>
#include <thread>
#include <tuple>
#include <utility>

namespace veldra::cdn {
namespace {

constexpr Logger logger{"veldra_cdn::source"};

/// Downloading a gap of this many bytes, to throw it away, is cheaper than another request.
constexpr std::uint64_t max_span_gap = 64 << 10;
/// Each worker holds one span in memory, and a failure or a cancel costs a whole one.
constexpr std::uint64_t max_span_size = 16 << 20;
constexpr int prefetch_workers = 4;

// Saturates, so that a huge size in a manifest cannot wrap round to a small end that would seem to
// fit.
std::uint64_t end_of(const CdnFile& file) {
    return saturating_add(file.offset, file.encoded_size);
}

// Needs files in order of offset: `file.offset` is then at least `span.start`, and the subtraction
// cannot wrap.
bool fits(const FetchSpan& span, const CdnFile& file) {
    return span.archive == file.archive && file.offset <= saturating_add(span.end, max_span_gap) &&
           end_of(file) - span.start <= max_span_size;
}

} // namespace

std::vector<FetchSpan> plan_spans(std::vector<KeyedFile> files) {
    // Puts files that can share a request side by side, so comparing with the last span is enough.
    std::ranges::stable_sort(files, {},
                             [](const KeyedFile& keyed) { return std::tie(keyed.file.archive, keyed.file.offset); });
    std::vector<FetchSpan> spans;
    for (KeyedFile& keyed : files) {
        const CdnFile& file = keyed.file;
        // A new span starts out empty and is extended below. A file above the size limit still
        // gets one, since the limit is not checked against the span that it opens.
        if (spans.empty() || !fits(spans.back(), file)) spans.push_back({file.archive, file.offset, file.offset, {}});
        // A file may lie inside an earlier one: after 0 to 100, one from 10 to 20 must not pull
        // the end back.
        spans.back().end = std::max(spans.back().end, end_of(file));
        // Moving comes last, because `file` refers into `keyed`.
        spans.back().members.push_back(std::move(keyed));
    }
    return spans;
}

Path cdn_cache_path(const Path& cache, const casc::Key& key) {
    const std::string name = to_hex(key);
    return cache / "data" / name.substr(0, 2) / name;
}

CdnSource::CdnSource(const Manifest& manifest, Cdn cdn, Path cache) : cdn_(std::move(cdn)), cache_(std::move(cache)) {
    for (const ManifestFile& file : manifest.files) {
        // Files that share an `ekey` become one entry, with the place of the last. A malformed
        // `ekey` is left out.
        if (const auto key = parse_key(file.ekey)) files_[*key] = {file.archive, file.offset, file.encoded_size};
    }
}

std::uint64_t CdnSource::missing_bytes() const {
    std::uint64_t missing = 0;
    for (const auto& [key, file] : files_) {
        if (!is_cached(key)) missing = saturating_add(missing, file.encoded_size);
    }
    return missing;
}

void CdnSource::prefetch(std::atomic<std::uint64_t>& progress, const std::atomic<bool>& cancel) const {
    std::vector<KeyedFile> missing;
    for (const auto& [key, file] : files_) {
        // Loose files have no archive whose range they could share, so they wait for `fetch`.
        if (!file.archive.empty() && !is_cached(key)) missing.push_back({key, file});
    }
    const std::vector<FetchSpan> spans = plan_spans(std::move(missing));
    logger.debug("CDN: {} requests for the files not cached", spans.size());

    // The shared counter hands each span to one worker. `cancel` is read before a span starts, so
    // a running request is finished first.
    std::atomic<std::size_t> next_span = 0;
    const auto work = [&] {
        for (std::size_t index = next_span++; index < spans.size() && !cancel; index = next_span++)
            fetch_span(spans[index], progress);
    };
    // Declared after what `work` refers to: the threads join when this vector is destroyed, while
    // those locals still exist. That also makes the call block until the workers are done.
    std::vector<std::jthread> workers;
    workers.reserve(prefetch_workers);
    for (int i = 0; i < prefetch_workers; ++i)
        workers.push_back(start_thread("veldra-cdn", work));
}

casc::CascResult<Bytes> CdnSource::fetch(const casc::Key& encoded_key) const {
    const auto known = files_.find(encoded_key);
    if (known == files_.end()) {
        return std::unexpected(casc::CascError::key_not_found("EKey (not in the manifest)", to_hex(encoded_key)));
    }
    const CdnFile& file = known->second;
    auto cached = read_file(cdn_cache_path(cache_, encoded_key));
    // Any other size counts as a miss, and the download below replaces the file.
    if (cached && cached->size() == file.encoded_size) return std::move(*cached);

    auto bytes = download(encoded_key, file);
    if (!bytes) {
        logger.warn("CDN: {}", bytes.error());
        return casc::malformed(fmt::format("CDN download failed: {}", bytes.error()));
    }
    logger.debug("CDN: {} ({} bytes)", to_hex(encoded_key), bytes->size());
    store(encoded_key, *bytes);
    return std::move(*bytes);
}

bool CdnSource::contains(const casc::Key& encoded_key) const {
    return files_.contains(encoded_key);
}

void CdnSource::discard(const casc::Key& encoded_key) const {
    (void)remove_file(cdn_cache_path(cache_, encoded_key));
}

std::expected<Bytes, std::string> CdnSource::download(const casc::Key& key, const CdnFile& file) const {
    const bool loose = file.archive.empty();
    const auto range = loose ? std::nullopt : std::optional(net::ByteRange{file.offset, file.encoded_size});
    std::string error = "no CDN host";
    for (const std::string& host : cdn_.hosts) {
        // A malformed name returns at once, as it would be just as malformed for the next host.
        VELDRA_TRY(const auto url, cdn_.file_url(host, "data", loose ? to_hex(key) : file.archive));
        auto body = http_get(url, range);
        // Also turns away a host that ignores the range and sends the whole archive. After the
        // last host, its error is the one returned.
        if (body && body->size() == file.encoded_size) return body;
        error = body ? fmt::format("expected {} bytes, got {}", file.encoded_size, body->size()) : body.error();
    }
    return std::unexpected(error);
}

void CdnSource::fetch_span(const FetchSpan& span, std::atomic<std::uint64_t>& progress) const {
    // The key can stay empty, because a file with an archive is addressed by the archive's name.
    const auto body = download({}, {span.archive, span.start, span.end - span.start});
    if (!body) return;
    for (const auto& [key, file] : span.members) {
        // Offsets count from the archive's start, the body from the span's: in a span from 1000, a
        // file at 1200 begins at byte 200.
        if (const auto bytes = slice(*body, file.offset - span.start, file.encoded_size)) {
            store(key, *bytes);
            progress += file.encoded_size;
        }
    }
}

// Looks for the path alone; the size is compared when `fetch` reads the file.
bool CdnSource::is_cached(const casc::Key& key) const {
    return path_exists(cdn_cache_path(cache_, key));
}

void CdnSource::store(const casc::Key& key, ByteView bytes) const {
    // A file that cannot be kept only costs another download.
    (void)replace_file(cdn_cache_path(cache_, key), bytes);
}

} // namespace veldra::cdn
