/*
 * Opens the game data in a background task and reports on it through resources. `start_open_task`
 * launches `open_install` and stores the task as `OpenTask`, whose presence is what marks an
 * opening as running. `poll_open_task` then looks at it on each update, passes on the download's
 * progress, and at the end publishes the `Install` or the error. The task and the polling share
 * only the `DownloadProgress`.
 */
#include "veldra-render/models/install.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/try.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-community/community.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/engine.hpp"

#include <expected>
#include <system_error>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::loading"};

constexpr std::string_view retail_product = "wow";

struct Opened {
    Install install;
    std::string summary;
};

using OpenResult = std::expected<Opened, std::string>;

/// Resource, present exactly while an opening runs.
struct OpenTask {
    Task<OpenResult> task;
    std::shared_ptr<const community::DownloadProgress> progress;
};

std::expected<void, std::string> ensure_community_data(const casc::StorageSettings& settings,
                                                       community::DownloadProgress& progress) {
    // An error while looking at the listfile does not throw; it counts as the file being absent
    // and leads to the download.
    std::error_code ignored;
    const bool has_listfile = is_regular_file(std::filesystem::symlink_status(settings.listfile, ignored));
    if (!has_listfile || !community::dir_has_entries(settings.dbd_dir)) {
        return community::download_community_data(settings, progress);
    }
    community::refresh_definitions_if_stale(settings);
    return {};
}

OpenResult open_install(community::DownloadProgress& progress, const std::optional<std::string>& product_folder) {
    const auto settings = product_folder ? casc::StorageSettings::for_product(*product_folder)
                                         : casc::StorageSettings::from_working_dir();
    if (!settings) return std::unexpected(settings.error().message());
    VELDRA_CHECK(ensure_community_data(*settings, progress));

    auto data = data::GameData::open(*settings);
    if (!data) return std::unexpected(data.error().text());

    const casc::CascStorage& storage = *data->storage;
    const std::string& product = storage.build_info().product;
    // The product is checked only when a product folder was given and its settings name no
    // product. Then anything but `wow` fails, while a product named in the settings is accepted as
    // it is.
    if (product_folder && !settings->product && product != retail_product) {
        return std::unexpected(
            fmt::format("not-retail: {} is {}, not WoW Retail", path_text(settings->wow_dir), product));
    }
    return Opened{
        {std::make_shared<data::GameData>(*std::move(data)), per_build_cache_folder(settings->cache_dir, storage)},
        fmt::format("{} {} ({})", product, storage.build_version().to_string(), storage.locale())};
}

void start_open_task(Commands commands, const ProductFolder* folder) {
    const auto progress = std::make_shared<community::DownloadProgress>();
    // The name is copied, because the task runs on after this system has returned and must not
    // hold on to the resource.
    const auto name = folder ? std::optional(folder->name) : std::nullopt;
    auto task = spawn_task([progress, name] { return open_install(*progress, name); });
    commands.insert_resource(OpenTask{std::move(task), progress});
}

void reopen_on_request(MessageReader<ReopenInstall> requests, const ProductFolder* folder, const OpenTask* running,
                       Mut<InstallStatus> status, Commands commands) {
    // The requests are read before `running` is tested, so those that arrive during an opening are
    // used up. Tested the other way round, they would stay unread and could start another opening
    // afterwards.
    if (requests.read().empty() || running) return;
    status.set({});
    start_open_task(commands, folder);
}

void poll_open_task(OpenTask* opening, Mut<InstallStatus> status, Commands commands) {
    if (!opening) return;
    std::optional<OpenResult> result = opening->task.poll();
    if (!result) {
        auto [label, fraction] = opening->progress->snapshot();
        // Until the download has set a label, the status stays at `Opening`.
        if (!label.empty()) status.set(InstallStatus::fetching(std::move(label), fraction));
        return;
    }

    // Removed on success and failure alike, or later requests to reopen would go on being dropped.
    commands.remove_resource<OpenTask>();
    if (*result) {
        commands.insert_resource((*result)->install);
        status.set(InstallStatus::ready((*result)->summary));
    } else {
        logger.error("{}", result->error());
        status.set(InstallStatus::failed(result->error()));
    }
}

} // namespace

// `data` must not be null, and the reference is good only while the game data live.
const casc::CascStorage& Install::storage() const {
    return *data->storage;
}

// Product and version are both part of the path, so builds that differ in either do not share
// cached files.
std::filesystem::path per_build_cache_folder(const std::filesystem::path& cache_dir, const casc::CascStorage& storage) {
    return cache_dir / path_from_text(storage.build_info().product) / storage.build_version().to_string();
}

void OpenInstallPlugin::build(App& app) {
    app.insert_resource(InstallStatus{});
    app.add(Startup, start_open_task);
    // A request that comes in the update in which an opening ends is still dropped, since
    // `OpenTask` is removed only by the second system.
    app.add(Update, chain(reopen_on_request, poll_open_task));
}

} // namespace veldra::render
