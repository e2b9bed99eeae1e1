#pragma once

#include "veldra-casc/settings.hpp"

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

/// Downloads the community's table definitions and listfile. All calls block; errors are display texts.
namespace veldra::community {

/// The download that is running, for a loading screen to draw. Safe from any thread.
class DownloadProgress {
public:
    struct Snapshot {
        std::string label;
        float fraction; ///< 0 to 1; stays 0 when the size is unknown.
    };

    /// Begins a download of `total` bytes (0 when unknown).
    void start(std::string_view label, std::uint64_t total);
    void advance(std::uint64_t bytes) { done_ += bytes; }

    [[nodiscard]] Snapshot snapshot() const;

private:
    mutable std::mutex label_mutex_;
    std::string label_;
    std::atomic<std::uint64_t> done_ = 0;
    std::atomic<std::uint64_t> total_ = 0;
};

bool dir_has_entries(const std::filesystem::path& folder);

/// Whether the definitions in `folder` were installed two weeks ago or more.
bool definitions_are_stale(const std::filesystem::path& folder);

/// Replaces the definitions in `folder` by the newest. Its other files stay, and after a failure so do
/// the old definitions.
std::expected<void, std::string> download_definitions(const std::filesystem::path& folder, DownloadProgress& progress);

/// Downloads the definitions if there are none; stale ones are refreshed in the background.
std::expected<void, std::string> ensure_definitions(const std::filesystem::path& folder, DownloadProgress& progress);

/// Starts a background refresh if the definitions are stale, and returns at once.
void refresh_definitions_if_stale(const casc::StorageSettings& settings);

/// Downloads whichever of the listfile and the definitions is missing.
std::expected<void, std::string> download_community_data(const casc::StorageSettings& settings,
                                                         DownloadProgress& progress);

} // namespace veldra::community
