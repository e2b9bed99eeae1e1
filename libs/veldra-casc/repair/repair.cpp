/*
 * Downloads encoded files over HTTP and keeps them in a folder under their hex keys. `fetch` looks
 * for a stored copy, then asks whether a pause is running, and only then calls `download`, which
 * takes a range of an archive or a loose file from the first host that delivers. Failures feed
 * back into later fetches: a failed or discarded key is paused by itself, and a round without any
 * answer pauses all downloads. The mutex guards just these times, while the gate limits downloads
 * across all instances.
 */
#include "veldra-casc/repair/repair.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/gate.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-casc/config/build_config.hpp"
#include "veldra-net/http.hpp"

#include <algorithm>
#include <utility>

namespace veldra::casc {
namespace {

using namespace std::chrono_literals;

constexpr Logger logger{"veldra_casc::repair"};

/// Tried after the installation's own hosts.
constexpr std::string_view fallback_hosts[] = {"level3.blizzard.com", "us.cdn.blizzard.com"};
constexpr std::string_view default_cdn_path = "tpr/wow";

/// These two keep a missing file or a dead network from costing every read a round trip.
constexpr Duration failed_key_pause = 120s;
constexpr Duration offline_pause = 60s;

constexpr Duration connect_timeout = 5s;
constexpr Duration request_timeout = 60s;
constexpr Duration retry_pause = 400ms;
constexpr std::uint64_t body_limit = 256 << 20;

/// Repairs run beside the game, and must leave its connection some room. Never destroyed, as a repair on a task may
/// still be waiting for its turn when the process ends.
Gate& download_gate() {
    static auto* const gate = new Gate{2};
    return *gate;
}

// `answered` is also true for a refusal or a body of the wrong length, since either shows that the
// network works.
struct HostFailure {
    std::string message;
    bool answered;
};

bool is_unanswered(const std::expected<net::HttpResponse, net::HttpError>& response) {
    return !response && response.error().kind == net::HttpError::Kind::Request;
}

/// A host that does not answer gets a second try; one that says no does not.
std::expected<Bytes, HostFailure> ask_host(const std::string& url, std::optional<net::ByteRange> range) {
    const net::HttpRequest request{.url = url,
                                   .range = range,
                                   .connect_timeout = connect_timeout,
                                   .timeout = request_timeout,
                                   .body_limit = body_limit};
    auto response = net::http_request(request);
    if (is_unanswered(response)) {
        sleep_for(retry_pause);
        response = net::http_request(request);
    }
    const auto failure = [&](std::string_view reason) {
        return std::unexpected(HostFailure{fmt::format("{}: {}", url, reason), !is_unanswered(response)});
    };
    if (!response) {
        const net::HttpError& error = response.error();
        return failure(error.kind == net::HttpError::Kind::Status ? fmt::format("HTTP {}", error.status) : error.text);
    }
    // A server may ignore the range and send the whole archive, which the length gives away.
    if (range && response->body.size() != range->length) {
        return failure(fmt::format("{} bytes instead of {}", response->body.size(), range->length));
    }
    return std::move(response->body);
}

} // namespace

std::unique_ptr<Repair> Repair::create(const Path& root_dir, const BuildInfoRow& row, const Path& repair_dir) {
    if (env_text("VELDRA_REPAIR") == "0") return nullptr;
    return std::make_unique<Repair>(root_dir, row, repair_dir);
}

Repair::Repair(const Path& root_dir, const BuildInfoRow& row, Path repair_dir)
    : repair_dir_(std::move(repair_dir)),
      data_dir_(root_dir / "Data"),
      hosts_(row.cdn_hosts),
      cdn_path_(row.cdn_path.empty() ? default_cdn_path : row.cdn_path),
      cdn_key_(row.cdn_key) {
    // The row's own hosts stay in front, and a fallback already among them is not asked twice in a
    // round.
    for (const std::string_view host : fallback_hosts) {
        if (std::ranges::find(hosts_, host) == hosts_.end()) hosts_.emplace_back(host);
    }
}

std::expected<Bytes, std::string> Repair::fetch(const Key& encoded_key) {
    const std::string name = to_hex(encoded_key);
    // Comes before the pauses, so that a stored file can still be read while the CDN is out of
    // reach.
    if (auto stored = read_file(repair_dir_ / name)) return std::move(*stored);
    if (const auto reason = reason_to_wait(encoded_key)) return std::unexpected(fmt::format("{}: {}", name, *reason));

    const Stopwatch watch;
    auto bytes = download(encoded_key);
    if (bytes) {
        logger.info("repair: {} fetched from the CDN ({} KB, {})", name, bytes->size() / 1024,
                    duration_text(watch.elapsed(), 1));
        // A copy that cannot be kept only costs another download.
        (void)replace_file(repair_dir_ / name, *bytes);
    } else {
        logger.warn("repair: {}: {}", name, bytes.error());
        note_failure(encoded_key);
    }
    return bytes;
}

void Repair::discard(const Key& encoded_key) {
    (void)remove_file(repair_dir_ / to_hex(encoded_key));
    // Without the pause, a caller that fetches, fails to decode and discards could download the
    // same bad bytes over and over.
    note_failure(encoded_key);
}

std::optional<std::string_view> Repair::reason_to_wait(const Key& encoded_key) {
    const std::scoped_lock lock(mutex_);
    const Instant now = steady_now();
    const auto failure = failed_at_.find(encoded_key);
    // A key that failed at 0 s is refused at 119 s and tried again from 120 s. Its entry stays in
    // the map, and the next failure overwrites the time.
    if (failure != failed_at_.end() && now - failure->second < failed_key_pause) return "not on the CDN a moment ago";
    if (offline_since_ && now - *offline_since_ < offline_pause) return "the CDN does not answer (offline?)";
    return std::nullopt;
}

void Repair::note_failure(const Key& encoded_key) {
    const std::scoped_lock lock(mutex_);
    failed_at_[encoded_key] = steady_now();
}

void Repair::set_offline_since(std::optional<Instant> time) {
    const std::scoped_lock lock(mutex_);
    offline_since_ = time;
}

const std::optional<ArchiveGroupIndex>& Repair::archive_group() {
    // Concurrent first callers wait for one load, and a load that ends in an error is not
    // repeated. The member does not change afterwards, so the reference can be read without the
    // mutex.
    std::call_once(archive_group_loaded_, [this] {
        if (auto group = ArchiveGroupIndex::open(data_dir_, cdn_key_)) {
            logger.debug("repair: archive group with {} pages", group->page_count());
            archive_group_ = std::move(*group);
        } else {
            logger.warn("repair: no archive group, only loose files: {}", group.error());
        }
    });
    return archive_group_;
}

std::expected<Bytes, std::string> Repair::download(const Key& encoded_key) {
    std::string name = to_hex(encoded_key);
    std::optional<net::ByteRange> range;
    const auto& group = archive_group();
    // A copy at offset 1000 with size 500 becomes a request for those 500 bytes of the archive.
    // Without a copy, or when the archive's name is no hash, the key itself is requested as a
    // loose file.
    if (const auto copy = group ? group->find(encoded_key) : std::nullopt; copy && is_hash(copy->archive)) {
        name = copy->archive;
        range = {copy->offset, copy->size};
    }

    // One turn covers the whole round of hosts, with retries and their pauses. The index lookup
    // above is done before waiting for it.
    const std::scoped_lock turn(download_gate());
    std::string message = "no CDN host";
    bool any_answer = false;
    for (const std::string& host : hosts_) {
        auto body = ask_host(fmt::format("http://{}/{}/data/{}", host, cdn_path_, hash_path(name)), range);
        if (body) {
            set_offline_since(std::nullopt);
            return std::move(*body);
        }
        message = std::move(body.error().message);
        any_answer |= body.error().answered;
    }
    // A single answer is enough to rule out being offline: when two hosts stay silent and a third
    // says 404, only this key is paused, by `fetch`.
    if (!any_answer) set_offline_since(steady_now());
    return std::unexpected(message);
}

} // namespace veldra::casc
