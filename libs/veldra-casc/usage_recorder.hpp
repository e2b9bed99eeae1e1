#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldra::casc {

/// Notes which files a run of the game touches, so that a manifest can list them. Safe from any thread, and until it
/// is started it costs a reader no lock.
class UsageRecorder {
public:
    void start() { recording_ = true; }
    [[nodiscard]] bool is_recording() const { return recording_; }

    void note_file(std::uint32_t file_id) {
        if (!recording_) return;
        const std::scoped_lock lock(mutex_);
        file_ids_.insert(file_id);
    }

    /// A later path for the same file replaces the earlier.
    void note_path(std::uint32_t file_id, std::string_view path) {
        if (!recording_) return;
        const std::scoped_lock lock(mutex_);
        paths_[file_id] = path;
    }

    [[nodiscard]] std::vector<std::uint32_t> file_ids() const {
        const std::scoped_lock lock(mutex_);
        return {file_ids_.begin(), file_ids_.end()};
    }

    [[nodiscard]] std::vector<std::pair<std::uint32_t, std::string>> paths() const {
        const std::scoped_lock lock(mutex_);
        return {paths_.begin(), paths_.end()};
    }

private:
    std::atomic<bool> recording_ = false;
    mutable std::mutex mutex_;
    std::set<std::uint32_t> file_ids_;
    std::map<std::uint32_t, std::string> paths_;
};

} // namespace veldra::casc
