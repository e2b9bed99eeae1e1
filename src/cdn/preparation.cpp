/*
 * Downloads one build of the game into the per-user cache and opens it as game data. prepare_task
 * runs the steps one after another and returns a text at the first that fails. Its caller shares
 * two atomics with it: `done` carries the byte count out, `cancel` carries the wish to stop in.
 * The source is lent to worker threads for the second pass and then moved into the storage, so the
 * workers must have ended by then.
 */
#include "cdn/preparation.hpp"

#include "base/content_manifest.hpp"
#include "base/folders.hpp"
#include "base/i18n.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-casc/listfile.hpp"
#include "veldra-cdn/source.hpp"
#include "veldra-community/community.hpp"
#include "veldra-data/game_data.hpp"

#include <thread>

namespace halvoria::cdn {
namespace {

constexpr Logger logger{"halvoria::cdn"};

constexpr std::string_view product = "wow";
constexpr std::string_view default_region = "eu";
constexpr std::string_view storage_locale = "deDE";
constexpr std::string_view cancelled_text = "cancelled";

// A value that is not valid UTF-8 is passed over in favour of the default.
std::string region() {
    if (auto chosen = env_text("HALVORIA_REGION"); chosen && is_utf8(*chosen)) return *chosen;
    return std::string(default_region);
}

// Puts newlines between the paths but none at the end: "a" and "b" become "a\nb".
std::string joined_paths(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        if (!text.empty()) text += '\n';
        text += path;
    }
    return text;
}

void fetch_chunk(std::span<const casc::FileEntry> run, const veldra::cdn::CdnSource& source,
                 const std::atomic<bool>& cancel) {
    for (const casc::FileEntry& entry : run) {
        // Asked before each entry, so a fetch already under way is finished before the thread
        // stops.
        if (cancel) return;
        // The bytes are only wanted in the cache; one that fails is fetched again when the game reads it.
        (void)source.fetch(entry.ekey);
    }
}

} // namespace

Path build_cache_folder(const Path& data, std::string_view build) {
    return data / "cache" / "cdn" / path_from_text(build);
}

// The runs are views into `entries`, which must outlive them. Ten entries give 10 / 4 = 2 with a
// remainder, so a length of 3 and runs of 3, 3, 3 and 1. Nine also give a length of 3, and so only
// three runs.
std::vector<std::span<const casc::FileEntry>> chunk_runs(std::span<const casc::FileEntry> entries) {
    std::vector<std::span<const casc::FileEntry>> runs;
    if (entries.empty()) return runs;
    const std::size_t length = entries.size() / second_pass_chunks + (entries.size() % second_pass_chunks != 0);
    for (std::size_t start = 0; start < entries.size(); start += length)
        runs.push_back(entries.subspan(start, std::min(length, entries.size() - start)));
    return runs;
}

void fetch_all(std::span<const casc::FileEntry> entries, const veldra::cdn::CdnSource& source,
               const std::atomic<bool>& cancel) {
    // Destroying the vector joins the threads, so the function returns only when they have ended.
    // That is why they may hold `source` and `cancel` by reference.
    std::vector<std::jthread> workers;
    for (const auto run : chunk_runs(entries))
        workers.push_back(start_thread("cdn-chunks", [run, &source, &cancel] { fetch_chunk(run, source, cancel); }));
}

PrepareResult prepare_task(const std::string& account, std::shared_ptr<std::atomic<std::uint64_t>> done,
                           std::shared_ptr<std::atomic<bool>> cancel) {
    const auto manifest = load_manifest();
    if (!manifest) return std::unexpected(translate("cdn-not-prepared"));

    const auto cdn = veldra::cdn::Cdn::for_region(region(), product);
    if (!cdn) return std::unexpected(cdn.error());
    const auto config = cdn->fetch_config(manifest->build_config);
    if (!config) return std::unexpected(translate("cdn-no-build-config", {{"error", config.error()}}));

    const Path data = data_folder();
    const Path cache = build_cache_folder(data, manifest->build);
    auto source = std::make_unique<veldra::cdn::CdnSource>(*manifest, *cdn, cache);
    const std::uint64_t total = manifest->download_size();
    const std::uint64_t missing = source->missing_bytes();
    // Starts the count at what is already cached: 300 missing of 1000 gives 700. If more is
    // missing than the total, the unsigned subtraction would wrap, so the count starts at 0.
    done->store(missing > total ? 0 : total - missing);

    const std::vector<casc::FileEntry> entries = veldra::cdn::manifest_entries(manifest->files);
    source->prefetch(*done, *cancel);
    if (*cancel) return std::unexpected(std::string(cancelled_text));
    fetch_all(entries, *source, *cancel);
    // fetch_all reports nothing back, so only the flag tells a stopped pass from a finished one.
    if (*cancel) return std::unexpected(std::string(cancelled_text));

    auto storage = casc::CascStorage::open_from_source(std::move(source), entries, *config, manifest->build,
                                                       storage_locale, cache);
    if (!storage) return std::unexpected(storage.error().message());
    // Must happen before the storage is moved into a pointer to const below.
    storage->set_listfile(casc::Listfile::parse(joined_paths(manifest->paths)));

    // Lies outside the build's folder, so all builds share one set of definitions.
    const Path definitions = data / "cache" / "wowdbdefs" / "definitions";
    community::DownloadProgress unseen;
    if (const auto present = community::ensure_definitions(definitions, unseen); !present)
        return std::unexpected(present.error());

    logger.info("playing without an install as {}", account);
    auto shared_storage = std::make_shared<const casc::CascStorage>(std::move(*storage));
    return Prepared{std::make_shared<const data::GameData>(data::GameData::from_storage(shared_storage, definitions))};
}

} // namespace halvoria::cdn
