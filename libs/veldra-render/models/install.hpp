#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace veldra {
class App;
}
namespace veldra::casc {
class CascStorage;
}
namespace veldra::data {
class GameData;
}

namespace veldra::render {

/// Resource: the opened game data. Absent until they are open, so take it as `const Install*`.
/// Cheap to copy into a task.
struct Install {
    std::shared_ptr<const data::GameData> data;
    /// Where decoded textures are kept between runs.
    std::optional<std::filesystem::path> texture_cache{};

    const casc::CascStorage& storage() const;
};

/// Resource: how far opening the game data has come.
struct InstallStatus {
    enum class Kind : std::uint8_t { Opening, Fetching, Ready, Failed };

    Kind kind = Kind::Opening;
    /// The download's label, the summary of the opened build, or the error.
    std::string text{};
    /// The part of the download that is done, 0 to 1.
    float fraction = 0.0f;

    static InstallStatus fetching(std::string label, float done) { return {Kind::Fetching, std::move(label), done}; }
    static InstallStatus ready(std::string summary) { return {Kind::Ready, std::move(summary)}; }
    static InstallStatus failed(std::string error) { return {Kind::Failed, std::move(error)}; }

    bool operator==(const InstallStatus&) const = default;
};

/// Resource: the game's own per-user folder, in which the storage settings are looked for.
/// Without it they come from the working folder.
struct ProductFolder {
    std::string name;
};

/// Message: open the data again. Dropped while an opening runs.
struct ReopenInstall {};

/// The folder below `cache_dir` for what is derived from this build.
std::filesystem::path per_build_cache_folder(const std::filesystem::path& cache_dir, const casc::CascStorage& storage);

/// Opens the game data at start-up and on every `ReopenInstall`. A failed reopening keeps the earlier `Install`.
struct OpenInstallPlugin {
    void build(App& app);
};

} // namespace veldra::render
